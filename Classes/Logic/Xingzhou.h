// The star-item service: star items (item type 4) live in their own 150-slot bag and five worn
// slots, each worn one adding one effect to the hero. The star-item screens call this module to
// wear, take off and strengthen star items, to ask where one may be worn or composed, and to
// report a compose. Like equipment, the model changes first and the changed items travel as item
// strings; only the strengthening answer corrects the gold, whose price goes through the one cost
// rule (ServiceCosts.h).
#pragma once

#include <vector>

#include "Logic/PlayerModule.h"
#include "Net/NetRecords.h"

namespace logic {
class WornSlots;
struct SlotMove;
// Tabs of the compose screen (`Player::starComposeMode`).
enum EHechengIndexType { kComposeTupo = 0, kComposeRonglian = 1, kComposeChongzhu = 2 };
}  // namespace logic

class Xingzhou : public PlayerModule {
public:
    using PlayerModule::PlayerModule;

    // Wears a star-item-bag item in the worn slot (refused, logged, when the slot is taken or out
    // of 0-4); `req_xz_clothing`.
    void reqXingzhouClothing(obj_bag_item* item, int slot);
    // The worn item goes to the lowest free star-item-bag index ("Dialog38" and nothing else when
    // that bag is full); `req_xz_clothing`.
    void reqXingzhouTakeoff(obj_bag_item* item);
    // Gold -= cost, level + 1 (a worn item's effects follow), n of the material spent;
    // `req_xz_strengthen`. Refused (logged) when the item has no next level.
    void reqXingzhouQianghua(obj_bag_item* item, obj_bag_item* material, int n, int cost, bool isWorn);
    // Sends `req_xz_compose` (the compose screen already moved the items).
    void reqXingzhouHecheng(const std::vector<obj_bag_keyValue>& consumed, const obj_bag_item* result);

    // May this star item go into a compose slot in the current tab? The first free slot; -1 all
    // taken; -2 a placed item differs in "LevelID" or "Quality"; -3 no breakthrough ("tupoId"
    // -1, tab 0); -4 no recast ("chongzhuPoolId" "NA", tab 2).
    int isCanHecheng(int id) const;
    // May this star item be worn? The first free worn slot; -1 all five taken; -2 a worn item
    // has the same effect type.
    int isExistSameXingzhou(int id) const;

    void clearXingzhouEffectValue();
    void addXingzhouEffectValue();

private:
    bool isWornItem(const obj_bag_item* item) const;
    void recomputeEffects();
    logic::WornSlots wornSlots() const;
    void send(const logic::SlotMove& move);
};
