/*
 * Moves equipment between the common and the worn bag and keeps the player's property total equal
 * to what is worn. Each change of a worn item takes its old contribution off, alters or moves the
 * item, and puts the new contribution on, because contributions are looked up from the item's
 * present level and prefixes. Set bonuses are recomputed as a whole from the worn bag once the
 * moves are done. The requests check first, then take the cost, then change the items, and send
 * the slot changes with the resulting totals.
 */
#include "Logic/Equip.h"

#include <algorithm>

#include "Common/QelCString.h"
#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Config/TextIds.h"
#include "Engine/Log.h"
#include "Logic/Bag.h"
#include "Logic/BloodBonus.h"
#include "Logic/GrantPayload.h"
#include "Logic/HeroProperties.h"
#include "Logic/IndexedValues.h"
#include "Logic/LogicPorts.h"
#include "Logic/NumberLists.h"
#include "Logic/Player.h"
#include "Logic/WornSlots.h"
#include "Logic/ServiceCosts.h"
#include "Logic/ServiceRandom.h"
#include "Net/Messages.h"

namespace {

constexpr const char* kBagFullText = textid::Dialog38;

const rapidjson::Value* equipRow(int id) { return ConfigDataCenter::findRow(ConfigDataCenter::instance()->equip(), id); }

// A set id of -1 means that the item belongs to no set.
bool belongsToSet(const obj_bag_item& item) {
    return config::readInt(equipRow(item.id), cols::TblEquip::TaozhuangID, -1) != -1;
}

// The "MainProperty" line of a level, as {index, value}; false when there is none.
bool mainPropertyAt(int equipId, int level, std::pair<int, float>& pair) {
    // Lines count from 0, so level 0 reads the first one. A false result is also how strengthening
    // learns that there is no next level.
    const rapidjson::Value* const row = equipRow(equipId);
    return row != nullptr && level >= 0 &&
           logic::readIndexValuePair(logic::pieceAt(config::readStr(row, cols::TblEquip::MainProperty), "\n", level),
                                     pair.first, pair.second);
}

}  // namespace

// --- requests ---

bool Equip::isWornItem(const obj_bag_item* item) const {
    // The pointers are compared because `index` counts within one bag: an item in common slot 2
    // must not pass for the equipment worn in slot 2.
    return item != nullptr && player_.getBag()->getEquipSlotItemByIdx(item->index) == item;
}

logic::WornSlots Equip::wornSlots() const {
    return logic::WornSlots(*player_.getBag(), logic::kBagCommon, logic::kBagWornEquip);
}

// Call it after the worn bag has its final content, since the pieces are counted from that bag.
// Clearing must come first: it takes off the recorded bonus, which adding then overwrites. The
// guard keeps the current blood through the lower maximum in between.
void Equip::recomputeSets() {
    const logic::BloodAcrossRecompute keep(player_.curBlood, player_.totalProperty);
    clearTaozhuangStatus();
    addTaozhuangStatus();
}


void Equip::reqEquipClothing(obj_bag_item* worn, obj_bag_item* item) {
    Bag& bag = *player_.getBag();
    if (item == nullptr) {
        return;
    }
    // `index` alone could name a slot that now holds something else, so the slot must contain this
    // very item.
    if (bag.getCommonBagItemByIdx(item->index) != item) {
        QEL_LOGE("equipment %d to wear is not in the common bag; ignored", item->id);
        return;
    }
    const int slot = config::readInt(equipRow(item->id), cols::TblEquip::EquipType, -1);
    if (slot < 0 || slot >= logic::kWornEquipSlots) {
        QEL_LOGE("equipment %d has no worn slot (%d); ignored", item->id, slot);
        return;
    }
    // The slot's occupant is what comes back, whatever the caller passed.
    obj_bag_item* const occupant = bag.getEquipSlotItemByIdx(slot);
    if (worn != occupant) {
        QEL_LOGW("slot %d holds another item than the one named; the slot's item comes off", slot);
        worn = occupant;
    }
    // `move` collects both halves of a swap, the item coming off and the item going on, so that
    // one request reports them together.
    const logic::WornSlots flow = wornSlots();
    logic::SlotMove move;
    bool setChanged = belongsToSet(*item);
    if (worn != nullptr) {
        // Read before `takeOff`, so the answer does not depend on what the move does to the item.
        const bool wornInSet = belongsToSet(*worn);
        // The worn item has to find room before the new one is put on. When it does not, the
        // method ends here with nothing worn and nothing sent.
        if (!flow.takeOff(*worn, move, [this](const obj_bag_item& off) { setEquipProperty(off, false); })) {
            logic::screen_calls::showMessageBox(kBagFullText);
            return;
        }
        setChanged = setChanged || wornInSet;
    }
    setEquipProperty(flow.wear(*item, slot, move), true);
    // Waits until both moves are done. When one of four worn pieces is swapped for another of the
    // same set, a count in between would see three.
    if (setChanged) {
        recomputeSets();
    }
    req_equip_clothing message;
    logic::putSlotMove(message, move);
    message.total_property = player_.totalProperty;
    message.set_bonus_property = player_.setBonusProperty;
    logic::net_calls::send(message, false);
}

