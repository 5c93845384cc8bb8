// The callback record through which a message box reports the player's answer (`MBCLICK_TYPE`
// 0 yes or ok, 1 no). It holds either a plain function or a target object with a member
// callback, plus a user-data pointer, and is copied by value: the box keeps its own copy. The
// target is retained by every copy, so it stays alive until the box has answered and gone even
// when the screen that asked is closed meanwhile. A record with nothing set does nothing; with both
// a plain function and a target only the plain function is called.
#pragma once

#include <functional>

#include "Engine/Ref.h"

// The answer a message box hands to its callback.
enum MBCLICK_TYPE : int {
    MBCLICK_YES = 0,  // yes or ok
    MBCLICK_NO = 1,
};

class AlertHandler {
public:
    using Function = void (*)(MBCLICK_TYPE click, void* data);

    AlertHandler() = default;
    // A plain function (may be null).
    explicit AlertHandler(Function function, void* data = nullptr) : function_(function), data_(data) {}

    // A member callback of a reference-counted target (either may be null).
    template <class T>
    AlertHandler(T* target, void (T::*callback)(MBCLICK_TYPE, void*), void* data = nullptr)
        : target_(target), data_(data) {
        if (target != nullptr && callback != nullptr) {
            member_ = [callback](engine::Ref* object, MBCLICK_TYPE click, void* userData) {
                (static_cast<T*>(object)->*callback)(click, userData);
            };
        }
    }

    // Calls the plain function, else the target's callback, else nothing.
    void call(MBCLICK_TYPE click) const;

    bool isEmpty() const { return function_ == nullptr && !(target_ && member_); }
    engine::Ref* getTarget() const { return target_.get(); }
    void* getData() const { return data_; }

private:
    engine::RefPtr<engine::Ref> target_;
    std::function<void(engine::Ref*, MBCLICK_TYPE, void*)> member_;
    Function function_ = nullptr;
    void* data_ = nullptr;
};
