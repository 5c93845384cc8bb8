// The revive price rule and the revive screen: price, revives left and the count after, for every
// count and short price lists; paying, the shop offer, giving up and the soul-stone lines.
#include <string>
#include <vector>

#include "EndScreenFixture.h"
#include "GUI/Play/FuhuoForm.h"
#include "GUI/Play/Rules/RevivePrice.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Config/TextIds.h"
#include "Logic/Laohun.h"

TEST(RevivePrice, PriceLeftAndCountForEveryCountAndShortLists) {
    struct Case {
        std::vector<int> prices;
        int used;
        int index;
        int price;
        int left;
        int countAfter;
        bool offered;
    };
    const std::vector<Case> cases = {
        {{20, 50, 100}, 0, 0, 20, 3, 1, true},
        {{20, 50, 100}, 1, 1, 50, 2, 2, true},
        {{20, 50, 100}, 2, 2, 100, 1, 3, true},
        {{20, 50, 100}, 3, 2, 100, 0, 4, false},
        // a list shorter than three: the last price again, and still three revives at most
        {{30}, 0, 0, 30, 3, 1, true},
        {{30}, 1, 0, 30, 2, 2, true},
        {{30}, 2, 0, 30, 1, 3, true},
        {{30}, 3, 0, 30, 0, 4, false},
        {{30, 60}, 2, 1, 60, 1, 3, true},
        {{30, 60}, 3, 1, 60, 0, 4, false},
        // no prices at all: nothing offered
        {{}, 0, 0, 0, 3, 1, false},
        // a negative count (a corrupt value) counts as none used; a negative price as free
        {{20, 50, 100}, -2, 0, 20, 3, 1, true},
        {{-5}, 0, 0, 0, 3, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.prices) + " used " + std::to_string(c.used));
        const play::RevivePrice p = play::revivePrice(c.used, c.prices);
        EXPECT_EQ(p.index, c.index);
        EXPECT_EQ(p.price, c.price);
        EXPECT_EQ(p.left, c.left);
        EXPECT_EQ(p.countAfter, c.countAfter);
        EXPECT_EQ(p.offered, c.offered);
    }
}

class ReviveTest : public EndScreenTest {
protected:
    FuhuoForm* showRevive() {
        FuhuoForm* const form = UIFactory::instance()->showFuhuoForm();
        step(30);
        return form;
    }
};

// Every paid revive of a battle through the screen, with the table's three prices: the price and
// the revives left shown, the request's count and price, the count raised, the hero told once
// the frame has closed; after three no revive is offered.
TEST_F(ReviveTest, ThreePaidRevivesThroughTheScreen) {
    const std::vector<int> prices = FuhuoForm::revivePrices();
    ASSERT_EQ(prices, (std::vector<int>{20, 50, 100}));
    player().gouyu = 1000;
    PostRecorder revived({NOTIFY_HEROFUHUO});
    for (int used = 0; used < 3; ++used) {
        SCOPED_TRACE(used);
        ASSERT_EQ(battle().revivesUsed, used);
        ASSERT_NE(showRevive(), nullptr);
        EXPECT_EQ(textOfNode(WINDOW_FUHUO, "Text_costvalue"), "x" + std::to_string(prices[used]));
        EXPECT_EQ(textOfNode(WINDOW_FUHUO, "Text_fuhuocount"), "Revives left: " + std::to_string(3 - used));
        sentText.clear();
        ASSERT_TRUE(tap(WINDOW_FUHUO, "Button_fuhuo"));
        EXPECT_FALSE(widget(WINDOW_FUHUO, "Button_fuhuo")->isTouchEnabled());
        EXPECT_EQ(battle().revivesUsed, used + 1);
        ASSERT_EQ(sent.back(), "req_role_battle_fuhuo");
        // {gouyu_cost, revive_number}
        EXPECT_EQ(sentText.back().rfind("req_role_battle_fuhuo{" + std::to_string(prices[used]) + "," + std::to_string(used + 1) + ",", 0), 0u)
            << sentText.back();
        EXPECT_EQ(player().gouyu, 1000);  // the answer sets the balance
        EXPECT_EQ(revived.posts.size(), static_cast<std::size_t>(used));
        step(30);
        EXPECT_EQ(open(WINDOW_FUHUO), nullptr);
        EXPECT_EQ(revived.posts.size(), static_cast<std::size_t>(used + 1));
    }
    ASSERT_NE(showRevive(), nullptr);
    EXPECT_EQ(textOfNode(WINDOW_FUHUO, "Text_fuhuocount"), "Revives left: 0");
    EXPECT_FALSE(widget(WINDOW_FUHUO, "Button_fuhuo")->isTouchEnabled());
    EXPECT_EQ(sentCount("req_role_battle_fuhuo"), 3);
}