void Equip::reqEquipTakeoff(obj_bag_item* item) {
    if (item == nullptr) {
        return;
    }
    if (!isWornItem(item)) {
        QEL_LOGE("equipment %d to take off is not worn; ignored", item->id);
        return;
    }
    const bool inSet = belongsToSet(*item);
    logic::SlotMove move;
    if (!wornSlots().takeOff(*item, move, [this](const obj_bag_item& off) { setEquipProperty(off, false); })) {
        logic::screen_calls::showMessageBox(kBagFullText);
        return;
    }
    if (inSet) {
        recomputeSets();
    }
    // Taking off uses the same request type as wearing; here `move` holds only the removal.
    req_equip_clothing message;
    logic::putSlotMove(message, move);
    message.total_property = player_.totalProperty;
    message.set_bonus_property = player_.setBonusProperty;
    logic::net_calls::send(message, false);
}

void Equip::reqEquipQianghua(obj_bag_item* item, obj_bag_item* material, int n, int cost, bool isWorn) {
    if (item == nullptr || material == nullptr) {
        return;
    }
    // `next` serves only to prove that the next level exists. The check stands before the payment,
    // so an item at its last level costs no gold.
    std::pair<int, float> next;
    if (!mainPropertyAt(item->id, item->level + 1, next)) {
        QEL_LOGE("equipment %d has no level %d; strengthening refused", item->id, item->level + 1);
        return;
    }
    // The bag decides, not the caller's flag. Trusting a wrong flag would take off properties that
    // were never added, or leave the total at the old level.
    const bool worn = isWornItem(item);
    if (worn != isWorn) {
        QEL_LOGW("equipment %d is %s worn; strengthened as it is", item->id, worn ? "" : "not");
    }
    if (!logic::takeCosts(player_, {{logic::Currency::Gold, cost}}, "equipment strengthening")) {
        return;
    }
    const logic::SlotMove move = wornSlots().changeInPlace(
        *item, worn, [&] { setEquipProperty(*item, false); }, [](obj_bag_item& it) { ++it.level; },
        [&] { setEquipProperty(*item, true); });
    req_equip_strengthen message;
    message.gold_cost = cost;
    message.material = player_.getBag()->spendMaterial(material, n);
    logic::putSlotEntries(message, move);
    message.total_property = player_.totalProperty;
    logic::net_calls::send(message, false);
}

// Pays and reports the re-roll without touching the equipment; new prefixes reach an item through
// `reqEquipXilianSave`.
void Equip::reqEquipXilian(obj_bag_item* material, int n, int cost) {
    if (!logic::takeCosts(player_, {{logic::Currency::Gold, cost}}, "equipment re-roll")) {
        return;
    }
    req_equip_xilian message;
    message.gold_cost = cost;
    message.material = player_.getBag()->spendMaterial(material, n);
    logic::net_calls::send(message, false);
}

