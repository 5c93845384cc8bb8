// The player's item lists: the common bag, worn equipment, the star-item bag, worn star items,
// the exchange, black-market and token-shop offers, the recast and compose slots and the unused
// costume list, each selected by `EBagType`. A list owns its items; a single-item removal hands
// the item back to the caller. Items travel to and from the server as item strings: nine fields
// joined by "|" (index, type, id, count, extra, level, then prefix ids, prefix values and price
// as brace lists, an empty list giving an empty field).
//
// The bag is also where rewards enter, by one of two rules, and each reports every changed slot
// once:
// - `grantRewards`, for what the player is about to buy or claim (nothing is committed anywhere
//   yet): every item must fit, or nothing is stored and the purchase is refused whole;
// - `grantWhatFits` (and `openBoxInfo` for reward strings), for rewards that the game server, the
//   login web service or a won level has already committed: the currencies are always granted,
//   the items go in, in order, while they fit, and what does not fit is returned and named to the
//   player ("Dialog52"), so nothing is lost that the bags could hold.
// Sums of currency amounts and stack counts never overflow: they stop at the int range (logged),
// and the part of a stack above it counts as not stored.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Config/ItemKinds.h"
#include "Config/TextIds.h"
#include "Engine/Ref.h"
#include "Net/MessagesFwd.h"
#include "Net/NetRecords.h"

namespace logic {

enum EBagType {
    kBagCommon = 0,
    kBagWornEquip = 1,
    kBagStar = 2,
    kBagWornStar = 3,
    kBagExchange = 4,
    kBagRecast = 5,
    kBagCompose = 6,
    kBagBlackMarket = 7,
    kBagTokenShop = 8,  // any value other than 0-7 selects the token shop
};

constexpr int kBagSlots = 150;
constexpr int kRecastSlots = 3;
constexpr int kComposeSlots = 5;
constexpr int kWornEquipSlots = 6;
constexpr int kWornStarSlots = 5;

using BagItemPtr = std::unique_ptr<obj_bag_item>;
using BagItemList = std::vector<BagItemPtr>;

// What a grant did: the currency amounts it carried (added to what the caller passed in), the
// changed slots of the two bags (one entry per slot, with the slot's final item string), deep
// copies of the equipment it created, and, reward by reward in the given order, what was granted
// and what did not fit (a reward split between the two appears in both with its parts).
struct BagGrant {
    int gold = 0;
    int gouyu = 0;
    int daibi = 0;
    std::vector<obj_bag_keyValue> commonChanges;
    std::vector<obj_bag_keyValue> starChanges;
    std::vector<BagItemPtr> newEquipment;
    std::vector<Reward> granted;
    std::vector<Reward> notStored;
};

// The message that names the rewards a committed grant could not store.
constexpr const char* kNotStoredTextId = textid::Dialog52;

// A bag change of one slot: {index, item string}, or {index, ""} when the slot was emptied.
obj_bag_keyValue slotChange(const obj_bag_item& item);

}  // namespace logic

class Bag : public engine::Ref {
public:
    Bag();

    // --- item strings ---
    static std::string changeBagItemToString(const obj_bag_item& item);
    // A new item parsed from an item string; null (logged) when the text has fewer than nine
    // fields, so a damaged entry from the server is skipped instead of stored half read.
    static logic::BagItemPtr readBagItem(const std::string& text);

    // --- the login answer ---
    // Its part: the common bag, the star-item bag, the exchange offers and the two worn lists are
    // emptied and refilled from their entries. An entry whose item string is damaged, whose
    // index is outside its list (or already taken), or past the 150 offers, is skipped (logged),
    // so a bad answer never leaves two items in one slot or an item where no slot exists.
    void fillLoginInfo(const ack_login_info& info);

    // --- creation and copying ---
    // A new item with index 0 and empty lists; equipment rolls its prefixes, a star item takes the
    // lowest free star-item-bag index (-1 when the star-item bag is full).
    logic::BagItemPtr createBagItem(int type, int id, int count, int level, int extra) const;
    // A deep copy.
    static logic::BagItemPtr createNewItem(const obj_bag_item& item);

