/*
 * Routes touches and keys to registered listeners. listeners_ holds the registrations in order,
 * with one reference for each; byNode_ finds those attached to a node, and touches_ remembers
 * which listeners claimed each touch that is down. A dispatch takes a snapshot in priority order,
 * then checks each listener again just before calling it, because a handler may remove or pause
 * others. A touch is offered around only when it begins; later phases go to its claimants alone.
 * Removals pass through unregister, which keeps the three containers in step.
 */
#include "Engine/EventDispatcher.h"

#include <algorithm>
#include <limits>

#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Touch.h"

namespace engine {

namespace {

// Marks a node that still waits for its number.
constexpr std::size_t kUnranked = std::numeric_limits<std::size_t>::max();

// Numbers the nodes of a tree in the order it draws them (children with z < 0, the node, the
// other children) and records the numbers of the nodes asked for; stops once all are found.
class DrawOrderRanker {
public:
    // The values in ranks must all start as kUnranked, because remaining_ counts every entry as
    // still to be found.
    explicit DrawOrderRanker(std::unordered_map<const Node*, std::size_t>& ranks)
        : ranks_(ranks), remaining_(ranks.size()) {}

    void visit(const Node* node) {
        if (remaining_ == 0) return;
        const std::vector<Node*>& children = node->getChildren();
        // Relies on the children being kept in ascending z order: the first one with z >= 0 ends
        // the part drawn before the node. For a node P with children A (z -1) and B (z 0), A gets
        // 0, P gets 1 and B gets 2.
        std::size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visit(children[i]);
        stamp(node);
        for (; i < children.size(); ++i) visit(children[i]);
    }

private:
    void stamp(const Node* node) {
        const auto found = ranks_.find(node);
        if (found != ranks_.end() && found->second == kUnranked) {
            found->second = next_;
            --remaining_;
        }
        // Nodes nobody asked for use up a number too; only the relative order matters.
        ++next_;
    }

    std::unordered_map<const Node*, std::size_t>& ranks_;
    std::size_t remaining_;
    std::size_t next_ = 0;
};

// The node must not be null. One without a parent is its own root.
const Node* rootOf(const Node* node) {
    while (node->getParent() != nullptr) node = node->getParent();
    return node;
}

const char* phaseName(EventTouch::Phase phase) {
    switch (phase) {
        case EventTouch::Phase::Began: return "began";
        case EventTouch::Phase::Moved: return "moved";
        case EventTouch::Phase::Ended: return "ended";
        case EventTouch::Phase::Cancelled: return "cancelled";
    }
    return "?";
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Gives up the claimants' references first, so unregister has no claims left to search.
    touches_.clear();
    removeAllEventListeners();
}

// --- Registration ---------------------------------------------------------------------------------

bool EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (listener == nullptr || node == nullptr) {
        QEL_LOGE("EventDispatcher: scene-graph listener needs a listener and a node");
        return false;
    }
    // Node, priority and flags are stored in the listener itself, so it can hold only one
    // registration at a time; a second would overwrite the first.
    if (listener->registered_) {
        QEL_LOGE("EventDispatcher: listener is already registered");
        return false;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    registerListener(listener);
    byNode_[node].push_back(listener);
    return true;
}

bool EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (listener == nullptr) {
        QEL_LOGE("EventDispatcher: fixed-priority listener is null");
        return false;
    }
    if (fixedPriority == 0) {
        QEL_LOGE("EventDispatcher: fixed priority 0 belongs to the scene graph");
        return false;
    }
    if (listener->registered_) {
        QEL_LOGE("EventDispatcher: listener is already registered");
        return false;
    }
    // The null node is what marks a fixed-priority listener in ordered and isActive.
    listener->node_ = nullptr;
    listener->fixedPriority_ = fixedPriority;
    registerListener(listener);
    return true;
}

void EventDispatcher::registerListener(EventListener* listener) {
    listener->registered_ = true;
    // A pause reaches only the listeners present when it is called; one added to the node
    // afterwards starts unpaused.
    listener->paused_ = false;
    listener->registrationOrder_ = nextRegistration_++;
    // This reference belongs to the registration; unregister gives it back.
    listener->retain();
    listeners_.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr || !listener->registered_) return;
    // Only this dispatcher's own listeners: another dispatcher (an old director's) keeps its own.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) return;
    unregister(listener);
}