void Equip::reqEquipXilianSave(obj_bag_item* item, const std::vector<int>& ids, const std::vector<int>& values,
                               bool isWorn) {
    if (item == nullptr) {
        return;
    }
    // The lists run in parallel, value j belonging to id j, so unequal lengths would leave a
    // prefix without its value.
    if (ids.size() != values.size()) {
        QEL_LOGE("re-rolled prefixes of equipment %d: %zu ids, %zu values; refused", item->id, ids.size(),
                 values.size());
        return;
    }
    const bool worn = isWornItem(item);
    if (worn != isWorn) {
        QEL_LOGW("equipment %d is %s worn; its prefixes are kept as it is", item->id, worn ? "" : "not");
    }
    // Only the prefixes are exchanged, since the main property depends on the level alone. The old
    // lists must still be on the item when their values are taken off.
    const logic::SlotMove move = wornSlots().changeInPlace(
        *item, worn, [&] { setEquipPrefixValue(*item, false); },
        [&](obj_bag_item& it) {
            it.prefix_ids = ids;
            it.prefix_values = values;
        },
        [&] { setEquipPrefixValue(*item, true); });
    req_equip_xiliansave message;
    logic::putSlotEntries(message, move);
    message.total_property = player_.totalProperty;
    logic::net_calls::send(message, false);
}

// Changes neither bag nor balance here, it only reports. The gold goes into the grant fields,
// while the materials obtained travel in their own list.
void Equip::reqEquipFenjie(const std::vector<obj_bag_keyValue>& removed, const std::vector<obj_bag_keyValue>& obtained,
                           int gold) {
    req_equip_resolve message;
    message.removed = removed;
    logic::putGrant(message, {gold, 0, 0, {}, {}, {}});
    message.material_gains = obtained;
    logic::net_calls::send(message, false);
}

void Equip::reqEquipChongzhu(const std::vector<obj_bag_keyValue>& consumed, obj_bag_item* material, int n,
                             const obj_bag_item* result, int cost) {
    if (!logic::takeCosts(player_, {{logic::Currency::Gold, cost}}, "equipment recast")) {
        return;
    }
    req_equip_recast message;
    message.gold_cost = cost;
    message.material = player_.getBag()->spendMaterial(material, n);
    message.consumed = consumed;
    // A null `result` is allowed and sends the `noBagSlot()` entry in its place.
    message.result_entry = result != nullptr ? logic::slotChange(*result) : net::noBagSlot();
    logic::net_calls::send(message, false);
}

// --- rules ---

int Equip::isCanChongzhu(int equipId) const {
    // Gives the first free recast slot, -1 when all are occupied, or -2 when a placed piece
    // differs from this equipment in level id or quality. With a matching piece in slot 0 and slot
    // 1 free, the answer is 1.
    const rapidjson::Value* const row = equipRow(equipId);
    const int levelId = config::readInt(row, cols::TblEquip::LevelID);
    const int quality = config::readInt(row, cols::TblEquip::Quality);
    const Bag& bag = *player_.getBag();
    int firstFree = -1;
    int occupied = 0;
    for (int slot = 0; slot < logic::kRecastSlots; ++slot) {
        const obj_bag_item* const placed = bag.getEquipChongzhuItemByIdx(slot);
        if (placed == nullptr) {
            if (firstFree == -1) {
                firstFree = slot;
            }
            // The scan continues past a free slot because a differing piece further on must still
            // give -2.
            continue;
        }
        const rapidjson::Value* const placedRow = equipRow(placed->id);
        if (config::readInt(placedRow, cols::TblEquip::LevelID) != levelId ||
            config::readInt(placedRow, cols::TblEquip::Quality) != quality) {
            return -2;
        }
        ++occupied;
    }
    return occupied == logic::kRecastSlots ? -1 : firstFree;
}

