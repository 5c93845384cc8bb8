/*
 * Owns the player's items in one list per bag type and keeps each item's slot in its index field,
 * which is separate from its position in the list. Rewards are first validated, then stored either
 * all together or as far as they fit, and the touched slots are collected as index and text pairs
 * for the server. Spending, sorting and the login answer use the same item text. Lookups hand out
 * plain pointers while the lists keep ownership, so a pointer lasts only as long as its item.
 */
#include "Logic/Bag.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>

#include "Common/QelString.h"
#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Log.h"
#include "Logic/Currency.h"
#include "Logic/Equip.h"
#include "Logic/IndexedValues.h"
#include "Logic/LogicPorts.h"
#include "Logic/NumberLists.h"
#include "Net/Messages.h"

using logic::BagItemList;
using logic::BagItemPtr;

namespace logic {

// The text is a snapshot, so this has to be called after the last change to the item's index or
// count.
obj_bag_keyValue slotChange(const obj_bag_item& item) { return obj_bag_keyValue{item.index, Bag::changeBagItemToString(item)}; }

}  // namespace logic

namespace {

// The order keys of one item: higher first in every position.
struct SortKey {
    int type = 0;
    int quality = 0;
    int levelId = 0;
    int third = 0;  // strengthening level for equipment and star items, count for plain items
};

// Fields a kind does not use stay 0 and compare equal: plain items have no levelId, and kinds
// other than plain and equipment carry only their type.
SortKey commonKeyOf(const obj_bag_item& item) {
    const rapidjson::Value* const row = logic::itemRowOf(item.type, item.id);
    SortKey key;
    key.type = item.type;
    if (item.type == logic::kItemPlain) {
        key.quality = config::readInt(row, cols::TblItem::Quality);
        key.third = item.count;
    } else if (item.type == logic::kItemEquip) {
        key.quality = config::readInt(row, cols::TblEquip::Quality);
        key.levelId = config::readInt(row, cols::TblEquip::LevelID);
        key.third = item.level;
    }
    return key;
}

// The common-bag order: higher type first; among plain items higher quality, then larger count;
// among equipment higher quality, "LevelID", then strengthening level; other kinds keep their
// order.
bool commonBefore(const SortKey& a, const SortKey& b) {
    // The first key that differs decides. A plain item of quality 3 and count 5 goes before one of
    // quality 2 and count 99, since the count matters only at equal quality.
    if (a.type != b.type) {
        return a.type > b.type;
    }
    if (a.type != logic::kItemPlain && a.type != logic::kItemEquip) {
        return false;
    }
    if (a.quality != b.quality) {
        return a.quality > b.quality;
    }
    if (a.levelId != b.levelId) {
        return a.levelId > b.levelId;
    }
    return a.third > b.third;
}

// The row is looked up as a star item whatever the item's own type says, and key.type stays 0
// because starBefore does not read it.
SortKey starKeyOf(const obj_bag_item& item) {
    const rapidjson::Value* const row = logic::itemRowOf(logic::kItemStar, item.id);
    SortKey key;
    key.quality = config::readInt(row, cols::TblXingzhouItem::Quality);
    key.levelId = config::readInt(row, cols::TblXingzhouItem::LevelID);
    key.third = item.level;
    return key;
}

bool starBefore(const SortKey& a, const SortKey& b) {
    if (a.quality != b.quality) {
        return a.quality > b.quality;
    }
    if (a.levelId != b.levelId) {
        return a.levelId > b.levelId;
    }
    return a.third > b.third;
}

// Stable sort of a list by precomputed keys.
template <class KeyOf, class Before>
void sortList(BagItemList& items, KeyOf keyOf, Before before) {
    // Each key is computed once per item, so the design tables are not read again for every
    // comparison.
    std::vector<std::pair<SortKey, BagItemPtr>> keyed;
    keyed.reserve(items.size());
    for (BagItemPtr& item : items) {
        // std::move is only a cast here; the pointer is emptied inside emplace_back, after keyOf
        // has read the item. From then on the old list holds null pointers until it is cleared and
        // rebuilt.
        keyed.emplace_back(keyOf(*item), std::move(item));
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [before](const auto& a, const auto& b) { return before(a.first, b.first); });
    items.clear();
    for (auto& entry : keyed) {
        items.push_back(std::move(entry.second));
    }
}

// The index of an emptied slot as the server expects it: {index, ""}.
obj_bag_keyValue emptiedSlot(int index) { return obj_bag_keyValue{index, std::string()}; }

// Appends the index once, keeping the order of first appearance.
void noteSlot(std::vector<int>& slots, int index) {
    // A slot hit by several rewards is noted once and so yields one change entry.
    if (std::find(slots.begin(), slots.end(), index) == slots.end()) {
        slots.push_back(index);
    }
}

}  // namespace

