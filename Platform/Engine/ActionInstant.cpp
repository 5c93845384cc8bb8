/*
 * Applies one change to the target node per call of update, whatever progress is passed in.
 * Nothing here remembers that the change was made, so a second update repeats it: a toggle flips
 * back and a function runs again. Without a target, update does nothing. The clones are built
 * through create from the stored settings and carry no target over.
 */
#include "Engine/ActionInstant.h"

#include "Engine/Log.h"
#include "Engine/Node.h"

namespace engine {

Place* Place::create(const Vec2& position) { return makeAutoreleased<Place>(position); }

bool Place::init(const Vec2& position) {
    position_ = position;
    return true;
}

Place* Place::clone() const { return create(position_); }

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

Show* Show::create() { return makeAutoreleased<Show>(); }
Show* Show::clone() const { return create(); }
// The reverse hides the node even if it was already visible before the Show ran; the earlier state
// is not recorded.
ActionInstant* Show::reverse() const { return Hide::create(); }

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return makeAutoreleased<Hide>(); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return makeAutoreleased<ToggleVisibility>(); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// A toggle undoes itself, so its reverse is another toggle.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }

void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

CallFunc* CallFunc::create(std::function<void()> function) {
    return makeAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
    // Calling an empty std::function throws, so it is refused here and update can call function_
    // unchecked.
    if (!function) {
        QEL_LOGE("CallFunc: no function given");
        return false;
    }
    function_ = std::move(function);
    return true;
}

// Copies the function with its captures; captured pointers and references still lead to the same
// objects.
CallFunc* CallFunc::clone() const { return create(function_); }

void CallFunc::update(float) {
    if (target_) function_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return makeAutoreleased<CallFuncN>(std::move(function));
}

bool CallFuncN::init(std::function<void(Node*)> function) {
    if (!function) {
        QEL_LOGE("CallFuncN: no function given");
        return false;
    }
    function_ = std::move(function);
    return true;
}

CallFuncN* CallFuncN::clone() const { return create(function_); }

void CallFuncN::update(float) {
    // The function may stop this action or remove the node, so no member is used after the call.
    if (target_) function_(target_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return makeAutoreleased<RemoveSelf>(cleanup); }

bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}

RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

void RemoveSelf::update(float) {
    // Kept as the last step, because removal with cleanup also stops this action.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace engine