// Rolls prefixes by drawing from the equipment's pool without putting entries back. Results are
// appended, so lists that already hold values keep them, and an equipment without prefixes leaves
// both as they were.
void Equip::calcEquipPrefixAndEffect(int equipId, std::vector<int>& ids, std::vector<int>& values) {
    const rapidjson::Value* const row = equipRow(equipId);
    int count = config::readInt(row, cols::TblEquip::PrefixSum);
    if (count <= 0) {
        return;
    }
    struct PoolEntry {
        float base;
        int prefixId;
    };
    std::vector<PoolEntry> pool;
    for (const std::string& entry : logic::splitText(config::readStr(row, cols::TblEquip::SecondProperty), "|")) {
        // An entry gives the base value first and the prefix id second.
        const std::vector<float> numbers = logic::floatList(entry);
        if (numbers.size() < 2) {
            QEL_LOGE("equipment %d: prefix pool entry \"%s\" skipped", equipId, entry.c_str());
            continue;
        }
        pool.push_back({numbers[0], qel::QelCString::double2Int(numbers[1])});
    }
    // Each roll removes one entry, so this limit also keeps the pool from being empty inside the
    // loop, where `pool.size() - 1` would wrap around.
    if (count > static_cast<int>(pool.size())) {
        QEL_LOGE("equipment %d rolls %d prefixes from a pool of %zu; the pool is used up", equipId, count,
                 pool.size());
        count = static_cast<int>(pool.size());
    }
    const rapidjson::Value& prefixes = ConfigDataCenter::instance()->tblPrefix();
    for (int roll = 0; roll < count; ++roll) {
        const double pick = logic::drawUnit();
        // With 4 entries a draw of 0.6 gives 2.4 and so entry 2. The minimum covers a draw of
        // exactly 1, which would otherwise give 4, one past the end.
        const std::size_t k = std::min(pool.size() - 1, static_cast<std::size_t>(pick * static_cast<double>(pool.size())));
        const PoolEntry chosen = pool[k];
        // Removed before the prefix is checked, so an entry without a value range still uses up
        // its roll and fewer than `count` prefixes may result.
        pool.erase(pool.begin() + static_cast<long>(k));
        // Drawn ahead of the check below, so a roll takes two random numbers even when its prefix
        // is skipped.
        const double u = logic::drawUnit();
        const rapidjson::Value* const prefix = ConfigDataCenter::findRow(prefixes, chosen.prefixId);
        const std::vector<float> range = logic::floatList(config::readStr(prefix, cols::TblEquipValue::EffectValue));
        if (prefix == nullptr || range.size() < 2) {
            QEL_LOGE("equipment %d: prefix %d has no value range; not rolled", equipId, chosen.prefixId);
            continue;
        }
        // Picks a point in the range: 10 to 20 with a draw of 0.5 gives 15. For effect type 0 that
        // is a percentage of the pool entry's base, so a base of 200 gives 30. The fraction is cut
        // off when the value is stored.
        double value = range[0] + u * (static_cast<double>(range[1]) - range[0]);
        if (config::readInt(prefix, cols::TblEquipValue::EffectType) == 0) {
            value = value / 100.0 * chosen.base;
        }
        ids.push_back(chosen.prefixId);
        values.push_back(static_cast<int>(value));
    }
}

// --- property helpers ---

void Equip::setEquipPropertyValue(const std::pair<int, float>& pair, bool add) {
    const float amount = add ? pair.second : -pair.second;
    std::vector<float> total = player_.totalProperty;
    logic::addToProperty(total, logic::targetsOfPropertyIndex(pair.first), amount);
    // The blood moves before the refresh; were it first cut to a lower maximum, the bonus would be
    // lost twice. At 80 of 100, a bonus of 20 gives 100 of 120, still 20 short. Taking 100 off a
    // current blood of 50 leaves 1.
    if (pair.first == logic::kPropMaxBlood) {
        player_.curBlood = add ? logic::bloodAfterBonusAdded(player_.curBlood, pair.second)
                               : logic::bloodAfterBonusRemoved(player_.curBlood, pair.second);
    }
    player_.refreshVecTotalHeroProperty(total);
}

void Equip::setEquipPrefixValue(const obj_bag_item& item, bool add) {
    std::vector<float> total = player_.totalProperty;
    // When the lists differ in length, the surplus entries are ignored, both when adding and when
    // removing.
    const std::size_t count = std::min(item.prefix_ids.size(), item.prefix_values.size());
    for (std::size_t j = 0; j < count; ++j) {
        const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblPrefix(), item.prefix_ids[j]);
        if (row == nullptr) {
            QEL_LOGE("equipment prefix %d has no table row", item.prefix_ids[j]);
            continue;
        }
        // Unlike the main property, a prefix adds nothing to the current blood here, whichever
        // property it targets.
        const float value = static_cast<float>(item.prefix_values[j]);
        logic::addToProperty(total, logic::targetsOfEquipPrefixType(config::readInt(row, cols::TblEquipValue::Type)),
                             add ? value : -value);
    }
    player_.refreshVecTotalHeroProperty(total);
}