// A mark of -1 means that the recast or compose slot has no source item.
Bag::Bag() : recastSourceIndex(logic::kRecastSlots, -1), composeSourceIndex(logic::kComposeSlots, -1) {}

// --- item strings ---

std::string Bag::changeBagItemToString(const obj_bag_item& item) {
    std::string text;
    // The order is index, type, id, count, extra, level, with extra before level. readBagItem
    // relies on the same order, so both must change together. An item with index 4, type 2, id 50,
    // count 7, extra 0 and level 3 starts as "4|2|50|7|0|3|".
    for (const int number : {item.index, item.type, item.id, item.count, item.extra, item.level}) {
        text += qel::QelString::int2String(number);
        text += '|';
    }
    text += qel::QelUtils::SplitIntToString(item.prefix_ids);
    text += '|';
    text += qel::QelUtils::SplitIntToString(item.prefix_values);
    text += '|';
    text += qel::QelUtils::SplitIntToString(item.extra_values);
    return text;
}

BagItemPtr Bag::readBagItem(const std::string& text) {
    const std::vector<std::string> fields = logic::splitText(text, "|");
    // Six numbers and three lists make nine fields. A shorter text gives null, which callers must
    // check; fields after the ninth are ignored.
    if (fields.size() < 9) {
        QEL_LOGE("bag item string with %zu fields is skipped", fields.size());
        return nullptr;
    }
    BagItemPtr item = std::make_unique<obj_bag_item>();
    // Pairs each of the first six text fields with its member, in the order the writer uses.
    int* const numbers[6] = {&item->index, &item->type, &item->id, &item->count, &item->extra, &item->level};
    for (int i = 0; i < 6; ++i) {
        *numbers[i] = qel::QelString::string2Int(fields[static_cast<std::size_t>(i)]);
    }
    item->prefix_ids = logic::intList(fields[6]);
    item->prefix_values = logic::intList(fields[7]);
    item->extra_values = logic::intList(fields[8]);
    return item;
}

// --- creation ---

BagItemPtr Bag::createBagItem(int type, int id, int count, int level, int extra) const {
    // The new item belongs to the caller and is in no bag yet. Index 0 is a placeholder, since the
    // saving methods write the real slot into their own copy.
    BagItemPtr item = std::make_unique<obj_bag_item>();
    item->index = 0;
    item->type = type;
    item->id = id;
    item->count = count;
    item->level = level;
    item->extra = extra;
    if (type == logic::kItemEquip) {
        // The prefix lists are worked out once per created piece; later copies carry them along,
        // so a piece's copies agree.
        Equip::calcEquipPrefixAndEffect(id, item->prefix_ids, item->prefix_values);
    } else if (type == logic::kItemStar) {
        item->index = getXingzhouBagIdx();
    }
    return item;
}

BagItemPtr Bag::createNewItem(const obj_bag_item& item) { return std::make_unique<obj_bag_item>(item); }

// --- lookups ---

obj_bag_item* Bag::findByIndex(int bagType, int index) const {
    // The index is a slot number, not a list position, so the list has to be searched. The
    // returned pointer is not owning, and null means that the slot is empty.
    for (const BagItemPtr& item : list(bagType)) {
        if (item->index == index) {
            return item.get();
        }
    }
    return nullptr;
}

obj_bag_item* Bag::getSZBagItemByIdx(int index) const {
    for (const BagItemPtr& item : szBag_) {
        if (item->index == index) {
            return item.get();
        }
    }
    return nullptr;
}

obj_bag_item* Bag::getCommonBagItemByTypeAndId(int type, int id) const {
    for (const BagItemPtr& item : list(logic::kBagCommon)) {
        if (item->type == type && item->id == id) {
            return item.get();
        }
    }
    return nullptr;
}

// --- capacity ---

