/*
 * Builds four small screens from layouts, config tables and the GUI services. Each initialisation
 * runs the base one first and gives up with false when a layout or node it cannot do without is
 * missing, while missing table rows or images only leave parts out. Texts are gathered before they
 * are placed: the tooltip clones a model line for its list, and the unlock tip fills the panel
 * that matches its number of entries. The tooltip and help window pop in and close through the
 * form kit; the unlock tip removes itself.
 */
#include "GUI/SmallForms.h"

#include <sstream>

#include "Common/QelActions.h"
#include "Common/QelFormat.h"
#include "Common/QelLayout.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Config/TextIds.h"
#include "Engine/Actions.h"
#include "Engine/Log.h"
#include "Engine/Sprite.h"
#include "Engine/UIHelper.h"
#include "Engine/UIImageView.h"
#include "Engine/UIText.h"
#include "Engine/UIWidget.h"
#include "GUI/FormKit.h"
#include "GUI/GameText.h"
#include "GUI/GuiServices.h"
#include "GUI/ModalBackdrop.h"

using formkit::scalePosition;
using formkit::setText;
using formkit::textOf;

namespace {

// The stream's default format drops trailing zeros, so 5.0 reads "5" and 2.5 reads "2.5", where
// std::to_string would give "5.000000".
std::string numberText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// A table cell of lines; "NA" holds none.
std::vector<std::string> splitLines(const std::string& text) {
    return text == "NA" ? std::vector<std::string>() : formkit::splitList(text, "\n");
}

// Links the property number of a status record to its category text and to the Laohunshi row that
// names it.
struct StatusName {
    int property;
    const char* category;
    int laohunRow;
};

// Properties 3 to 5 have no entry; a record with one of them ends in the warning of statusText and
// an empty text.
constexpr StatusName kStatusNames[] = {
    {1, textid::item24, 0}, {2, textid::item24, 1}, {6, textid::item25, 3},  {7, textid::item25, 5},  {8, textid::item25, 7},
    {9, textid::item25, 9}, {10, textid::item26, 4}, {11, textid::item26, 6}, {12, textid::item26, 8}, {13, textid::item26, 10},
};

std::string laohunName(int row) {
    return config::readStr(ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblLaohunshi(), row),
                           cols::TblLaohunshi::Name);
}

}  // namespace

// --- WaitForm ---------------------------------------------------------------------------------

bool WaitForm::init() {
    if (!Form::init()) {
        return false;
    }
    engine::Sprite* const reel = engine::Sprite::create("res/load_Reel.png");
    if (reel == nullptr) {
        return true;  // the backdrop alone still holds the touches
    }
    QelLayout::setRelativePos(reel, 0.f, 0.f, QEL_ALIGN_CENTER, QEL_SCALE_NONE);
    addChild(reel);
    // One full turn takes half a second, so the reel goes round twice a second until the form is
    // removed.
    reel->runAction(engine::RepeatForever::create(engine::RotateBy::create(kTurnSeconds, 360.f)));
    reel_ = reel;
    return true;
}

// --- SmallTipForm -----------------------------------------------------------------------------

std::string SmallTipForm::statusText(const std::vector<int>& record, int type) {
    // All three values are read below, so a shorter record counts as no event.
    if (record.size() < 3) {
        return std::string();
    }
    const int property = record[0];
    const int amount = record[1];
    // A gain takes amounts from 0 up and a loss takes amounts from 0 down, so 0 suits both kinds.
    // An amount of 3 asked for as a loss gives an empty text.
    const bool applies = type == SMALL_TIP_STATUS_GAIN ? amount >= 0 : amount < 1;
    if (!applies) {
        return std::string();
    }
    for (const StatusName& name : kStatusNames) {
        if (name.property != property) {
            continue;
        }
        std::string text = getTabText(name.category) + ": " + laohunName(name.laohunRow) + " ";
        // Only the plus has to be added, since a negative number brings its own sign. The record
        // {6, -5, 2} asked for as a loss gives the item25 text, the name of row 3, "-5" and the
        // item27 text formatted with 2.
        if (amount > 0) {
            text += "+";
        }
        text += std::to_string(amount) + " " + qel::formatText(getTabText(textid::item27), {record[2]});
        return text;
    }
    QEL_LOGW("SmallTipForm: property %d has no status wording", property);
    return std::string();
}

