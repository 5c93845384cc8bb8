/*
 * Wears, takes off, strengthens and reports composing of star items, and keeps their effects in
 * the hero's total property. What the worn items added is remembered per effect type in the
 * player's starProperty. Clearing works from that record and adding works from the worn list, so
 * the effects can be recomputed even after an item has already moved. Requests are built last,
 * because they carry both property vectors as they stand after the change.
 */
#include "Logic/Xingzhou.h"

#include <algorithm>

#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Config/TextIds.h"
#include "Engine/Log.h"
#include "Logic/Bag.h"
#include "Logic/BloodBonus.h"
#include "Logic/HeroProperties.h"
#include "Logic/IndexedValues.h"
#include "Logic/LogicPorts.h"
#include "Logic/NumberLists.h"
#include "Logic/Player.h"
#include "Logic/WornSlots.h"
#include "Logic/ServiceCosts.h"
#include "Net/Messages.h"

namespace {

const rapidjson::Value* starRow(int id) {
    return ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblXingzhouItem(), id);
}

// The effect line of a level as {type, value}; false when there is none.
bool effectAt(int id, int level, int& type, float& value) {
    // The level is a zero-based line number in the effect text: level 0 reads the first line,
    // level 2 the third. An unknown id or a negative level ends the test before the text is read.
    const rapidjson::Value* const row = starRow(id);
    return row != nullptr && level >= 0 &&
           logic::readIndexValuePair(
               logic::pieceAt(config::readStr(row, cols::TblXingzhouItem::xingzhouEffect), "\n", level), type, value);
}

// The effect type of a star item (first number of its first effect line), -1 when unknown.
int effectTypeOf(int id) {
    int type = -1;
    float value = 0.0f;
    return effectAt(id, 0, type, value) ? type : -1;
}

}  // namespace

bool Xingzhou::isWornItem(const obj_bag_item* item) const {
    // Compares the item itself and not just its index, since a bag item can have the same index
    // number as a worn slot.
    return item != nullptr && player_.getBag()->getXingzhouSlotItemByIdx(item->index) == item;
}

// Call it after the worn list has changed. If one of two worn items was taken off, the clear
// removes what both had added and the add puts back only the one that is left.
void Xingzhou::recomputeEffects() {
    clearXingzhouEffectValue();
    addXingzhouEffectValue();
}

logic::WornSlots Xingzhou::wornSlots() const {
    return logic::WornSlots(*player_.getBag(), logic::kBagStar, logic::kBagWornStar);
}

// Reads the property vectors at the time of the call, so recomputeEffects has to run before it.
void Xingzhou::send(const logic::SlotMove& move) {
    req_xz_clothing message;
    logic::putSlotMove(message, move);
    message.total_property = player_.totalProperty;
    message.star_property = player_.starProperty;
    logic::net_calls::send(message, false);
}

void Xingzhou::reqXingzhouClothing(obj_bag_item* item, int slot) {
    Bag& bag = *player_.getBag();
    if (item == nullptr) {
        return;
    }
    // The lookup must return this very item; one that is worn or lies in another list is turned
    // away before the move.
    if (bag.getXingzhouBagItemByIdx(item->index) != item) {
        QEL_LOGE("star item %d to wear is not in the star-item bag; ignored", item->id);
        return;
    }
    if (slot < 0 || slot >= logic::kWornStarSlots || bag.getXingzhouSlotItemByIdx(slot) != nullptr) {
        QEL_LOGE("star item %d cannot be worn in slot %d (out of range or taken); ignored", item->id, slot);
        return;
    }
    logic::SlotMove move;
    wornSlots().wear(*item, slot, move);
    recomputeEffects();
    send(move);
}

void Xingzhou::reqXingzhouTakeoff(obj_bag_item* item) {
    if (item == nullptr) {
        return;
    }
    if (!isWornItem(item)) {
        QEL_LOGE("star item %d to take off is not worn; ignored", item->id);
        return;
    }
    logic::SlotMove move;
    // No `leaving` step is needed, because the effects are cleared from the stored vector
    // afterwards. The bag now holds a copy, so `item` is not used again after this call.
    if (!wornSlots().takeOff(*item, move, nullptr)) {
        logic::screen_calls::showMessageBox(textid::Dialog38);
        return;
    }
    recomputeEffects();
    send(move);
}

void Xingzhou::reqXingzhouQianghua(obj_bag_item* item, obj_bag_item* material, int n, int cost, bool isWorn) {
    if (item == nullptr || material == nullptr) {
        return;
    }
    int type = 0;
    float value = 0.0f;
    // A next level exists only if the effect text has a line for it. This is tested before the
    // gold is taken, so an item at its last level costs nothing.
    if (!effectAt(item->id, item->level + 1, type, value)) {
        QEL_LOGE("star item %d has no level %d; strengthening refused", item->id, item->level + 1);
        return;
    }
    // The worn list decides whether effects must follow; the caller's flag is only compared with
    // it for the log.
    const bool worn = isWornItem(item);
    if (worn != isWorn) {
        QEL_LOGW("star item %d is %s worn; strengthened as it is", item->id, worn ? "" : "not");
    }
    if (!logic::takeCosts(player_, {{logic::Currency::Gold, cost}}, "star-item strengthening")) {
        return;
    }
    // For a worn item, the effects of all worn star items come off and go on again, not just its
    // own. The level rises in between, so the second pass reads the new effect line.
    const logic::SlotMove move = wornSlots().changeInPlace(
        *item, worn, [this] { clearXingzhouEffectValue(); }, [](obj_bag_item& it) { ++it.level; },
        [this] { addXingzhouEffectValue(); });
    req_xz_strengthen message;
    message.gold_cost = cost;
    message.material = player_.getBag()->spendMaterial(material, n);
    logic::putSlotEntries(message, move);
    message.total_property = player_.totalProperty;
    message.star_property = player_.starProperty;
    logic::net_calls::send(message, false);
}