int Bag::lowestFreeIndex(const BagItemList& items) {
    // Slots 0, 1 and 3 in use give 2. Indexes outside the bag are ignored instead of being written
    // past the end of the vector, and -1 means that no slot is free.
    std::vector<bool> used(logic::kBagSlots, false);
    for (const BagItemPtr& item : items) {
        if (item->index >= 0 && item->index < logic::kBagSlots) {
            used[static_cast<std::size_t>(item->index)] = true;
        }
    }
    for (int index = 0; index < logic::kBagSlots; ++index) {
        if (!used[static_cast<std::size_t>(index)]) {
            return index;
        }
    }
    return -1;
}

// Only answers where the item would go: a plain item joins its existing stack, anything else gets
// the lowest free slot. Nothing is reserved, so the answer holds until the bag changes.
int Bag::getCommonBagIdx(const obj_bag_item& item) const {
    if (item.type == logic::kItemPlain) {
        if (const obj_bag_item* const stack = getCommonBagItemByTypeAndId(item.type, item.id)) {
            return stack->index;
        }
    }
    return lowestFreeIndex(list(logic::kBagCommon));
}

int Bag::freeCommonSlots() const {
    // Counts list entries, not slot numbers; a list longer than the bag gives 0 rather than a
    // negative number.
    return std::max(0, logic::kBagSlots - static_cast<int>(list(logic::kBagCommon).size()));
}

int Bag::freeXingzhouSlots() const {
    return std::max(0, logic::kBagSlots - static_cast<int>(list(logic::kBagStar).size()));
}

// --- adding ---

void Bag::addBagItem(int bagType, BagItemPtr item) {
    if (item) {
        list(bagType).push_back(std::move(item));
    }
}

int Bag::saveNewBagItem_Common(const obj_bag_item& item) {
    if (item.type == logic::kItemPlain) {
        if (obj_bag_item* const stack = getCommonBagItemByTypeAndId(item.type, item.id)) {
            // The sum is made in long long, because an int sum would overflow before it could be
            // compared. A stack of 2147483000 plus 1000 is above 2147483647, so the stack stays as
            // it was and -1 is returned.
            if (static_cast<long long>(stack->count) + item.count > INT_MAX) {
                QEL_LOGE("stack of item %d: %d more would pass the int range; not stored", item.id, item.count);
                return -1;
            }
            stack->count += item.count;
            return stack->index;
        }
    }
    const int index = isCommonBagFull() ? -1 : lowestFreeIndex(list(logic::kBagCommon));
    if (index == -1) {
        return -1;
    }
    // The bag stores its own copy with the slot set. The caller's item keeps its old index, which
    // is why storeItems sets it again for new equipment.
    BagItemPtr copy = createNewItem(item);
    copy->index = index;
    list(logic::kBagCommon).push_back(std::move(copy));
    return index;
}

// Star items do not stack, so each call takes a slot of its own or returns -1.
int Bag::saveNewBagItem_Xingzhou(const obj_bag_item& item) {
    const int index = isXingzhouBagFull() ? -1 : getXingzhouBagIdx();
    if (index == -1) {
        return -1;
    }
    BagItemPtr copy = createNewItem(item);
    copy->index = index;
    list(logic::kBagStar).push_back(std::move(copy));
    return index;
}

// --- spending ---

int Bag::reduceEquipMaterials(obj_bag_item* item, int n) {
    if (item == nullptr) {
        return -1;
    }
    // Subtracting a negative number would add to the stack, so the count is left alone and
    // returned unchanged.
    if (n < 0) {
        QEL_LOGE("spending %d of item %d refused", n, item->id);
        return item->count;
    }
    // Anything below 1 counts as used up: spending 5 of 3 removes the item and returns 0, not -2.
    // Callers who need the full amount must check the count first.
    item->count -= n;
    if (item->count >= 1) {
        return item->count;
    }
    if (BagItemPtr gone = take(list(logic::kBagCommon), item)) {
        // The item leaves the bag but moves to spent_ instead of being destroyed, so a pointer the
        // caller still holds stays valid for as long as spent_ keeps it.
        spent_.push_back(std::move(gone));
    }
    return 0;
}

obj_bag_keyValue Bag::spendMaterial(obj_bag_item* material, int n) {
    if (material == nullptr) {
        return net::noBagSlot();
    }
    // The slot number is read before spending, as it is all that an emptied slot reports. With 5
    // in slot 8, spending 2 reports slot 8 with count 3, while spending 5 reports {8, ""}.
    const int index = material->index;
    if (reduceEquipMaterials(material, n) == 0) {
        return emptiedSlot(index);
    }
    return logic::slotChange(*material);
}