// Adding and removing must see the same level and prefixes, or a remainder stays in the total. A
// missing main property is logged and the prefixes are still applied, in both directions alike.
void Equip::setEquipProperty(const obj_bag_item& item, bool add) {
    std::pair<int, float> pair;
    if (mainPropertyAt(item.id, item.level, pair)) {
        setEquipPropertyValue(pair, add);
    } else {
        QEL_LOGE("equipment %d has no main property at level %d", item.id, item.level);
    }
    setEquipPrefixValue(item, add);
}

// Takes off the recorded sums rather than counting pieces again, so it works even though the worn
// bag has already changed.
void Equip::clearTaozhuangStatus() {
    std::vector<float> total = player_.totalProperty;
    std::vector<float>& bonus = player_.setBonusProperty;
    bonus.resize(logic::kSetBonusCount, 0.0f);
    for (int kind = 0; kind < logic::kSetBonusCount; ++kind) {
        const float value = bonus[static_cast<std::size_t>(kind)];
        // Has to be the same test as in `addTaozhuangStatus`: a sum that was not added must not be
        // taken off.
        if (value > 0.0f) {
            logic::addToProperty(total, logic::targetsOfSetBonusKind(kind), -value);
        }
    }
    // Zeroing makes a second clear harmless and gives the following add, which accumulates, an
    // empty start.
    bonus.assign(logic::kSetBonusCount, 0.0f);
    player_.refreshVecTotalHeroProperty(total);
}

// Expects the recorded bonus to be zero. Left-over sums would be counted into the new ones and
// added to the total a second time.
void Equip::addTaozhuangStatus() {
    std::vector<std::pair<int, int>> pieces;  // set id, worn pieces, in order of first appearance
    for (const logic::BagItemPtr& item : player_.getBag()->items(logic::kBagWornEquip)) {
        const int set = config::readInt(equipRow(item->id), cols::TblEquip::TaozhuangID, -1);
        if (set == -1) {
            continue;
        }
        auto found = std::find_if(pieces.begin(), pieces.end(), [set](const auto& p) { return p.first == set; });
        if (found == pieces.end()) {
            pieces.emplace_back(set, 1);
        } else {
            ++found->second;
        }
    }
    std::vector<float>& bonus = player_.setBonusProperty;
    bonus.resize(logic::kSetBonusCount, 0.0f);
    for (const auto& [set, count] : pieces) {
        const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblTaozhuang(), set);
        if (row == nullptr) {
            QEL_LOGE("equipment set %d has no table row", set);
            continue;
        }
        const std::vector<int> thresholds = logic::intList(config::readStr(row, cols::TblTaozhuang::EquipSum));
        const std::vector<std::string> effects =
            logic::splitText(config::readStr(row, cols::TblTaozhuang::EffectValue), "\n");
        // Thresholds and effect lines pair up by position, and each one reached counts. With
        // thresholds 2 and 4, three pieces give the first effect and four give both. Effects of
        // the same kind add up, also across different sets.
        for (std::size_t k = 0; k < thresholds.size() && k < effects.size(); ++k) {
            int kind = 0;
            float value = 0.0f;
            if (count < thresholds[k] || !logic::readIndexValuePair(effects[k], kind, value)) {
                continue;
            }
            // The kind comes from the table text and is used as an index below, so it is checked
            // here.
            if (kind < 0 || kind >= logic::kSetBonusCount) {
                QEL_LOGE("set %d names bonus kind %d; ignored", set, kind);
                continue;
            }
            bonus[static_cast<std::size_t>(kind)] += value;
        }
    }
    // Applied after all sets are summed, so each kind enters the total once, with the same amount
    // that a later clear takes off.
    std::vector<float> total = player_.totalProperty;
    for (int kind = 0; kind < logic::kSetBonusCount; ++kind) {
        const float value = bonus[static_cast<std::size_t>(kind)];
        if (value > 0.0f) {
            logic::addToProperty(total, logic::targetsOfSetBonusKind(kind), value);
        }
    }
    player_.refreshVecTotalHeroProperty(total);
}