// Changes nothing in the model. Without a result item the entry is the one that stands for no bag
// slot.
void Xingzhou::reqXingzhouHecheng(const std::vector<obj_bag_keyValue>& consumed, const obj_bag_item* result) {
    req_xz_compose message;
    message.consumed = consumed;
    message.result_entry = result != nullptr ? logic::slotChange(*result) : net::noBagSlot();
    logic::net_calls::send(message, false);
}

// The tab sets the condition and the number of slots to scan: three in tab 1, kComposeSlots in the
// others. With matching items in slots 0 and 1 of tab 1 the answer is 2, and with all three filled
// it is -1.
int Xingzhou::isCanHecheng(int id) const {
    const rapidjson::Value* const row = starRow(id);
    int slots = logic::kComposeSlots;
    switch (player_.starComposeMode) {
        case logic::kComposeTupo:
            if (config::readInt(row, cols::TblXingzhouItem::tupoId, -1) == -1) {
                return -3;
            }
            break;
        case logic::kComposeRonglian:
            slots = 3;
            break;
        default:
            if (config::readStr(row, cols::TblXingzhouItem::chongzhuPoolId, "NA") == "NA") {
                return -4;
            }
            break;
    }
    const int levelId = config::readInt(row, cols::TblXingzhouItem::LevelID);
    const int quality = config::readInt(row, cols::TblXingzhouItem::Quality);
    const Bag& bag = *player_.getBag();
    int firstFree = -1;
    int occupied = 0;
    for (int slot = 0; slot < slots; ++slot) {
        const obj_bag_item* const placed = bag.getXingzhouHechengItemByIdx(slot);
        if (placed == nullptr) {
            if (firstFree == -1) {
                firstFree = slot;
            }
            continue;
        }
        const rapidjson::Value* const placedRow = starRow(placed->id);
        if (config::readInt(placedRow, cols::TblXingzhouItem::LevelID) != levelId ||
            config::readInt(placedRow, cols::TblXingzhouItem::Quality) != quality) {
            // A mismatch ends the scan with -2 even if a free slot was found earlier.
            return -2;
        }
        ++occupied;
    }
    return occupied == slots ? -1 : firstFree;
}

int Xingzhou::isExistSameXingzhou(int id) const {
    const int type = effectTypeOf(id);
    const Bag& bag = *player_.getBag();
    int firstFree = -1;
    // The scan goes on past the first free slot, because a later slot may hold the same effect
    // type. With other types worn in slots 0 and 2 only, the answer is 1.
    for (int slot = 0; slot < logic::kWornStarSlots; ++slot) {
        const obj_bag_item* const worn = bag.getXingzhouSlotItemByIdx(slot);
        if (worn == nullptr) {
            if (firstFree == -1) {
                firstFree = slot;
            }
            continue;
        }
        if (effectTypeOf(worn->id) == type) {
            return -2;
        }
    }
    return firstFree;
}

// The star-item vector holds, per effect type, exactly what the worn items added to the total
// (summed, should two worn items ever share a type), so clearing takes off what was put on.
void Xingzhou::clearXingzhouEffectValue() {
    std::vector<float> total = player_.totalProperty;
    std::vector<float>& effects = player_.starProperty;
    // Brings the vector to full length first, so that each type below has an entry; added entries
    // are 0 and change nothing.
    effects.resize(logic::kStarEffectCount, 0.0f);
    for (int type = 0; type < logic::kStarEffectCount; ++type) {
        const float value = effects[static_cast<std::size_t>(type)];
        logic::addToProperty(total, logic::targetsOfStarEffectType(type), -value);
        // Type 0 also moves the current blood, here and in the add.
        if (type == 0) {
            player_.curBlood = logic::bloodAfterBonusRemoved(player_.curBlood, value);
        }
    }
    // The record is zeroed together with the removal, so a second clear takes nothing more off.
    effects.assign(logic::kStarEffectCount, 0.0f);
    player_.refreshVecTotalHeroProperty(total);
}

// Adds on top of what the record already holds, so it must follow a clear; run twice in a row, it
// would count each worn item twice.
void Xingzhou::addXingzhouEffectValue() {
    std::vector<float> total = player_.totalProperty;
    std::vector<float>& effects = player_.starProperty;
    effects.resize(logic::kStarEffectCount, 0.0f);
    for (const logic::BagItemPtr& item : player_.getBag()->items(logic::kBagWornStar)) {
        int type = 0;
        float value = 0.0f;
        if (!effectAt(item->id, item->level, type, value)) {
            QEL_LOGE("star item %d has no effect at level %d", item->id, item->level);
            continue;
        }
        // The type comes from the table text and is used as an index below, so it is checked
        // against the vector's length first.
        if (type < 0 || type >= logic::kStarEffectCount) {
            QEL_LOGE("star item %d names effect type %d; ignored", item->id, type);
            continue;
        }
        effects[static_cast<std::size_t>(type)] += value;
        logic::addToProperty(total, logic::targetsOfStarEffectType(type), value);
        if (type == 0) {
            player_.curBlood = logic::bloodAfterBonusAdded(player_.curBlood, value);
        }
    }
    player_.refreshVecTotalHeroProperty(total);
}