// --- removing ---

BagItemPtr Bag::take(BagItemList& items, const obj_bag_item* item) {
    for (auto it = items.begin(); it != items.end(); ++it) {
        // Compares addresses, not contents, so exactly the item given is taken even if another one
        // looks the same.
        if (it->get() == item) {
            // Ownership is moved out before the erase, which would otherwise destroy the item. The
            // loop returns at once because erase invalidates the iterator.
            BagItemPtr out = std::move(*it);
            items.erase(it);
            return out;
        }
    }
    return nullptr;
}

BagItemPtr Bag::removeByIndex(int bagType, int index) {
    // With no item at the index the lookup gives null, take finds no match and the result is null.
    return take(list(bagType), findByIndex(bagType, index));
}

BagItemPtr Bag::removeSZBagItemByIdx(int index) { return take(szBag_, getSZBagItemByIdx(index)); }

void Bag::clearMark(std::vector<int>& marks, int slot) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < marks.size()) {
        marks[static_cast<std::size_t>(slot)] = -1;
    }
}

BagItemPtr Bag::removeEquipChongzhuItemByIdx(int slot) {
    BagItemPtr item = removeByIndex(logic::kBagRecast, slot);
    // The source mark is cleared only when an item really left the slot, so a call on an empty
    // slot changes nothing.
    if (item) {
        clearMark(recastSourceIndex, slot);
    }
    return item;
}

BagItemPtr Bag::removeXingzhouHechengItemByIdx(int slot) {
    BagItemPtr item = removeByIndex(logic::kBagCompose, slot);
    if (item) {
        clearMark(composeSourceIndex, slot);
    }
    return item;
}

void Bag::removeEquipChongzhu() {
    list(logic::kBagRecast).clear();
    // Assign restores the length as well as the values, so every recast slot has its mark again.
    recastSourceIndex.assign(logic::kRecastSlots, -1);
}

void Bag::removeXingzhouHecheng() {
    list(logic::kBagCompose).clear();
    composeSourceIndex.assign(logic::kComposeSlots, -1);
}

// --- sorting ---

void Bag::sortCommonBagList() {
    // Sorting changes only the list order; the slot numbers follow in refreshAllBagItem, which
    // also tells the server. Without that second step lookups by index would still see the old
    // layout.
    sortList(list(logic::kBagCommon), commonKeyOf, commonBefore);
    refreshAllBagItem(logic::kBagCommon);
}

void Bag::sortXingzhouBagList() {
    sortList(list(logic::kBagStar), starKeyOf, starBefore);
    refreshAllBagItem(logic::kBagStar);
}

void Bag::refreshAllBagItem(int bagType) {
    // Only these two bags have a sort request; for other types nothing is renumbered or sent.
    if (bagType != logic::kBagCommon && bagType != logic::kBagStar) {
        return;
    }
    std::vector<obj_bag_keyValue> entries;
    int index = 0;
    for (const BagItemPtr& item : list(bagType)) {
        // Slots are numbered 0, 1, 2 and so on in list order, which closes gaps: items from slots
        // 5, 2 and 9 end up in 0, 1 and 2. The index is set before slotChange, since the text
        // contains it. Slot numbers remembered from before the call no longer fit.
        item->index = index++;
        entries.push_back(logic::slotChange(*item));
    }
    if (bagType == logic::kBagCommon) {
        req_ptbag_sort message;
        message.entries = std::move(entries);
        logic::net_calls::send(message, false);
    } else {
        req_xzbag_sort message;
        message.entries = std::move(entries);
        logic::net_calls::send(message, false);
    }
}

// --- grants ---

namespace {

// A sum of amounts within the int range: past it, the bound (logged).
int boundedToInt(long long value, const char* what) {
    const int kept = logic::clampToInt(value);
    if (kept != value) {
        QEL_LOGE("%s of %lld passes the int range; %d is kept", what, value, kept);
    }
    return kept;
}

// The default also serves currency types; where no name is found, describeRewards falls back to
// "#" and the id.
Column<ColumnKind::T> nameColumnOf(int type) {
    switch (type) {
        case logic::kItemEquip: return cols::TblEquip::EquipName;
        case logic::kItemStar: return cols::TblXingzhouItem::MaterialName;
        default: return cols::TblItem::MaterialName;
    }
}

}  // namespace