// Removal loops re-read the live lists: releasing a listener may destroy what its callbacks held
// (a node, say), and that may remove other listeners on the way.
void EventDispatcher::removeAllEventListeners() {
    while (!listeners_.empty()) unregister(listeners_.back());
}

// The listener must be in listeners_, since the result of the search is erased unchecked. Callers
// take it from the live containers or look it up first.
void EventDispatcher::unregister(EventListener* listener) {
    // Cleared first, so that a dispatch with this listener in its snapshot skips it from now on.
    listener->registered_ = false;
    listeners_.erase(std::find(listeners_.begin(), listeners_.end(), listener));
    if (listener->node_ != nullptr) {
        const auto entry = byNode_.find(listener->node_);
        if (entry != byNode_.end()) {
            std::vector<EventListener*>& own = entry->second;
            own.erase(std::remove(own.begin(), own.end(), listener), own.end());
            // removeEventListenersForTarget loops until the node has no entry and takes the back
            // of its list, so an empty list must not stay behind.
            if (own.empty()) byNode_.erase(entry);
        }
        listener->node_ = nullptr;
    }
    // Withdraws the claims on touches still down. The registration's reference is still held here,
    // so dropping a claim cannot destroy the listener in the middle of the loop.
    for (auto& [id, active] : touches_) {
        auto& claimants = active.claimants;
        claimants.erase(std::remove_if(claimants.begin(), claimants.end(),
                                       [listener](const RefPtr<EventListenerTouchOneByOne>& claimant) {
                                           return claimant.get() == listener;
                                       }),
                        claimants.end());
    }
    // Comes last because it may destroy the listener, and the destructors of what its callbacks
    // captured may call the dispatcher again; by now no container refers to it.
    listener->release();
}

// --- Node hooks -----------------------------------------------------------------------------------

template <class Visit>
void EventDispatcher::forTargets(Node* target, bool recursive, const Visit& visit) {
    // Visits a node before its children, depth first; a null target is ignored.
    if (target == nullptr) return;
    visit(target);
    if (!recursive) return;
    for (Node* child : target->getChildren()) forTargets(child, true, visit);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    forTargets(target, recursive, [this](Node* node) {
        // The entry is looked up again in each round, because unregister erases it with the last
        // listener and a release may remove others as well.
        for (auto entry = byNode_.find(node); entry != byNode_.end(); entry = byNode_.find(node)) {
            unregister(entry->second.back());
        }
    });
}

void EventDispatcher::setPausedForTarget(Node* target, bool recursive, bool paused) {
    forTargets(target, recursive, [this, paused](Node* node) {
        const auto entry = byNode_.find(node);
        if (entry == byNode_.end()) return;
        // A flag, not a count: one resume undoes several pauses.
        for (EventListener* listener : entry->second) listener->paused_ = paused;
    });
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, recursive, false);
}

// --- Priority order -------------------------------------------------------------------------------

bool EventDispatcher::isActive(const EventListener* listener) {
    if (!listener->registered_ || !listener->enabled_ || listener->paused_) return false;
    // A listener whose node is not running stays registered but receives nothing.
    return listener->node_ == nullptr || listener->node_->isRunning();
}

