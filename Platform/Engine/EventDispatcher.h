// The event dispatcher: touch listeners (one by one, with swallowing) and keyboard listeners.
// Listeners with scene-graph priority are tied to a node: they are asked in the order the scene
// draws, topmost first, and only while their node is running and not paused; listeners with a
// fixed priority are asked by ascending priority (below zero before the scene-graph ones, above
// zero after). Tests and the host inject touches and keys through this class.
#pragma once

namespace engine {

class EventListener;
class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Node-side hooks: a node's listeners go with it (cleanup) and pause with it.
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
};

}  // namespace engine
