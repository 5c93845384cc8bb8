/*
 * Decorates an icon node with child sprites and labels, and words item properties from
 * configuration rows. The decorating functions add children to the icon they are given and remove
 * none, so a second call on the same icon stacks a second set. The text functions look up their
 * rows on each call and keep nothing between calls. Worn items come through the `guiServices()`
 * hooks, so until the player model installs its answer each slot reads as empty and a set counts
 * 0.
 */
#include "GUI/ItemPresentation.h"

#include "Common/QelFormat.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Label.h"
#include "Engine/Log.h"
#include "Engine/Sprite.h"
#include "GUI/FormKit.h"
#include "GUI/GameText.h"
#include "GUI/GuiServices.h"

// --- Icon decorations -----------------------------------------------------------------------

std::string ItemPresentation::qualityFrameFile(int quality) {
    // Orange shares the last case with values outside 1 to 5. Quality 0 therefore gets the same
    // frame as quality 5, while `qualityColor` gives it white.
    switch (quality) {
        case EQUIP_QUALITY_WHITE: return "res/uibag/xingnang_wupinlan_bai.png";
        case EQUIP_QUALITY_GREEN: return "res/uibag/xingnang_wupinlan_lv.png";
        case EQUIP_QUALITY_BLUE: return "res/uibag/xingnang_wupinlan_lan.png";
        case EQUIP_QUALITY_PURPLE: return "res/uibag/xingnang_wupinlan_zi.png";
        default: return "res/uibag/xingnang_wupinlan_cheng.png";
    }
}

engine::Color3B ItemPresentation::qualityColor(int quality) {
    switch (quality) {
        case EQUIP_QUALITY_GREEN: return engine::Color3B(79, 226, 56);
        case EQUIP_QUALITY_BLUE: return engine::Color3B(55, 128, 250);
        case EQUIP_QUALITY_PURPLE: return engine::Color3B(165, 60, 204);
        case EQUIP_QUALITY_ORANGE: return engine::Color3B(238, 130, 34);
        default: return engine::Color3B(255, 255, 255);
    }
}

namespace {

// Returns the frame so that the caller can tag it. With no icon, or when the sprite cannot be
// created, it returns null and adds nothing.
engine::Sprite* addQualityFrame(int quality, engine::Node* icon) {
    if (icon == nullptr) {
        return nullptr;
    }
    engine::Sprite* const frame = engine::Sprite::create(ItemPresentation::qualityFrameFile(quality));
    if (frame == nullptr) {
        return nullptr;
    }
    const engine::Size& size = icon->getContentSize();
    frame->setPosition(size.width / 2.f, size.height / 2.f);
    icon->addChild(frame, -1);
    return frame;
}

}  // namespace

void ItemPresentation::setSlotQualityImg(int quality, engine::Node* icon) {
    if (engine::Sprite* const frame = addQualityFrame(quality, icon)) {
        frame->setTag(kQualityFrameTag);
    }
}

// Leaves the frame untagged, so a lookup by `kQualityFrameTag` does not find it.
void ItemPresentation::setSlotQualityImg_Xingzhou(int quality, engine::Node* icon) { addQualityFrame(quality, icon); }

void ItemPresentation::setEquipLevel(engine::Node* icon, int level, int plus, bool corner) {
    if (icon == nullptr) {
        return;
    }
    const engine::Size iconSize = icon->getContentSize();
    engine::Sprite* const badge = engine::Sprite::create("res/uiitemproperty/tankuang_xingji.png");
    if (badge != nullptr) {
        const engine::Size badgeSize = badge->getContentSize();
        // With an icon 100 high and a badge 30 by 30, the badge's centre lies at y 85 on the top
        // edge. In the corner form it lies at (20, 80), 5 units in from the left and top borders.
        const float y = iconSize.height - badgeSize.height / 2.f - (corner ? 5.f : 0.f);
        const float x = corner ? badgeSize.width / 2.f + 5.f : iconSize.width / 2.f;
        badge->setPosition(x, y);
        icon->addChild(badge, kLevelBadgeZ);
        engine::Label* const text = engine::Label::createWithTTF(std::to_string(level), kGameFont, 18);
        if (text != nullptr) {
            text->setTextColor(engine::Color4B(255, 255, 255, 255));
            text->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
            text->setPosition(badge->getPosition());
            // The number is a sibling of the badge with the same z, so it must be added after the
            // badge to be drawn over it.
            icon->addChild(text, kLevelBadgeZ);
        }
    }
    // The plus text does not depend on the badge: it is still added when the badge picture could
    // not be created.
    if (plus < 1) {
        return;
    }
    engine::Label* const plusText = engine::Label::createWithSystemFont("+" + std::to_string(plus), "Arial", 16);
    if (plusText == nullptr) {
        return;
    }
    plusText->setTextColor(engine::Color4B(0, 255, 0, 255));
    const engine::Size textSize = plusText->getContentSize();
    if (corner) {
        plusText->setPosition(iconSize.width - textSize.width, textSize.height);
    } else {
        plusText->setPosition(iconSize.width / 2.f, textSize.height / 2.f);
    }
    icon->addChild(plusText, kLevelBadgeZ);
}

