// Event listeners: what a node or a service registers with the dispatcher to hear touches and
// keys. A listener is a reference-counted object made with `create()` (autoreleased); the
// dispatcher retains it while it is registered and releases it when it is removed, so a caller
// that wants to remove it later keeps a pointer (and retains it if it must outlive the
// registration). A listener is registered at most once, either attached to a node (scene-graph
// priority: asked in the scene's draw order, topmost first) or with a fixed priority.
//
// Enabled is the owner's switch; paused is set by the dispatcher when the attached node pauses
// (and cleared when it resumes). Only enabled, unpaused listeners of running nodes hear events.
#pragma once

#include <functional>

#include "Engine/Event.h"
#include "Engine/Ref.h"

namespace engine {

class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Kind { TouchOneByOne, Keyboard };

    Kind getKind() const { return kind_; }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isPaused() const { return paused_; }
    bool isRegistered() const { return registered_; }

    // The node the listener is attached to, or null for a fixed-priority listener (or while
    // unregistered).
    Node* getAssociatedNode() const { return node_; }
    // The fixed priority; 0 for scene-graph listeners.
    int getFixedPriority() const { return fixedPriority_; }

protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

private:
    friend class EventDispatcher;

    const Kind kind_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned long long registrationOrder_ = 0;
};

// Touches one at a time. `onTouchBegan` decides whether the listener claims the touch (returns
// true); only claimants hear its moved, ended and cancelled events. A claimant that swallows stops
// the began from reaching the listeners after it. The swallow switch is read right after
// `onTouchBegan` returns, so a handler may set it there for the touch it is deciding on (and it
// stays set for later touches until changed). A listener without `onTouchBegan` never claims.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    template <class T, class... Args>
    friend T* makeAutoreleased(Args&&...);
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}

    bool swallowTouches_ = false;
};

// Key presses and releases. Every keyboard listener hears every key, in priority order; there is
// no swallowing.
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    bool init() { return true; }

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

private:
    template <class T, class... Args>
    friend T* makeAutoreleased(Args&&...);
    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
};

}  // namespace engine
