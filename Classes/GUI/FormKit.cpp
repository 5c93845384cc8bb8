/*
 * Gives screens null-tolerant helpers for their layout nodes, so a lookup can be passed straight
 * on to a setter without a check. `findNode` logs what is missing, and the helpers after it stay
 * quiet about null to avoid a second log line. `bindTap` builds on `bindButton`, `closeScreen`
 * joins the closing pop to the removal of the screen, and `dressRewardCell` combines the lookups
 * and setters to fill one cell.
 */
#include "GUI/FormKit.h"

#include "Common/QelActions.h"
#include "Common/QelLayout.h"
#include "Common/QelString.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/ActionInstant.h"
#include "Engine/Log.h"
#include "Engine/UIImageView.h"
#include "Engine/UIText.h"
#include "Engine/UIWidget.h"
#include "GUI/ItemPresentation.h"
#include "Sound/SoundManage.h"

namespace formkit {

engine::Node* findNode(engine::Node* parent, const std::string& name, const char* layout) {
    engine::Node* const node = parent != nullptr ? engine::ui::seekNodeByName(parent, name) : nullptr;
    if (node == nullptr) {
        QEL_LOGE("%s: no node \"%s\"", layout, name.c_str());
    }
    return node;
}

void reportWrongKind(const std::string& name, const char* layout) {
    QEL_LOGE("%s: node \"%s\" is not of the kind the screen needs", layout, name.c_str());
}

void setText(engine::Node* node, const std::string& text) {
    if (auto* const label = dynamic_cast<engine::ui::Text*>(node)) {
        label->setString(text);
    }
}

std::string textOf(const engine::Node* node) {
    const auto* const label = dynamic_cast<const engine::ui::Text*>(node);
    return label != nullptr ? label->getString() : std::string();
}

void showNode(engine::Node* node, bool visible) {
    if (node != nullptr) {
        node->setVisible(visible);
    }
}

void scalePosition(engine::Node* node) {
    if (node != nullptr) {
        node->setPosition(node->getPositionX() * QEL_SCALE_X, node->getPositionY() * QEL_SCALE_Y);
    }
}

void closeScreen(engine::Node* screen, engine::Node* frame, std::function<void()> then) {
    if (screen == nullptr) {
        return;
    }
    // This reference travels inside `finish` into the action that ends the pop, so the screen
    // outlives anything that drops it meanwhile.
    engine::RefPtr<engine::Node> self(screen);
    auto finish = [self, then = std::move(then)] {
        // The callback runs while the screen is still alive and before this function's own removal
        // of it, so it may still use the screen's members.
        if (then) {
            then();
        }
        self->removeFromParentAndCleanup(true);
    };
    // With no frame there is nothing to animate, so `finish` runs before this call returns;
    // callers must not count on a delay.
    if (frame == nullptr) {
        finish();
        return;
    }
    qel::QelActions::BulgeNodeReverse(frame, 0.f, 1.0f, engine::CallFunc::create(std::move(finish)));
}

bool bindButton(engine::Node* node, std::function<void()> act) {
    if (node == nullptr) {
        return false;  // its lookup told already
    }
    engine::ui::Widget* const button = dynamic_cast<engine::ui::Widget*>(node);
    if (button == nullptr) {
        QEL_LOGE("bindButton: %s is not a widget", node->getName().c_str());
        return false;
    }
    button->setTouchEnabled(true);
    button->addTouchEventListener([act = std::move(act)](engine::Ref*, engine::ui::TouchEventType type) {
        if (type == engine::ui::TouchEventType::Began) {
            SoundManage::instance()->playSound("sound_click");
        } else if (type == engine::ui::TouchEventType::Ended && act) {
            act();
        }
    });
    return true;
}

bool bindTap(engine::Node* button, std::function<void()> act) {
    // The listener is stored on the very button it captures, and a null button is turned away by
    // `bindButton` before any listener exists. The scale is put back even when `act` is empty,
    // because the wrapper itself is never empty.
    return bindButton(button, [button, act = std::move(act)] {
        button->setScale(1.0f);
        if (act) {
            act();
        }
    });
}

// The null result doubles as the test for item kinds in `dressRewardCell`: a type given a file
// here takes the currency branch there and skips the item table.
const char* currencyIconFile(int type) {
    switch (type) {
        case logic::kItemGold: return "res/uishop/shangcheng_jinbi_2.png";
        case logic::kItemGouyu: return "res/uishop/shangcheng_gouyu_1.png";
        case logic::kItemDaibi: return "res/uishop/shangcheng_daibi1.png";
        default: return nullptr;
    }
}

engine::ui::ImageView* dressRewardCell(engine::Node* cell, const logic::Reward& reward, const char* layout) {
    if (cell == nullptr) {
        return nullptr;
    }
    setText(findNode(cell, "Text_count", layout), std::to_string(reward.count));
    auto* const icon = find<engine::ui::ImageView>(cell, "Image_icon", layout);
    // Star and level are looked up without logging, since a cell may do without them; `showNode`
    // and `setText` accept the null.
    engine::Node* const star = engine::ui::seekNodeByName(cell, "Image_star");
    engine::Node* const level = engine::ui::seekNodeByName(cell, "Text_level");
    // A gold reward of 500, for example, shows "500" and the gold icon, hides star and level, and
    // returns null without asking for a table row.
    if (const char* const currencyIcon = currencyIconFile(reward.type)) {
        showNode(star, false);
        showNode(level, false);
        if (icon != nullptr) {
            icon->loadTexture(currencyIcon);
        }
        return nullptr;
    }
    const rapidjson::Value* const row = logic::itemRowOf(reward.type, reward.id);
    // By now only the count has been written; without a row the icon, star and level stay as they
    // were.
    if (row == nullptr) {
        QEL_LOGE("%s: reward %d of kind %d has no table row", layout, reward.id, reward.type);
        return nullptr;
    }
    if (icon != nullptr) {
        icon->loadTexture(config::readStr(row, cols::ItemColumns::IconImg));
        // Takes off a frame left under this tag from an earlier filling before the one for this
        // item's quality is set.
        icon->removeChildByTag(ItemPresentation::kQualityFrameTag);
        ItemPresentation::setSlotQualityImg(config::readInt(row, cols::ItemColumns::Quality), icon);
    }
    const bool levelled = reward.type != logic::kItemPlain;
    showNode(star, levelled);
    showNode(level, levelled);
    if (levelled) {
        setText(level, std::to_string(config::readInt(row, cols::ItemColumns::LevelID)));
    }
    // Also null when the cell has no image view named "Image_icon".
    return icon;
}

std::vector<std::string> splitList(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> pieces;
    // An empty text skips the splitter, so an empty table column gives no pieces at all.
    if (!text.empty()) {
        qel::QelString::split(pieces, text, delimiter);
    }
    return pieces;
}

}  // namespace formkit