bool SmallTipForm::init() {
    if (!Form::init()) {
        return false;
    }
    getBackdrop()->setVisible(false);
    engine::Node* const root = loadLayout("uiSmallTip.csb");
    if (root == nullptr) {
        return false;
    }
    // Layout images count from 1 and kinds from 0, so the soul list, kind 2, uses "Image_3".
    const std::string imageName = "Image_" + std::to_string(type_ + 1);
    image_ = formkit::findNode(root, imageName, "uiSmallTip.csb");
    if (image_ == nullptr) {
        return false;
    }
    scalePosition(image_);
    image_->setVisible(true);
    engine::Node* const value = engine::ui::seekNodeByName(image_, "Text_value");
    setText(value, text_);
    if (value != nullptr) {
        lines_.push_back(value);
    }
    if (type_ == SMALL_TIP_LAOHUN && value != nullptr) {
        fillLaohunList(value);
    } else if (type_ == SMALL_TIP_STATUS_GAIN || type_ == SMALL_TIP_STATUS_LOSS) {
        // The text given to the constructor stays in place when the random event yields no status
        // line for this kind.
        const std::string status = statusText(guiServices().restRandomEvent(), type_);
        if (!status.empty()) {
            setText(value, status);
        }
    }
    qel::QelActions::BulgeNode(image_, 0.f, 1.0f);
    return true;
}

// Stacks one copy of the value text per active bonus upwards from the model's position, puts a
// closing line on top and makes the image taller to match. The hidden model is dropped from the
// line list, so shownLines reports the copies only.
void SmallTipForm::fillLaohunList(engine::Node* valueText) {
    auto* const model = dynamic_cast<engine::ui::Widget*>(valueText);
    if (model == nullptr) {
        return;
    }
    lines_.clear();
    model->setVisible(false);  // the model of the lines, which are copies of it
    const engine::Vec2 origin = model->getPosition();
    auto addLine = [&](const std::string& text) {
        engine::ui::Widget* const line = model->clone();
        if (line == nullptr) {
            return;
        }
        line->setVisible(true);
        // The list size is read before the new line is added: the first line sits on the model's
        // place, the second 25 higher, the third 50 higher.
        line->setPosition(origin.x, origin.y + kLineStep * static_cast<float>(lines_.size()));
        setText(line, text);
        image_->addChild(line);
        lines_.push_back(line);
    };
    int bonuses = 0;
    // The same number selects the bonus and the table row with its name, so the two numberings
    // must stay in step.
    for (int type = 0; type <= 10; ++type) {
        const float bonus = guiServices().laohunBonus(type);
        if (bonus > 0.f) {
            addLine(laohunName(type) + "+" + numberText(bonus) + "%");
            ++bonuses;
        }
    }
    // Added last and therefore topmost; with no bonus it is the only line and carries the other
    // text.
    addLine(getTabText(bonuses > 0 ? textid::item29 : textid::item28));
    const engine::Size size = image_->getContentSize();
    // The growth counts the bonuses and not the closing line: three bonuses make four lines and
    // add 75 to the height.
    image_->setContentSize(engine::Size(size.width, size.height + kLineStep * static_cast<float>(bonuses)));
}

std::vector<std::string> SmallTipForm::shownLines() const {
    std::vector<std::string> texts;
    for (const engine::Node* line : lines_) {
        texts.push_back(textOf(line));
    }
    return texts;
}

void SmallTipForm::closeSmallTipForm() { formkit::closeScreen(this, image_); }

// --- UnLockTipForm ----------------------------------------------------------------------------

void UnLockTipForm::collectEntries() {
    // Fills three parallel lists in which one index describes one entry. A level-up reads one row
    // whose cells hold several lines; otherwise each id contributes one row and one entry.
    ConfigDataCenter* const tables = ConfigDataCenter::instance();
    if (heroLevelUp_) {
        const rapidjson::Value* const row = ConfigDataCenter::findRow(tables->tblUPLevelTips(), guiServices().heroLevel());
        icons_ = splitLines(config::readStr(row, cols::TblUPLevelTips::IconFile));
        types_ = splitLines(config::readStr(row, cols::TblUPLevelTips::TypeDesc));
        names_ = splitLines(config::readStr(row, cols::TblUPLevelTips::NameDesc));
        return;
    }
    for (const int id : ids_) {
        const rapidjson::Value* const row = ConfigDataCenter::findRow(tables->tblNPCUnlockInfo(), id);
        if (row == nullptr) {
            QEL_LOGE("TblNPCUnlockInfo: no row %d", id);
            // A missing row is skipped for all three lists together, which keeps their indices
            // aligned.
            continue;
        }
        icons_.push_back(config::readStr(row, cols::TblNPCUnlockInfo::IconFile));
        types_.push_back(config::readStr(row, cols::TblNPCUnlockInfo::TypeDesc));
        names_.push_back(config::readStr(row, cols::TblNPCUnlockInfo::NameDesc));
    }
}