    // --- lookups: the item whose own index is `index`, or null ---
    obj_bag_item* findByIndex(int bagType, int index) const;
    obj_bag_item* getCommonBagItemByIdx(int index) const { return findByIndex(logic::kBagCommon, index); }
    obj_bag_item* getEquipSlotItemByIdx(int slot) const { return findByIndex(logic::kBagWornEquip, slot); }
    obj_bag_item* getXingzhouBagItemByIdx(int index) const { return findByIndex(logic::kBagStar, index); }
    obj_bag_item* getXingzhouSlotItemByIdx(int slot) const { return findByIndex(logic::kBagWornStar, slot); }
    obj_bag_item* getJiaoyisuoItemByIdx(int index) const { return findByIndex(logic::kBagExchange, index); }
    obj_bag_item* getEquipChongzhuItemByIdx(int slot) const { return findByIndex(logic::kBagRecast, slot); }
    obj_bag_item* getXingzhouHechengItemByIdx(int slot) const { return findByIndex(logic::kBagCompose, slot); }
    obj_bag_item* getHeishiItemByIdx(int index) const { return findByIndex(logic::kBagBlackMarket, index); }
    obj_bag_item* getDaibiShopItemByIdx(int index) const { return findByIndex(logic::kBagTokenShop, index); }
    obj_bag_item* getSZBagItemByIdx(int index) const;
    // The first common-bag item of that type and id, or null.
    obj_bag_item* getCommonBagItemByTypeAndId(int type, int id) const;

    // --- capacity ---
    bool isCommonBagFull() const { return list(logic::kBagCommon).size() >= logic::kBagSlots; }
    bool isXingzhouBagFull() const { return list(logic::kBagStar).size() >= logic::kBagSlots; }
    bool isSZBagFull() const { return szBag_.size() >= logic::kBagSlots; }
    // For a plain item the index of its stack when one exists; otherwise the lowest free index
    // 0-149 of the common bag; -1 when all are used.
    int getCommonBagIdx(const obj_bag_item& item) const;
    int getXingzhouBagIdx() const { return lowestFreeIndex(list(logic::kBagStar)); }
    int getSZBagIdx() const { return lowestFreeIndex(szBag_); }
    // Free slots (of the 150) of the common bag and the star-item bag.
    int freeCommonSlots() const;
    int freeXingzhouSlots() const;

    // --- adding ---
    // Appends the item to the list of the bag type (no room or duplicate test).
    void addBagItem(int bagType, logic::BagItemPtr item);
    // Stores a copy of the item in the common bag: a plain item grows the stack of its id when
    // there is one, anything else takes the lowest free index. The index, or -1 when the bag is
    // full or the stack would pass the int range (nothing changes). The caller keeps its item.
    int saveNewBagItem_Common(const obj_bag_item& item);
    // Stores the item in the star-item bag at the lowest free index; that index, or -1 (nothing
    // changes) when the bag is full. A star item never enters with index -1.
    int saveNewBagItem_Xingzhou(const obj_bag_item& item);

    // --- spending ---
    // count -= n. When the count falls below 1 the item leaves the common bag and 0 is returned;
    // its record stays readable (the screens read a spent stack after spending it): the bag
    // keeps it, out of every list, until the bag itself goes. Otherwise the new count; -1 for a
    // null item. A negative n changes nothing.
    int reduceEquipMaterials(obj_bag_item* item, int n);
    // The material rule of the save requests: spends n of the material and gives its change
    // entry: {index, ""} when it is used up, {index, item string} when some remain, {-1, ""} for
    // no material.
    obj_bag_keyValue spendMaterial(obj_bag_item* material, int n);

    // --- removing: the item is handed back (null when not found) ---
    logic::BagItemPtr removeCommonBagItem(const obj_bag_item* item) { return take(list(logic::kBagCommon), item); }
    logic::BagItemPtr removeXingzhouBagItem(const obj_bag_item* item) { return take(list(logic::kBagStar), item); }
    logic::BagItemPtr removeSZBagItem(const obj_bag_item* item) { return take(szBag_, item); }
    logic::BagItemPtr removeByIndex(int bagType, int index);
    logic::BagItemPtr removeCommonBagItemByIdx(int index) { return removeByIndex(logic::kBagCommon, index); }
    logic::BagItemPtr removeEquipSlotItemByIdx(int slot) { return removeByIndex(logic::kBagWornEquip, slot); }
    logic::BagItemPtr removeXingzhouBagItemByIdx(int index) { return removeByIndex(logic::kBagStar, index); }
    logic::BagItemPtr removeXingzhouSlotItemByIdx(int slot) { return removeByIndex(logic::kBagWornStar, slot); }
    logic::BagItemPtr removeHeishiItemByIdx(int index) { return removeByIndex(logic::kBagBlackMarket, index); }
    logic::BagItemPtr removeDaibiShopItemByIdx(int index) { return removeByIndex(logic::kBagTokenShop, index); }
    logic::BagItemPtr removeSZBagItemByIdx(int index);
    // Empty a recast or compose slot and set its source mark to -1.
    logic::BagItemPtr removeEquipChongzhuItemByIdx(int slot);
    logic::BagItemPtr removeXingzhouHechengItemByIdx(int slot);

