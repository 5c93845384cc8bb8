// The equipment service: wearing and taking off, strengthening, re-rolling prefixes and keeping a
// re-roll, breaking down and recasting, plus the prefix roll of new equipment and the recast-slot
// rule. Every operation changes the player model first (gold taken off, items moved or changed,
// the hero's properties and set bonuses recomputed) and then sends one request carrying the
// changed bag slots as item strings; the answers only correct the gold. The property helpers keep
// the total vector current: what one of them adds for an item is exactly what it takes off again.
// A price goes through the one cost rule (ServiceCosts.h): when it is negative or not covered the
// operation is refused as a whole and nothing changes.
#pragma once

#include <utility>
#include <vector>

#include "Logic/PlayerModule.h"
#include "Net/NetRecords.h"

namespace logic {
class WornSlots;
}

class Equip : public PlayerModule {
public:
    using PlayerModule::PlayerModule;

    // Wears `item` (a common-bag item) in its "EquipType" slot; what that slot held goes back to
    // the common bag. With a full bag and something to give back: message "Dialog38", nothing
    // changes. Sends `req_equip_clothing`.
    void reqEquipClothing(obj_bag_item* worn, obj_bag_item* item);
    // The worn item goes back to the common bag ("Dialog38" and nothing else when it is full).
    void reqEquipTakeoff(obj_bag_item* item);
    // Gold -= cost, the item's level + 1 (a worn item's properties follow), n of the material
    // spent; `req_equip_strengthen`. Refused (logged) when the item has no next level.
    void reqEquipQianghua(obj_bag_item* item, obj_bag_item* material, int n, int cost, bool isWorn);
    // Gold -= cost, n of the material spent; `req_equip_xilian`.
    void reqEquipXilian(obj_bag_item* material, int n, int cost);
    // The item's prefixes become the re-rolled ones; `req_equip_xiliansave`.
    void reqEquipXilianSave(obj_bag_item* item, const std::vector<int>& ids, const std::vector<int>& values,
                            bool isWorn);
    // Sends `req_equip_resolve` (the breakdown screen already moved the items).
    void reqEquipFenjie(const std::vector<obj_bag_keyValue>& removed, const std::vector<obj_bag_keyValue>& obtained,
                        int gold);
    // Gold -= cost, n of the material spent; `req_equip_recast` with the consumed entries and the
    // result placed by the recast screen.
    void reqEquipChongzhu(const std::vector<obj_bag_keyValue>& consumed, obj_bag_item* material, int n,
                          const obj_bag_item* result, int cost);

    // May equipment of this id go into a recast slot? The first free slot, -1 when all three are
    // taken, -2 when a placed item differs in "LevelID" or "Quality".
    int isCanChongzhu(int equipId) const;
    // Rolls the prefixes of new equipment of this id into the two lists (appended).
    static void calcEquipPrefixAndEffect(int equipId, std::vector<int>& ids, std::vector<int>& values);

    // --- property helpers ---
    // Adds (or takes off) the value to the total property `pair.first`; the current blood follows
    // a maximum-blood change.
    void setEquipPropertyValue(const std::pair<int, float>& pair, bool add);
    // The item's rolled prefixes.
    void setEquipPrefixValue(const obj_bag_item& item, bool add);
    // The item's main property at its strengthening level, then its prefixes.
    void setEquipProperty(const obj_bag_item& item, bool add);
    void clearTaozhuangStatus();
    void addTaozhuangStatus();

private:
    bool isWornItem(const obj_bag_item* item) const;
    logic::WornSlots wornSlots() const;
    void recomputeSets();
};
