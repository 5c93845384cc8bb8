// The player's item lists: the common bag, worn equipment, the star-item bag, worn star items,
// the exchange, black-market and token-shop offers, the recast and compose slots and the unused
// costume list, each selected by `EBagType`. A list owns its items; a single-item removal hands
// the item back to the caller. Items travel to and from the server as item strings: nine fields
// joined by "|" (index, type, id, count, extra, level, then prefix ids, prefix values and price
// as brace lists, an empty list giving an empty field).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/Ref.h"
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

enum EGameItemType { kItemEquip = 0, kItemPlain = 1, kItemGold = 2, kItemGouyu = 3, kItemStar = 4, kItemDaibi = 5 };

constexpr int kBagSlots = 150;

using BagItemPtr = std::unique_ptr<obj_bag_item>;
using BagItemList = std::vector<BagItemPtr>;

}  // namespace logic

class Bag : public engine::Ref {
public:
    Bag();

    // The item string of an item.
    static std::string changeBagItemToString(const obj_bag_item& item);
    // A new item parsed from an item string; null (logged) when the text has fewer than nine
    // fields, so a damaged entry from the server is skipped instead of stored half read.
    static logic::BagItemPtr readBagItem(const std::string& text);

    // Appends the item to the list of the bag type (no room or duplicate test).
    void addBagItem(int bagType, logic::BagItemPtr item);

    // Frees every item of a list and empties it.
    void removeCommonBag() { list(logic::kBagCommon).clear(); }
    void removeEquipSlot() { list(logic::kBagWornEquip).clear(); }
    void removeXingzhouBag() { list(logic::kBagStar).clear(); }
    void removeXingzhouSlot() { list(logic::kBagWornStar).clear(); }
    void removeJiaoyisuo() { list(logic::kBagExchange).clear(); }
    void removeHeishi() { list(logic::kBagBlackMarket).clear(); }
    void removeDaibiShop() { list(logic::kBagTokenShop).clear(); }
    void removeSZBag() { szBag_.clear(); }

    // The item of the list whose own index is `index`, or null.
    obj_bag_item* findByIndex(int bagType, int index) const;
    obj_bag_item* getCommonBagItemByIdx(int index) const { return findByIndex(logic::kBagCommon, index); }
    obj_bag_item* getEquipSlotItemByIdx(int slot) const { return findByIndex(logic::kBagWornEquip, slot); }
    obj_bag_item* getXingzhouBagItemByIdx(int index) const { return findByIndex(logic::kBagStar, index); }
    obj_bag_item* getXingzhouSlotItemByIdx(int slot) const { return findByIndex(logic::kBagWornStar, slot); }
    // The first common-bag item of that type and id, or null.
    obj_bag_item* getCommonBagItemByTypeAndId(int type, int id) const;

    bool isCommonBagFull() const { return list(logic::kBagCommon).size() >= logic::kBagSlots; }
    bool isXingzhouBagFull() const { return list(logic::kBagStar).size() >= logic::kBagSlots; }
    bool isSZBagFull() const { return szBag_.size() >= logic::kBagSlots; }

    const logic::BagItemList& items(int bagType) const { return list(bagType); }

    // Per recast slot (3) and compose slot (5): the bag index the placed item came from, -1 none.
    std::vector<int> recastSourceIndex;
    std::vector<int> composeSourceIndex;

private:
    logic::BagItemList& list(int bagType);
    const logic::BagItemList& list(int bagType) const;

    logic::BagItemList lists_[9];
    logic::BagItemList szBag_;
};