    // Frees every item of a list and empties it.
    void removeCommonBag() { list(logic::kBagCommon).clear(); }
    void removeEquipSlot() { list(logic::kBagWornEquip).clear(); }
    void removeXingzhouBag() { list(logic::kBagStar).clear(); }
    void removeXingzhouSlot() { list(logic::kBagWornStar).clear(); }
    void removeJiaoyisuo() { list(logic::kBagExchange).clear(); }
    void removeEquipChongzhu();
    void removeXingzhouHecheng();
    void removeHeishi() { list(logic::kBagBlackMarket).clear(); }
    void removeDaibiShop() { list(logic::kBagTokenShop).clear(); }
    void removeSZBag() { szBag_.clear(); }

    // --- sorting ---
    // Sorts the bag (stable), renumbers 0..n-1 and sends the whole bag (`req_ptbag_sort` /
    // `req_xzbag_sort`).
    void sortCommonBagList();
    void sortXingzhouBagList();
    // For the common bag (0) or the star-item bag (2): renumbers in list order and sends it.
    void refreshAllBagItem(int bagType);

    // --- grants ---
    // Both rules put equipment (rolling its prefixes, one piece a slot) and plain items (onto the
    // stack of their id when there is one) into the common bag and star items into the star-item
    // bag, and add gold, gouyu and daibi to the grant's amounts; counts of 0 or less, other types
    // and ids without a table row are skipped (logged).
    //
    // All or nothing: when the free slots of either bag do not hold every item, nothing is
    // stored, the grant is left as it was, the message box `refusalTextId` is shown (none for
    // null) and false is returned.
    bool grantRewards(const std::vector<logic::Reward>& rewards, logic::BagGrant& grant,
                      const char* refusalTextId = textid::Dialog38);
    // What fits, for committed rewards: never refuses; see the top of this file.
    void grantWhatFits(const std::vector<logic::Reward>& rewards, logic::BagGrant& grant);
    // `grantWhatFits` of reward strings "{type,id,count}" (for gold the amount is the second
    // value); only equipment, items, gold and star items are read, other types are ignored.
    void openBoxInfo(const std::vector<std::string>& rewards, logic::BagGrant& grant);
    // A reward string as a reward; false (logged) when it holds fewer than two numbers.
    static bool readReward(const std::string& text, logic::Reward& reward);
    // The rewards as the player reads them: "name xcount" joined by ", " (a currency by its name).
    static std::string describeRewards(const std::vector<logic::Reward>& rewards);

    const logic::BagItemList& items(int bagType) const { return list(bagType); }

    // Per recast slot (3) and compose slot (5): the bag index the placed item came from, -1 none.
    std::vector<int> recastSourceIndex;
    std::vector<int> composeSourceIndex;

private:
    logic::BagItemList& list(int bagType);
    const logic::BagItemList& list(int bagType) const;
    static int lowestFreeIndex(const logic::BagItemList& items);
    static logic::BagItemPtr take(logic::BagItemList& items, const obj_bag_item* item);
    static void clearMark(std::vector<int>& marks, int slot);
    // The rewards a grant can store (logged skips) and the currency sums, bounded to the int range.
    struct ValidRewards;
    ValidRewards validRewards(const std::vector<logic::Reward>& rewards) const;
    // Stores the items in order while they fit; the rest is appended to `grant.notStored`.
    void storeItems(const ValidRewards& valid, logic::BagGrant& grant);

    logic::BagItemList lists_[9];
    logic::BagItemList szBag_;
    logic::BagItemList spent_;  // used-up materials, in no list, kept readable
};
