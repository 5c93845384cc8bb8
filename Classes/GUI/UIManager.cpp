/*
 * Keeps a vector of raw form pointers per window id, where the back is the newest. Ids are
 * range-checked before they index the array. The observer runs after the slot has changed, so a
 * lookup from inside it sees the new state.
 */
#include "GUI/UIManager.h"

#include <algorithm>

#include "Engine/Log.h"

void UIManager::createForm(int id, Form* form) {
    if (id == WINDOW_NONE || form == nullptr) {
        return;
    }
    if (!isValidWindowId(id)) {
        QEL_LOGE("UIManager: window id %d is outside 0..%d; the screen is not registered", id,
                 kWindowSlotCount - 1);
        return;
    }
    slots_[id].push_back(form);
    if (observer_) {
        observer_(id, form, true);
    }
}

Form* UIManager::findForm(int id) const {
    if (!isValidWindowId(id) || slots_[id].empty()) {
        return nullptr;
    }
    return slots_[id].back();
}

void UIManager::releaseForm(int id, Form* form) {
    if (!isValidWindowId(id)) {
        return;
    }
    std::vector<Form*>& slot = slots_[id];
    const auto found = std::find(slot.rbegin(), slot.rend(), form);
    if (found == slot.rend()) {
        return;
    }
    // `base()` points one past its element: for B in A, B, C it gives C, so stepping on first
    // yields B.
    slot.erase(std::next(found).base());
    if (observer_) {
        observer_(id, form, false);
    }
}

std::size_t UIManager::openCount(int id) const {
    return isValidWindowId(id) ? slots_[id].size() : 0;
}