// Currency is held twice on purpose of the callers' needs: as entries for the list of granted
// rewards, and as long long sums that many int amounts cannot overflow.
struct Bag::ValidRewards {
    std::vector<logic::Reward> rewards;  // currencies and items, in the given order
    long long gold = 0;
    long long gouyu = 0;
    long long daibi = 0;
};

bool Bag::readReward(const std::string& text, logic::Reward& reward) {
    const std::vector<int> values = logic::intList(text);
    if (values.size() < 2) {
        QEL_LOGE("reward \"%s\" has fewer than two numbers", text.c_str());
        return false;
    }
    reward.type = values[0];
    reward.id = values[1];
    // A missing count becomes 0, which validRewards later drops. Gold is the exception: with
    // gold's type followed by 500, the amount is 500 and a third value is not used.
    reward.count = values.size() > 2 ? values[2] : 0;
    if (reward.type == logic::kItemGold) {
        reward.count = values[1];  // the amount of gold is the second value
    }
    return true;
}

std::string Bag::describeRewards(const std::vector<logic::Reward>& rewards) {
    std::vector<std::string> parts;
    for (const logic::Reward& reward : rewards) {
        std::string name = config::readStr(logic::itemRowOf(reward.type, reward.id), nameColumnOf(reward.type));
        if (name.empty()) {
            name = "#" + qel::QelString::int2String(reward.id);
        }
        parts.push_back(name + " x" + qel::QelString::int2String(reward.count));
    }
    return logic::joinText(parts, ", ");
}

// A bad entry is left out and the rest go on, so one wrong reward does not block a whole grant.
// Currencies need no table row; items must have one.
Bag::ValidRewards Bag::validRewards(const std::vector<logic::Reward>& rewards) const {
    ValidRewards valid;
    for (const logic::Reward& reward : rewards) {
        if (reward.count <= 0) {
            QEL_LOGE("reward of type %d id %d with count %d skipped", reward.type, reward.id, reward.count);
            continue;
        }
        logic::Currency currency = logic::Currency::Gold;
        // A match also writes which currency it is, and the reference then picks the sum to add
        // to.
        if (logic::currencyOfItemType(reward.type, currency)) {
            long long& sum = currency == logic::Currency::Gold    ? valid.gold
                             : currency == logic::Currency::Gouyu ? valid.gouyu
                                                                  : valid.daibi;
            sum += reward.count;
        } else if (reward.type != logic::kItemEquip && reward.type != logic::kItemPlain &&
                   reward.type != logic::kItemStar) {
            QEL_LOGE("reward of unknown type %d skipped", reward.type);
            continue;
        } else if (logic::itemRowOf(reward.type, reward.id) == nullptr) {
            QEL_LOGE("reward of type %d names id %d, which no table holds; skipped", reward.type, reward.id);
            continue;
        }
        valid.rewards.push_back(reward);
    }
    return valid;
}

