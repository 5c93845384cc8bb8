// The screen toolkit: lookups that tell once what a layout lacks, the reward cell every reward
// list fills, and the one splitter of table texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Log.h"
#include "Engine/Sprite.h"
#include "Engine/UIImageView.h"
#include "Engine/UIText.h"
#include "GUI/FormKit.h"
#include "GUI/ItemPresentation.h"
#include "GuiFixture.h"

namespace {

// Error lines of the log land in "errors" while a test runs, so a test can state how many
// complaints a call made and what they named.
class FormKitTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The sink captures this fixture, so it must be taken out again before the fixture is
        // destroyed. The base set-up runs first, which keeps whatever it logs out of "errors".
        previousSink_ = engine::setLogSink([this](engine::LogLevel level, const std::string&, const std::string& line) {
            // Lower levels are dropped because the tests compare exact counts; an information line
            // would break them.
            if (level == engine::LogLevel::Error) {
                errors.push_back(line);
            }
        });
    }
    void TearDown() override {
        // Put back before the base tear-down, so lines logged from there on go to the earlier
        // sink.
        engine::setLogSink(previousSink_);
        GuiTest::TearDown();
    }

    // A reward cell as the layouts hold it: icon, count, star and level.
    engine::RefPtr<engine::ui::Widget> makeCell() {
        // The cell has no parent here; this pointer keeps it alive, and the cell in turn holds the
        // children added to it.
        engine::RefPtr<engine::ui::Widget> cell(engine::ui::Widget::create());
        auto add = [&cell](engine::Node* child, const char* name) {
            child->setName(name);
            cell->addChild(child);
        };
        engine::ui::ImageView* const icon = engine::ui::ImageView::create();
        icon->setContentSize(engine::Size(80, 80));
        add(icon, "Image_icon");
        add(engine::ui::Text::create(), "Text_count");
        add(engine::ui::ImageView::create(), "Image_star");
        add(engine::ui::Text::create(), "Text_level");
        return cell;
    }

    // The image the icon was given: its texture, or the one the data set lacks (the stand-in
    // images cover the screens, not every item icon), which the engine names when it fails.
    std::string requestedIcon(const engine::ui::ImageView* icon) const {
        // A loaded texture answers directly. Otherwise the first error that starts with the prefix
        // does: "image not found: res/icon/item_1.png" yields "res/icon/item_1.png". Since the
        // first match wins, "errors" must be emptied before the cell is dressed, or the path of an
        // earlier cell comes back. With neither, the result is empty.
        if (!icon->getTextureFile().empty()) {
            return icon->getTextureFile();
        }
        const std::string prefix = "image not found: ";
        for (const std::string& line : errors) {
            // Searching backwards from position 0 can match at the very start and nowhere else, so
            // this is a "starts with" test.
            if (line.rfind(prefix, 0) == 0) {
                return line.substr(prefix.size());
            }
        }
        return std::string();
    }

    // Goes to the engine's lookup instead of formkit's, so the expected values do not rest on the
    // code under test.
    static engine::Node* child(engine::Node* cell, const char* name) { return engine::ui::seekNodeByName(cell, name); }

    std::vector<std::string> errors;

private:
    engine::LogSink previousSink_;
};