EventDispatcher::Snapshot EventDispatcher::ordered(EventListener::Kind kind) const {
    // The result has three parts: negative priorities ascending, scene-graph listeners from the
    // topmost node down, then positive priorities ascending. Fixed priorities 5, -1 and -3 thus
    // come out as -3, -1, the scene graph, 5.
    std::vector<EventListener*> before;
    std::vector<EventListener*> sceneGraph;
    std::vector<EventListener*> after;
    for (EventListener* listener : listeners_) {
        if (listener->kind_ != kind || !isActive(listener)) continue;
        if (listener->node_ != nullptr) {
            sceneGraph.push_back(listener);
        } else {
            (listener->fixedPriority_ < 0 ? before : after).push_back(listener);
        }
    }
    // listeners_ is in order of registration, so stable sorts keep it among equals.
    const auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->fixedPriority_ < b->fixedPriority_;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    if (!sceneGraph.empty()) {
        std::unordered_map<const Node*, std::size_t> ranks;
        std::vector<const Node*> roots;
        for (const EventListener* listener : sceneGraph) {
            // Several listeners on one node share a rank; for the second, emplace inserts nothing
            // and the root is already known.
            if (!ranks.emplace(listener->node_, kUnranked).second) continue;
            const Node* root = rootOf(listener->node_);
            // Listeners may sit in separate trees. Each root is walked once, in the order first
            // met, and the numbering runs on, so nodes of a later tree count as drawn later.
            if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
        }
        DrawOrderRanker ranker(ranks);
        for (const Node* root : roots) ranker.visit(root);
        // Drawn last is topmost, so it is asked first.
        std::stable_sort(sceneGraph.begin(), sceneGraph.end(),
                         [&ranks](const EventListener* a, const EventListener* b) {
                             return ranks.at(a->node_) > ranks.at(b->node_);
                         });
    }

    // The RefPtrs keep the listeners alive until the dispatch is over, even if a handler
    // unregisters one.
    Snapshot result;
    result.reserve(before.size() + sceneGraph.size() + after.size());
    for (const auto* group : {&before, &sceneGraph, &after}) {
        for (EventListener* listener : *group) result.emplace_back(listener);
    }
    return result;
}

// --- Touches --------------------------------------------------------------------------------------

bool EventDispatcher::touchBegan(int id, const Vec2& location) {
    if (!enabled_) return false;
    if (touches_.count(id) != 0) {
        QEL_LOGW("EventDispatcher: touch %d began while still down; the old touch is cancelled", id);
        touchCancelled(id);
    }
    Touch* const created = new Touch(id, location);
    const RefPtr<Touch> touch(created);
    created->release();
    // Entered before any handler runs, so that a handler can end or cancel this touch from inside
    // its callback.
    touches_[id] = ActiveTouch{touch, {}};

    const Snapshot candidates = ordered(EventListener::Kind::TouchOneByOne);
    EventTouch event(EventTouch::Phase::Began);
    bool claimed = false;
    for (const RefPtr<EventListener>& candidate : candidates) {
        if (!isActive(candidate.get())) continue;
        auto* const listener = static_cast<EventListenerTouchOneByOne*>(candidate.get());
        if (!listener->onTouchBegan) continue;
        event.currentTarget_ = listener->node_;
        // A copy, so that a handler may replace its own callback while it runs.
        const auto began = listener->onTouchBegan;
        // Declining leaves the touch to the next candidate, and this listener hears nothing of its
        // later phases.
        if (!began(touch.get(), &event)) continue;
        const auto active = touches_.find(id);
        // Compares the touch objects, not just the id, because a handler may have ended this touch
        // and begun another under the same id. The local RefPtr keeps the address from being
        // reused meanwhile. Earlier claims still count in the result.
        if (active == touches_.end() || active->second.touch.get() != touch.get()) break;  // ended meanwhile
        if (!listener->registered_) continue;  // removed itself while deciding
        active->second.claimants.emplace_back(listener);
        claimed = true;
        // A swallowing claimant hides the touch from the candidates after it; without swallowing,
        // several listeners can claim the same touch.
        if (listener->isSwallowTouches()) break;
    }
    return claimed;
}

void EventDispatcher::touchMoved(int id, const Vec2& location) {
    deliverToClaimants(id, &location, EventTouch::Phase::Moved);
}

void EventDispatcher::touchEnded(int id, const Vec2& location) {
    deliverToClaimants(id, &location, EventTouch::Phase::Ended);
}

void EventDispatcher::touchCancelled(int id) { deliverToClaimants(id, nullptr, EventTouch::Phase::Cancelled); }

