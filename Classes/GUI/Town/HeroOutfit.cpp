/*
 * Reduces an id list, item strings or a bag to one HeroOutfit, then dresses a skeleton from it.
 * The outfit carries only ids; pictures are looked up in the equipment table when dressHero runs,
 * so a bad id comes to light there and not in the builders. dressHero sets mask, weapon and body
 * on each call, with defaults for what is absent, so dressing again replaces the former pieces.
 */
#include "GUI/Town/HeroOutfit.h"

#include "Common/QelString.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Log.h"
#include "Logic/Bag.h"
#include "Spine/mySpine.h"

namespace {

constexpr const char* kDefaultMask = "res/Avatar/mianju.png";
constexpr const char* kDefaultMaskBack = "res/Avatar/B_mianju.png";
constexpr const char* kDefaultWeapon = "res/Avatar/weapon.png";
constexpr const char* kDefaultBody = "chushiwumianju";
constexpr const char* kNoValue = "NA";

// The piece's "SkinName", or empty for none, a missing row (logged) or a row without pictures.
std::string skinOf(int equipId) {
    // Tested before the lookup so that an empty slot isn't logged as a missing row.
    if (equipId == HeroOutfit::kNone) {
        return std::string();
    }
    const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->equip(), equipId);
    if (row == nullptr) {
        QEL_LOGE("hero outfit: no equipment row %d; the default is worn", equipId);
        return std::string();
    }
    const std::string skin = config::readStr(row, cols::TblEquip::SkinName);
    // "NA" becomes an empty string, so callers need only one test for having no picture.
    return skin == kNoValue ? std::string() : skin;
}

// Other slots change nothing, which lets outfitFromWornItems pass in each readable item
// unfiltered.
void setSlot(HeroOutfit& outfit, int slot, int id) {
    switch (slot) {
        case kOutfitMaskSlot: outfit.mask = id; break;
        case kOutfitWeaponSlot: outfit.weapon = id; break;
        case kOutfitBodySlot: outfit.body = id; break;
        default: break;
    }
}

}  // namespace

HeroOutfit outfitFromIds(const std::vector<int>& ids) {
    HeroOutfit outfit;
    int* const pieces[] = {&outfit.mask, &outfit.weapon, &outfit.body};
    // A list of {7} sets only the mask; ids after the third are ignored.
    for (std::size_t i = 0; i < ids.size() && i < 3; ++i) {
        *pieces[i] = ids[i];
    }
    return outfit;
}

HeroOutfit outfitFromWornItems(const std::vector<std::string>& itemStrings) {
    HeroOutfit outfit;
    for (const std::string& text : itemStrings) {
        const logic::BagItemPtr item = Bag::readBagItem(text);
        if (item) {
            setSlot(outfit, item->index, item->id);
        }
    }
    return outfit;
}

HeroOutfit outfitFromBag(const Bag* bag) {
    HeroOutfit outfit;
    if (bag == nullptr) {
        return outfit;
    }
    for (const int slot : {kOutfitMaskSlot, kOutfitWeaponSlot, kOutfitBodySlot}) {
        if (const obj_bag_item* const item = bag->getEquipSlotItemByIdx(slot)) {
            setSlot(outfit, slot, item->id);
        }
    }
    return outfit;
}

void dressHero(mySpine* hero, const HeroOutfit& outfit) {
    if (hero == nullptr) {
        return;
    }
    std::vector<std::string> masks;
    const std::string maskSkin = skinOf(outfit.mask);
    if (!maskSkin.empty()) {
        qel::QelString::split(masks, maskSkin, "|", true);
    }
    // The two pictures are replaced as a pair, so a worn front never meets the default back:
    // "a.png" or "a.png|" loads both defaults. An empty maskSkin isn't logged here, as nothing may
    // be worn and skinOf has already reported a missing row.
    if (masks.size() < 2 || masks[0].empty() || masks[1].empty()) {
        if (!maskSkin.empty()) {
            QEL_LOGE("hero outfit: mask %d has no front and back pictures; the default is worn", outfit.mask);
        }
        masks = {kDefaultMask, kDefaultMaskBack};
    }
    hero->setSkinFile("mianju", masks[0]);
    hero->setSkinFile("B_mianju", masks[1]);

    const std::string weapon = skinOf(outfit.weapon);
    hero->setSkinFile("weapon", weapon.empty() ? kDefaultWeapon : weapon);

    const std::string body = skinOf(outfit.body);
    // The empty test comes first, so setSkin is tried only with a real name; if it returns false,
    // the default skin is set.
    if (body.empty() || !hero->setSkin(body)) {  // a skin the skeleton lacks is logged by it
        hero->setSkin(kDefaultBody);
    }
}
