// The event dispatcher: touch listeners (one by one, with swallowing) and keyboard listeners.
// The host and the tests inject touches and keys through it; it decides who hears them.
//
// Order. Listeners are asked in one priority order:
//   1. fixed-priority listeners below zero, by ascending priority;
//   2. scene-graph listeners, topmost first: the reverse of the order the scene draws its nodes
//      (each node's children with z < 0, then the node, then its other children; siblings by z
//      then arrival). Several listeners on one node are asked in the order they were added;
//   3. fixed-priority listeners above zero, by ascending priority.
//   Equal fixed priorities keep their order of registration. Priority 0 is the scene graph's and
//   is refused for fixed listeners.
//
// Who hears. A listener must be registered, enabled and not paused; a scene-graph listener's node
// must also be running (part of the running scene). Visibility is not checked here: a hidden node's
// listener still hears touches. Whether a touch hits what is shown is the listener's own test (the
// UI widgets require their whole ancestry to be visible). Pausing a node pauses its own listeners,
// not its children's (as for its callbacks and actions).
//
// Touches. A began goes to the listeners in priority order; each whose `onTouchBegan` returns true
// claims the touch, and when that claimant swallows (read after its began returns) the began goes
// no further. Moved, ended and cancelled go to the claimants only, in the order they claimed, hit
// or not; a paused or disabled claimant misses them while it is so. A began for a touch id that is
// still down cancels the old touch first; moved or ended for an unknown id is logged and dropped.
//
// Keys. A press or a release goes to every keyboard listener in priority order.
//
// Changes during a dispatch. Each event is delivered over a snapshot of the listeners taken when
// it starts: a listener removed during the dispatch is not called afterwards, one added takes part
// from the next event. Removing a listener releases the dispatcher's reference (and its claims).
#pragma once

#include <cstddef>
#include <map>
#include <unordered_map>
#include <vector>

#include "Engine/Event.h"
#include "Engine/EventListener.h"
#include "Engine/Ref.h"
#include "Engine/Types.h"

namespace engine {

class Node;
class Touch;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // --- Registration -------------------------------------------------------------------------
    // Both retain the listener. A listener already registered, a null listener or node, and the
    // fixed priority 0 are refused with a logged error (false).
    bool addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    bool addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Unregisters and releases the listener; an unregistered one is ignored.
    void removeEventListener(EventListener* listener);
    void removeAllEventListeners();
    std::size_t getListenerCount() const { return listeners_.size(); }

    // Node-side hooks: a node's listeners go with it (cleanup) and pause with it. With `recursive`
    // the node's whole subtree is included.
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    // A disabled dispatcher drops every injected event.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // --- Injection (design-space points) --------------------------------------------------------
    // touchBegan returns whether any listener claimed the touch.
    bool touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    // Cancels at the touch's last location.
    void touchCancelled(int id);
    // Whether the touch id is down (began and neither ended nor cancelled).
    bool isTouchActive(int id) const { return touches_.count(id) != 0; }

    // Convenience gestures on a touch id that is not in use: a tap is a began and an ended at one
    // point; a drag is a began at `from`, `steps` moves evenly spaced up to `to` (at least one) and
    // an ended at `to`. Both return whether the began was claimed.
    bool tap(const Vec2& point);
    bool drag(const Vec2& from, const Vec2& to, int steps);

    void pressKey(EventKeyboard::KeyCode key);
    void releaseKey(EventKeyboard::KeyCode key);

private:
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<RefPtr<EventListenerTouchOneByOne>> claimants;
    };
    using Snapshot = std::vector<RefPtr<EventListener>>;

    void registerListener(EventListener* listener);
    void unregister(EventListener* listener);
    template <class Visit>
    void forTargets(Node* target, bool recursive, const Visit& visit);
    void setPausedForTarget(Node* target, bool recursive, bool paused);

    static bool isActive(const EventListener* listener);
    // The listeners of one kind that may hear an event now, in priority order.
    Snapshot ordered(EventListener::Kind kind) const;

    void deliverToClaimants(int id, const Vec2* location, EventTouch::Phase phase);
    void dispatchKey(EventKeyboard::KeyCode key, bool pressed);
    int unusedTouchId() const;

    bool enabled_ = true;
    unsigned long long nextRegistration_ = 0;
    // Every registered listener (one reference each), in order of registration.
    std::vector<EventListener*> listeners_;
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode_;
    std::map<int, ActiveTouch> touches_;
};

}  // namespace engine