void EventDispatcher::deliverToClaimants(int id, const Vec2* location, EventTouch::Phase phase) {
    if (!enabled_) return;
    const auto active = touches_.find(id);
    if (active == touches_.end()) {
        QEL_LOGW("EventDispatcher: touch %d %s without a began; dropped", id, phaseName(phase));
        return;
    }
    const RefPtr<Touch> touch = active->second.touch;
    // A copy, because handlers may erase the entry or change its claimants while the loop runs.
    const std::vector<RefPtr<EventListenerTouchOneByOne>> claimants = active->second.claimants;
    const bool lifts = phase != EventTouch::Phase::Moved;
    if (lifts) touches_.erase(active);  // a handler may start a new touch under the same id
    // A cancel brings no location, so the touch keeps its last one.
    if (location != nullptr) touch->moveTo(*location);

    EventTouch event(phase);
    for (const RefPtr<EventListenerTouchOneByOne>& claimant : claimants) {
        // Moves stop as soon as a handler has ended or replaced the touch, so no claimant gets a
        // move after the end. A lift has already erased its own entry, so this test would cut it
        // short.
        if (!lifts) {
            const auto still = touches_.find(id);
            if (still == touches_.end() || still->second.touch.get() != touch.get()) return;
        }
        // A claimant that was paused, disabled or removed since its claim misses this phase, the
        // final one included.
        if (!isActive(claimant.get())) continue;
        const auto handler = phase == EventTouch::Phase::Moved   ? claimant->onTouchMoved
                             : phase == EventTouch::Phase::Ended ? claimant->onTouchEnded
                                                                 : claimant->onTouchCancelled;
        if (!handler) continue;
        event.currentTarget_ = claimant->node_;
        handler(touch.get(), &event);
    }
}

// Takes the smallest free id: with 0 and 2 down it returns 1, so a tap or drag leaves touches
// already held alone.
int EventDispatcher::unusedTouchId() const {
    int id = 0;
    while (touches_.count(id) != 0) ++id;
    return id;
}

bool EventDispatcher::tap(const Vec2& point) {
    const int id = unusedTouchId();
    const bool claimed = touchBegan(id, point);
    // The touch may be gone by now: a disabled dispatcher does not enter it, and a handler may
    // have ended it.
    if (isTouchActive(id)) touchEnded(id, point);
    return claimed;
}

bool EventDispatcher::drag(const Vec2& from, const Vec2& to, int steps) {
    const int id = unusedTouchId();
    const bool claimed = touchBegan(id, from);
    // Zero or negative steps still give one move.
    const int count = std::max(1, steps);
    for (int step = 1; step <= count && isTouchActive(id); ++step) {
        const float t = static_cast<float>(step) / static_cast<float>(count);
        // Four steps from (0, 0) to (100, 0) move to x = 25, 50, 75 and then to the given end
        // point itself, free of rounding.
        touchMoved(id, step == count ? to : from + (to - from) * t);
    }
    if (isTouchActive(id)) touchEnded(id, to);
    return claimed;
}

// --- Keys -----------------------------------------------------------------------------------------

void EventDispatcher::pressKey(EventKeyboard::KeyCode key) { dispatchKey(key, true); }

void EventDispatcher::releaseKey(EventKeyboard::KeyCode key) { dispatchKey(key, false); }

// Keys are neither claimed nor swallowed: each listener that is still active and has a handler for
// this direction is called, in priority order.
void EventDispatcher::dispatchKey(EventKeyboard::KeyCode key, bool pressed) {
    if (!enabled_) return;
    const Snapshot candidates = ordered(EventListener::Kind::Keyboard);
    EventKeyboard event(key, pressed);
    for (const RefPtr<EventListener>& candidate : candidates) {
        if (!isActive(candidate.get())) continue;
        auto* const listener = static_cast<EventListenerKeyboard*>(candidate.get());
        const auto handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (!handler) continue;
        event.currentTarget_ = listener->node_;
        handler(key, &event);
    }
}

}  // namespace engine