TEST_F(FormKitTest, AMissingOrWrongNodeIsToldOnceWithItsLayout) {
    engine::RefPtr<engine::ui::Widget> cell = makeCell();
    EXPECT_EQ(formkit::findNode(cell.get(), "Text_count", "cell.csb"), child(cell.get(), "Text_count"));
    EXPECT_TRUE(errors.empty());

    EXPECT_EQ(formkit::findNode(cell.get(), "Button_gone", "cell.csb"), nullptr);
    // Asserted, not just expected, because the next lines index the first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cell.csb"), std::string::npos);
    EXPECT_NE(errors[0].find("Button_gone"), std::string::npos);

    // A node of another kind is missing for the screen, and the binding of a null that was
    // already told adds no second line.
    errors.clear();
    EXPECT_EQ(formkit::find<engine::ui::Text>(cell.get(), "Image_icon", "cell.csb"), nullptr);
    EXPECT_FALSE(formkit::bindButton(formkit::findNode(nullptr, "Button_ok", "cell.csb"), [] {}));
    // One line comes from asking for a Text where an ImageView sits, the other from the lookup
    // under a null root. The null handed to bindButton makes no third.
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(FormKitTest, ARewardCellShowsItsKind) {
    struct Case {
        logic::Reward reward;
        const char* iconFile;
        bool levelShown;
        const char* level;
        // Drives two checks: whether the icon carries a child with the frame tag, and whether
        // dressRewardCell returns the icon or null.
        bool framed;
    };
    // The last number of a reward is its count. The first three kinds have id 0 and get neither
    // level nor frame; equipment and stars get both; the plain item has a frame but no level.
    const Case cases[] = {
        {{logic::kItemGold, 0, 500}, "res/uishop/shangcheng_jinbi_2.png", false, "", false},
        {{logic::kItemGouyu, 0, 20}, "res/uishop/shangcheng_gouyu_1.png", false, "", false},
        {{logic::kItemDaibi, 0, 9}, "res/uishop/shangcheng_daibi1.png", false, "", false},
        {{logic::kItemEquip, 1013, 1}, "res/icon/equip_0_3.png", true, "10", true},
        {{logic::kItemStar, 101, 2}, "res/icon/xingzhou_0.png", true, "1", true},
        {{logic::kItemPlain, 1, 4}, "res/icon/item_1.png", false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iconFile);
        // requestedIcon takes the first matching message, so those of the previous row must be
        // gone.
        errors.clear();
        engine::RefPtr<engine::ui::Widget> cell = makeCell();
        engine::ui::ImageView* const shown = formkit::dressRewardCell(cell.get(), c.reward, "cell.csb");
        auto* const icon = dynamic_cast<engine::ui::ImageView*>(child(cell.get(), "Image_icon"));
        EXPECT_EQ(requestedIcon(icon), c.iconFile);
        EXPECT_EQ(shown, c.framed ? icon : nullptr);
        EXPECT_EQ(formkit::textOf(child(cell.get(), "Text_count")), std::to_string(c.reward.count));
        EXPECT_EQ(child(cell.get(), "Image_star")->isVisible(), c.levelShown);
        EXPECT_EQ(child(cell.get(), "Text_level")->isVisible(), c.levelShown);
        // Checked for hidden levels as well: the text itself must be empty, not merely invisible.
        EXPECT_EQ(formkit::textOf(child(cell.get(), "Text_level")), c.level);
        EXPECT_EQ(icon->getChildByTag(ItemPresentation::kQualityFrameTag) != nullptr, c.framed);
        errors.clear();
    }
}

TEST_F(FormKitTest, ARedressedCellKeepsOneFrameAndAnUnknownItemIsTold) {
    engine::RefPtr<engine::ui::Widget> cell = makeCell();
    engine::Node* const icon = child(cell.get(), "Image_icon");
    formkit::dressRewardCell(cell.get(), {logic::kItemEquip, 1001, 1}, "cell.csb");
    formkit::dressRewardCell(cell.get(), {logic::kItemEquip, 1004, 1}, "cell.csb");
    int frames = 0;
    // Counted by hand, since a lookup by tag gives back one node and would hide a second frame.
    for (const auto& node : icon->getChildren()) {
        frames += node->getTag() == ItemPresentation::kQualityFrameTag ? 1 : 0;
    }
    EXPECT_EQ(frames, 1);
    auto* const frame = dynamic_cast<engine::Sprite*>(icon->getChildByTag(ItemPresentation::kQualityFrameTag));
    ASSERT_NE(frame, nullptr);
    // The frame must be that of the second item, 1004: dressing again replaces the old frame and
    // does not just skip adding one.
    EXPECT_EQ(frame->getTexturePath(), ItemPresentation::qualityFrameFile(EQUIP_QUALITY_PURPLE));

    errors.clear();
    // An id without a row returns null, like the unframed kinds, so the logged line with the id is
    // what tells the two apart.
    EXPECT_EQ(formkit::dressRewardCell(cell.get(), {logic::kItemPlain, 777, 1}, "cell.csb"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("777"), std::string::npos);
}

TEST(FormKitSplit, PiecesBetweenDelimitersEmptyOnesIncluded) {
    struct Case {
        const char* text;
        const char* delimiter;
        std::vector<std::string> pieces;
    };
    // Empty text gives no pieces at all, while "a|" gives two, the last one empty. An empty
    // delimiter also gives none, so "ab" is not returned whole.
    const Case cases[] = {
        {"", "|", {}},
        {"a", "|", {"a"}},
        {"a||b", "|", {"a", "", "b"}},
        {"a|", "|", {"a", ""}},
        {"x\ny", "\n", {"x", "y"}},
        {"1*2*3", "*", {"1", "2", "3"}},
        {"ab", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formkit::splitList(c.text, c.delimiter), c.pieces) << '"' << c.text << '"';
    }
}

}  // namespace
