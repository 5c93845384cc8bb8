/*
 * Moves an item between a bag list and a worn list of one Bag and records both sides in a SlotMove
 * for the caller's request. The item must already be in the list it is to leave.
 */
#include "Logic/WornSlots.h"

#include "Logic/Bag.h"

namespace logic {

bool WornSlots::takeOff(const obj_bag_item& worn, SlotMove& move, const ItemStep& leaving) const {
    const int index =
        bagType_ == kBagStar ? bag_.saveNewBagItem_Xingzhou(worn) : bag_.saveNewBagItem_Common(worn);
    if (index == -1) {
        return false;
    }
    if (leaving) {
        leaving(worn);
    }
    // Slot and entry are recorded before the removal below, after which `worn` may refer to an
    // item that is gone.
    move.offSlot = worn.index;
    move.bagEntry = slotChange(*bag_.findByIndex(bagType_, index));
    bag_.removeByIndex(wornType_, worn.index);
    return true;
}

const obj_bag_item& WornSlots::wear(const obj_bag_item& item, int slot, SlotMove& move) const {
    move.onBagIndex = item.index;
    BagItemPtr wearing = bag_.removeByIndex(bagType_, item.index);
    // Set before the entry is built, so that the entry names the worn slot and not the old bag
    // index.
    wearing->index = slot;
    move.wornEntry = slotChange(*wearing);
    const obj_bag_item& nowWorn = *wearing;
    bag_.addBagItem(wornType_, std::move(wearing));
    return nowWorn;
}

SlotMove WornSlots::changeInPlace(obj_bag_item& item, bool worn, const std::function<void()>& off,
                                  const std::function<void(obj_bag_item&)>& change,
                                  const std::function<void()>& on) const {
    SlotMove move;
    if (worn) {
        off();
    }
    change(item);
    if (worn) {
        on();
    }
    (worn ? move.wornEntry : move.bagEntry) = slotChange(item);
    return move;
}

}  // namespace logic