bool UnLockTipForm::init() {
    if (!Form::init()) {
        return false;
    }
    collectEntries();
    getBackdrop()->setVisible(false);
    engine::Node* const root = loadLayout("uiuplevelTips.csb");
    if (root == nullptr) {
        return false;
    }
    engine::Node* const background = formkit::findNode(root, "Image_bg", "uiuplevelTips.csb");
    scalePosition(background);
    // The shortest list sets the count, so indexing stays in range when the cells hold different
    // numbers of lines. Three icons, three types and two names give 2 entries and "Panel_2".
    const std::size_t count = std::min(icons_.size(), std::min(types_.size(), names_.size()));
    engine::Node* const panel =
        count > 0 && background != nullptr ? engine::ui::seekNodeByName(background, "Panel_" + std::to_string(count))
                                           : nullptr;
    if (count > 0 && panel == nullptr) {
        QEL_LOGE("uiuplevelTips.csb: no panel for %zu entries", count);
    }
    if (panel != nullptr) {
        panel->setVisible(true);
        for (std::size_t i = 0; i < count; ++i) {
            const std::string n = std::to_string(i + 1);
            if (auto* const icon = engine::ui::seekByName<engine::ui::ImageView>(panel, "Image_" + n)) {
                icon->loadTexture(icons_[i]);
            }
            setText(engine::ui::seekNodeByName(panel, "Text_name_" + n), names_[i]);
            setText(engine::ui::seekNodeByName(panel, "Text_type_" + n), types_[i]);
        }
    }
    // The fade runs on the form itself; its children follow only with cascading opacity on.
    setCascadeOpacityEnabled(true);
    runAction(engine::Sequence::create(engine::DelayTime::create(kShowSeconds), engine::FadeOut::create(kFadeSeconds),
                                       engine::RemoveSelf::create()));
    return true;
}

// --- WinHelpForm ------------------------------------------------------------------------------

bool WinHelpForm::init() {
    if (!Form::init()) {
        return false;
    }
    engine::Node* const root = loadLayout("uihelpinfo.csb");
    if (root == nullptr) {
        return false;
    }
    background_ = formkit::findNode(root, "Image_bg", "uihelpinfo.csb");
    if (background_ == nullptr) {
        return false;
    }
    scalePosition(background_);
    const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblWinHelp(), helpOf_);
    // The window still opens without its row, so the player can close it again.
    if (row == nullptr) {
        QEL_LOGE("TblWinHelp: no row %d", helpOf_);
    }
    auto setHeight = [](engine::Node* node, float height) {
        // A height that is not positive leaves the node at its layout size; the width is kept in
        // either case.
        if (node != nullptr && height > 0.f) {
            node->setContentSize(engine::Size(node->getContentSize().width, height));
        }
    };
    setHeight(background_, config::readFloat(row, cols::TblWinHelp::BgHeight));
    setHeight(engine::ui::seekNodeByName(background_, "Image_contentbg"),
              config::readFloat(row, cols::TblWinHelp::SmallBgHeight));
    engine::Node* const content = engine::ui::seekNodeByName(background_, "Text_content");
    setHeight(content, config::readFloat(row, cols::TblWinHelp::TextHeight));
    setText(content, config::readStr(row, cols::TblWinHelp::Content));

    qel::QelActions::BulgeNode(background_, 0.f, 1.0f);
    engine::Node* const ok = engine::ui::seekNodeByName(background_, "Button_ok");
    if (ok != nullptr) {
        ok->setLocalZOrder(10);
        auto* const button = dynamic_cast<engine::ui::Widget*>(ok);
        engine::Node* const background = background_;
        formkit::bindButton(ok, [this, button, background] {
            if (button != nullptr) {
                // Touches go off at the first tap so that a second tap cannot start another close
                // of the same window.
                button->setTouchEnabled(false);
            }
            formkit::closeScreen(this, background);
        });
    }
    return true;
}
