// The one flow by which equipment and star items move between their bag and their worn slots,
// and by which a worn or a bag item changes in place (strengthening, keeping re-rolled prefixes).
// Each kind names its two lists (the common bag and the worn equipment, the star-item bag and the
// worn star items) and says how its effects on the hero follow: the flow moves the items and
// builds the slot entries every such request carries, {slot, item string} or {-1, ""} where a
// side does not apply.
#pragma once

#include <functional>

#include "Net/NetRecords.h"

class Bag;

namespace logic {

// What a wear, a take-off or a change in place did to the two lists, as the requests send it.
struct SlotMove {
    int offSlot = -1;     // the worn slot an item left
    int onBagIndex = -1;  // the bag index an item left to be worn
    obj_bag_keyValue wornEntry{-1, ""};
    obj_bag_keyValue bagEntry{-1, ""};
};

class WornSlots {
public:
    using ItemStep = std::function<void(const obj_bag_item&)>;

    WornSlots(Bag& bag, int bagType, int wornType) : bag_(bag), bagType_(bagType), wornType_(wornType) {}

    // The worn item goes back to the bag (a copy, at the index the bag gives it) and leaves its
    // slot; `leaving` sees it first. False, and nothing changes, when the bag has no room.
    bool takeOff(const obj_bag_item& worn, SlotMove& move, const ItemStep& leaving) const;
    // The bag item leaves the bag and is worn in `slot`; the worn item.
    const obj_bag_item& wear(const obj_bag_item& item, int slot, SlotMove& move) const;
    // Changes the item where it is: a worn one has its effects taken off first (`off`) and put
    // on again after (`on`); the entry of its list carries the changed item.
    SlotMove changeInPlace(obj_bag_item& item, bool worn, const std::function<void()>& off,
                           const std::function<void(obj_bag_item&)>& change, const std::function<void()>& on) const;

private:
    Bag& bag_;
    int bagType_;
    int wornType_;
};

// The four slot fields of a wear or take-off request.
template <class Message>
void putSlotMove(Message& message, const SlotMove& move) {
    message.off_slot = move.offSlot;
    message.on_bag_index = move.onBagIndex;
    message.worn_entry = move.wornEntry;
    message.bag_entry = move.bagEntry;
}

// The two entries of a change in place.
template <class Message>
void putSlotEntries(Message& message, const SlotMove& move) {
    message.worn_entry = move.wornEntry;
    message.bag_entry = move.bagEntry;
}

}  // namespace logic