// Gouyu equal to the price is enough; one short offers the shop and changes nothing.
TEST_F(ReviveTest, GouyuAtThePriceIsEnoughOneShortOffersTheShop) {
    player().gouyu = 19;
    ASSERT_NE(showRevive(), nullptr);
    ASSERT_TRUE(tap(WINDOW_FUHUO, "Button_fuhuo"));
    step(30);
    EXPECT_EQ(boxText(), getMessageStringID(textid::Dialog10));
    EXPECT_EQ(battle().revivesUsed, 0);
    EXPECT_EQ(sentCount("req_role_battle_fuhuo"), 0);
    ASSERT_TRUE(answerBox(true));
    step(30);
    ASSERT_FALSE(UIFactory::instance()->pendingScreenRequests().empty());
    EXPECT_EQ(UIFactory::instance()->pendingScreenRequests().back(), WINDOW_SHOP) << "yes leads to the shop";
    EXPECT_NE(open(WINDOW_FUHUO), nullptr);  // stays under the shop
    EXPECT_TRUE(widget(WINDOW_FUHUO, "Button_fuhuo")->isTouchEnabled());

    player().gouyu = 20;
    ASSERT_TRUE(tap(WINDOW_FUHUO, "Button_fuhuo"));
    EXPECT_EQ(battle().revivesUsed, 1);
    EXPECT_EQ(sentCount("req_role_battle_fuhuo"), 1);
}

TEST_F(ReviveTest, GivingUpLeavesTheRunAndOpensTheDefeatScreen) {
    battle().setInChapterSaveLevelId(battle().getCurrGameChapter(), 7);
    player().gouyu = 1000;
    ASSERT_NE(showRevive(), nullptr);
    ASSERT_TRUE(tap(WINDOW_FUHUO, "Button_giveup"));
    EXPECT_FALSE(widget(WINDOW_FUHUO, "Button_giveup")->isTouchEnabled());
    tap(WINDOW_FUHUO, "Button_fuhuo");  // while the frame closes: no revive any more
    EXPECT_EQ(battle().revivesUsed, 0);
    EXPECT_EQ(sentCount("req_battle_giveup"), 1);
    EXPECT_EQ(battle().getInChapterSaveLevelId(battle().getCurrGameChapter()), -1);
    step(30);
    EXPECT_EQ(open(WINDOW_FUHUO), nullptr);
    ASSERT_NE(open(WINDOW_GAME_OVER), nullptr);
    EXPECT_EQ(sentCount("req_role_battle_fuhuo"), 0);
}

// A soul stone's line: its name, "+" and the integer part of value x unit size / 100, and the
// "item22" text once the value has reached the row's "MaxValue".
TEST_F(ReviveTest, SoulStoneLines) {
    const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblLaohunshi(), 3);
    ASSERT_NE(row, nullptr);
    const std::string name = config::readStr(row, cols::TblLaohunshi::Name);
    const int max = config::readInt(row, cols::TblLaohunshi::MaxValue);
    const std::string full = getTabText(textid::item22);
    struct Case {
        int value;
        int unit;
        std::string line;
    };
    const std::vector<Case> cases = {
        {0, 50, name + "+0"},
        {3, 50, name + "+1"},          // 1.5 truncated
        {max - 1, 100, name + "+" + std::to_string(max - 1)},
        {max, 100, name + "+" + std::to_string(max) + full},
        {2000000000, 2000000000, name + "+40000000000000000" + full},  // no overflow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FuhuoForm::soulStoneLine(3, c.value, c.unit), c.line);
    }
}

// A price table without the revive row offers no paid revive: the button takes no touch, nothing
// is sent, and giving up still leads out.
TEST_F(ReviveTest, NoPriceRowOffersOnlyTheGiveUp) {
    testsupport::TempDir shadow;
    shadow.write("Config/TblCunzhang.json", R"({"0.0": {"GouyuSum": "{10}", "DaibiCount": 5}})");
    const std::string data = QEL_SOURCE_DIR "/Data";
    engine::FileUtils* const files = engine::FileUtils::getInstance();
    files->setResourceRoot(shadow.path());
    files->setSearchPaths({data, data + "/res", data + "/Config", data + "/Sound"});
    ConfigDataCenter::destroyInstance();
    EXPECT_TRUE(FuhuoForm::revivePrices().empty());
    player().gouyu = 1000;
    FuhuoForm* const form = showRevive();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->price().offered);
    EXPECT_FALSE(widget(WINDOW_FUHUO, "Button_fuhuo")->isTouchEnabled());
    form->onHuifuButtonClicked();
    EXPECT_EQ(sentCount("req_role_battle_fuhuo"), 0);
    EXPECT_EQ(battle().revivesUsed, 0);
    ASSERT_TRUE(tap(WINDOW_FUHUO, "Button_giveup"));
    step(30);
    EXPECT_NE(open(WINDOW_GAME_OVER), nullptr);
}