// --- Property texts -------------------------------------------------------------------------

std::string ItemPresentation::getPropertyString(const std::pair<float, float>& property) {
    // The type arrives as a float and is cut to an int for both the text key and the percent test:
    // {4, 12.9} takes its name from "item4" and ends in "+12%".
    const int type = static_cast<int>(property.first);
    std::string text = getTabText("item" + std::to_string(type));
    text += "+";
    text += std::to_string(static_cast<int>(property.second));
    if (type == 4 || type == 5) {
        text += "%";
    }
    return text;
}

int ItemPresentation::getTaozhuangCount(int setId) {
    const rapidjson::Document& equips = ConfigDataCenter::instance()->equip();
    int count = 0;
    for (int slot = 0; slot < 6; ++slot) {
        const int itemId = guiServices().wornEquipId(slot);
        if (itemId < 0) {
            continue;
        }
        const rapidjson::Value* const row = ConfigDataCenter::findRow(equips, itemId);
        // Counts slots, not distinct items, so the same item worn in two slots adds 2. A row
        // without a set id reads as -1.
        if (row != nullptr && config::readInt(row, cols::TblEquip::TaozhuangID, -1) == setId) {
            ++count;
        }
    }
    return count;
}

std::string ItemPresentation::getSencondPropertyString(int equipId, int prefixId, int value) {
    const rapidjson::Value* const prefix = ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblPrefix(), prefixId);
    if (prefix == nullptr) {
        QEL_LOGE("TblEquipValue: no row %d", prefixId);
        return std::string();
    }
    const std::string format = config::readStr(prefix, cols::TblEquipValue::TypeDesc);
    const int effectType = config::readInt(prefix, cols::TblEquipValue::EffectType);
    const std::vector<int> range = readIntList(config::readStr(prefix, cols::TblEquipValue::EffectValue));
    // The second number of the list is the largest value the property can reach; a shorter list
    // leaves it at 0.
    const int maxValue = range.size() >= 2 ? range[1] : 0;

    int base = 0;
    const rapidjson::Value* const equip = ConfigDataCenter::findRow(ConfigDataCenter::instance()->equip(), equipId);
    const std::string pairs = equip != nullptr ? config::readStr(equip, cols::TblEquip::SecondProperty) : std::string();
    // Each entry between bars holds the base value first and the prefix id second, and the first
    // entry with this prefix wins. Without a match the base stays 0, which makes the maximum 0 for
    // effect types other than 1.
    for (const std::string& text : formkit::splitList(pairs, "|")) {
        const std::vector<int> pair = readIntList(text);
        if (pair.size() >= 2 && pair[1] == prefixId) {
            base = pair[0];
            break;
        }
    }

    std::string first;
    std::string second;
    if (effectType == 1) {
        first = std::to_string(value) + "%";
        second = std::to_string(maxValue) + "%";
    } else {
        first = std::to_string(value);
        // The maximum is a percentage of the base. Dividing by 100.0 keeps the fraction until the
        // final cut: 25 on a base of 30 gives 7.5, shown as 7, where whole-number division would
        // give 0.
        second = std::to_string(static_cast<int>(maxValue / 100.0 * base));
    }
    return qel::formatText(format, {first, second}, 63);
}