// Goes through the rewards in order and splits each into a stored part and a rest, which land in
// granted and notStored. Everything is appended to the grant, so one grant can collect several
// calls.
void Bag::storeItems(const ValidRewards& valid, logic::BagGrant& grant) {
    std::vector<int> commonSlots;
    std::vector<int> starSlots;
    for (const logic::Reward& reward : valid.rewards) {
        int stored = 0;
        if (logic::isCurrencyItemType(reward.type)) {
            // Currency takes no slot and always counts as stored; its sums are added to the grant
            // at the end.
            stored = reward.count;
        } else if (reward.type == logic::kItemPlain) {
            if (obj_bag_item* const stack = getCommonBagItemByTypeAndId(reward.type, reward.id)) {
                // A stack holds at most the int range; the part above it does not fit.
                const long long room = std::max(0LL, static_cast<long long>(INT_MAX) - stack->count);
                // A stack of 2147483640 has room for 7, so a reward of 20 stores 7 and leaves 13
                // for notStored.
                stored = static_cast<int>(std::min<long long>(reward.count, room));
                stack->count += stored;
                if (stored > 0) {
                    noteSlot(commonSlots, stack->index);
                }
            } else {
                // With no stack yet, the whole count goes into one new slot or, in a full bag,
                // none of it is stored.
                const BagItemPtr item = createBagItem(reward.type, reward.id, reward.count, 0, 0);
                const int index = saveNewBagItem_Common(*item);
                if (index >= 0) {
                    stored = reward.count;
                    noteSlot(commonSlots, index);
                }
            }
        } else {
            // Equipment and star items take one slot a piece; the first piece that finds no slot
            // ends the reward (so a huge count costs no more than the free slots).
            for (; stored < reward.count; ++stored) {
                BagItemPtr item = createBagItem(reward.type, reward.id, 1, 0, 0);
                if (reward.type == logic::kItemEquip) {
                    const int index = saveNewBagItem_Common(*item);
                    if (index < 0) {
                        break;
                    }
                    // This piece is separate from the copy the bag just stored; with the slot set,
                    // both describe the same equipment. Later changes to one do not reach the
                    // other.
                    item->index = index;
                    noteSlot(commonSlots, index);
                    grant.newEquipment.push_back(std::move(item));
                } else {
                    const int index = saveNewBagItem_Xingzhou(*item);
                    if (index < 0) {
                        break;
                    }
                    noteSlot(starSlots, index);
                }
            }
        }
        if (stored > 0) {
            grant.granted.push_back({reward.type, reward.id, stored});
        }
        if (stored < reward.count) {
            grant.notStored.push_back({reward.type, reward.id, reward.count - stored});
        }
    }
    // Changes are written after all rewards are in, so each slot is reported once in its final
    // state. A stack of 10 that gets 5 and then 7 gives one entry with count 22.
    for (const int index : commonSlots) {
        if (const obj_bag_item* const item = getCommonBagItemByIdx(index)) {
            grant.commonChanges.push_back(logic::slotChange(*item));
        }
    }
    for (const int index : starSlots) {
        if (const obj_bag_item* const item = getXingzhouBagItemByIdx(index)) {
            grant.starChanges.push_back(logic::slotChange(*item));
        }
    }
    // Adds to what the grant already holds, in long long, and only then limits the result to the
    // int range.
    grant.gold = boundedToInt(grant.gold + valid.gold, "granted gold");
    grant.gouyu = boundedToInt(grant.gouyu + valid.gouyu, "granted gouyu");
    grant.daibi = boundedToInt(grant.daibi + valid.daibi, "granted daibi");
}

// Grants everything or nothing: the space is worked out first, and a refusal leaves the bags and
// the grant untouched. Invalid entries do not cause a refusal, because they are dropped before the
// count. The slot rules here must match those in storeItems, or a grant that passes could still be
// stored in part.
bool Bag::grantRewards(const std::vector<logic::Reward>& rewards, logic::BagGrant& grant, const char* refusalTextId) {
    const ValidRewards valid = validRewards(rewards);
    std::map<int, long long> plainAdded;  // per plain id, the count the grant adds
    long long commonNeeded = 0;
    long long starNeeded = 0;
    for (const logic::Reward& reward : valid.rewards) {
        if (reward.type == logic::kItemPlain) {
            // Summed per id, because two rewards of the same plain item share one stack and need
            // one slot at most.
            plainAdded[reward.id] += reward.count;
        } else if (reward.type == logic::kItemEquip) {
            commonNeeded += reward.count;  // equipment does not stack: one piece per slot
        } else if (reward.type == logic::kItemStar) {
            starNeeded += reward.count;
        }
    }
    bool stacksFit = true;
    for (const auto& [id, added] : plainAdded) {
        const obj_bag_item* const stack = getCommonBagItemByTypeAndId(logic::kItemPlain, id);
        // Only a plain item without a stack needs a new slot. With 3 slots free, two pieces of
        // equipment and two new plain items need 4 and are refused; if one of the plain items
        // already has a stack, 3 are enough.
        commonNeeded += stack == nullptr ? 1 : 0;
        stacksFit = stacksFit && (stack == nullptr ? 0 : stack->count) + added <= INT_MAX;
    }
    if (!stacksFit || commonNeeded > freeCommonSlots() || starNeeded > freeXingzhouSlots()) {
        QEL_LOGW("grant needs %lld common and %lld star slots; %d and %d are free; refused", commonNeeded, starNeeded,
                 freeCommonSlots(), freeXingzhouSlots());
        // A null text id refuses silently and leaves the message to the caller.
        if (refusalTextId != nullptr) {
            logic::screen_calls::showMessageBox(refusalTextId);
        }
        return false;
    }
    storeItems(valid, grant);
    return true;
}

void Bag::grantWhatFits(const std::vector<logic::Reward>& rewards, logic::BagGrant& grant) {
    // The grant may already list losses from an earlier call, so the old size is kept and only the
    // entries added here are named to the player.
    const std::size_t before = grant.notStored.size();
    storeItems(validRewards(rewards), grant);
    if (grant.notStored.size() == before) {
        return;
    }
    const std::vector<logic::Reward> lost(grant.notStored.begin() + static_cast<std::ptrdiff_t>(before),
                                          grant.notStored.end());
    const std::string names = describeRewards(lost);
    QEL_LOGW("the bags are full: %s not stored", names.c_str());
    logic::screen_calls::showMessageBoxWith(logic::kNotStoredTextId, names);
}

void Bag::openBoxInfo(const std::vector<std::string>& rewards, logic::BagGrant& grant) {
    std::vector<logic::Reward> parsed;
    // An unreadable text or an unlisted type skips that reward alone; the others are still
    // granted.
    for (const std::string& text : rewards) {
        logic::Reward reward;
        if (!readReward(text, reward)) {
            continue;
        }
        // Gold is the only currency accepted from a chest, a narrower choice than in validRewards.
        const bool known = reward.type == logic::kItemEquip || reward.type == logic::kItemPlain ||
                           reward.type == logic::kItemGold || reward.type == logic::kItemStar;
        if (!known) {
            QEL_LOGW("chest reward of type %d ignored", reward.type);
            continue;
        }
        parsed.push_back(reward);
    }
    grantWhatFits(parsed, grant);
}

// --- lists ---

BagItemList& Bag::list(int bagType) {
    // A type below 0 or past the last list ends up at kBagTokenShop, so the access stays inside
    // the array. The const version must map types in the same way.
    return lists_[bagType >= 0 && bagType < logic::kBagTokenShop ? bagType : logic::kBagTokenShop];
}

const BagItemList& Bag::list(int bagType) const {
    return lists_[bagType >= 0 && bagType < logic::kBagTokenShop ? bagType : logic::kBagTokenShop];
}

// --- the login answer ---

namespace {

struct BagFill {
    // Points into the login answer without owning it, so a BagFill must not outlive that answer.
    const std::vector<obj_bag_keyValue>* entries;
    int bagType;
    int slots;  // valid item indexes are 0 .. slots - 1; 0 means any index (offer lists)
    const char* name;
};

// Exchange offers carry their own numbering; still no more entries than a bag holds.
constexpr std::size_t kMaxOffers = logic::kBagSlots;

}  // namespace

void Bag::fillLoginInfo(const ack_login_info& info) {
    const BagFill fills[] = {
        {&info.common_bag, logic::kBagCommon, logic::kBagSlots, "common bag"},
        {&info.star_bag, logic::kBagStar, logic::kBagSlots, "star-item bag"},
        {&info.exchange_offers, logic::kBagExchange, 0, "exchange offer"},
        {&info.worn_equipment, logic::kBagWornEquip, logic::kWornEquipSlots, "worn equipment"},
        {&info.worn_star_items, logic::kBagWornStar, logic::kWornStarSlots, "worn star item"},
    };
    for (const BagFill& fill : fills) {
        // Each list is replaced, not merged: a repeated login answer does not double the items,
        // and an empty list empties the bag. Item pointers taken from these lists earlier become
        // invalid.
        list(fill.bagType).clear();
        // Slots seen so far, kept per list, since the same index in two different bags is no
        // conflict.
        std::set<int> taken;
        std::size_t stored = 0;
        for (const obj_bag_keyValue& entry : *fill.entries) {
            logic::BagItemPtr item = readBagItem(entry.value);
            if (!item) {
                continue;
            }
            if (fill.slots > 0 && (item->index < 0 || item->index >= fill.slots)) {
                QEL_LOGE("login answer: %s item at index %d is outside the list; skipped", fill.name, item->index);
                continue;
            }
            // Offers have no index range to limit them, so their number is capped instead. Only
            // stored entries count towards the cap, and reaching it ends this list but not the
            // following ones.
            if (fill.slots == 0 && stored >= kMaxOffers) {
                QEL_LOGE("login answer: more than %zu %s entries; the rest skipped", kMaxOffers, fill.name);
                break;
            }
            // Lookups return the first item with an index, so a second one could not be reached.
            // For two entries at index 3 the first is kept.
            if (!taken.insert(item->index).second) {
                QEL_LOGE("login answer: %s index %d appears twice; the second skipped", fill.name, item->index);
                continue;
            }
            addBagItem(fill.bagType, std::move(item));
            ++stored;
        }
    }
}
