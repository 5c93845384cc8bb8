// The action manager: runs every action of every node, one step per frame, in the order in which
// the nodes first ran an action (a node's actions in the order they were run). It retains each
// action and its target node while the action runs. Targets can be paused and resumed; adding or
// removing actions from inside an action's step is safe.
//
// Rules:
//   - addAction starts the action on its target at once (startWithTarget). An action added before
//     a pass gets its first step in that pass; one added during a pass (say from a callback)
//     gets it in the next pass.
//   - A new target is paused when `paused` is given or when the director's scheduler has the node
//     paused (Node::pause pauses both, also while the node has no actions); a target that already
//     has actions keeps its own state. The actions of a paused target are not stepped and do not
//     age.
//   - An action that is done after its step is stopped and removed in that same step.
//   - Removing an action stops it (leaving the target as it is) and releases it. During a pass the
//     action being stepped and the target stay alive until the pass ends, so a callback may remove
//     its own node or stop its own action.
//   - A target the manager lets go of is autoreleased, not released, so a node whose last owner
//     was the manager lives until the end of the frame.
//
// Targets are found by address in constant time, so running, stopping and pausing the actions of
// one node does not depend on how many other nodes run actions.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct TargetEntry;
    TargetEntry* findEntry(const Node* target) const;
    void removeActionAt(TargetEntry* entry, std::size_t index);
    void dropEntryIfEmpty(TargetEntry* entry);
    // Lets go of an entry's target (autoreleased); the emptied entry is purged later.
    void letGo(TargetEntry* entry);
    void purgeLetGoWhenWorthIt();
    void compact();

    // In the order the targets first ran an action. Between passes it may hold entries that were
    // let go of (no target); they are purged at the end of every pass and once they outnumber the
    // live ones.
    std::vector<std::unique_ptr<TargetEntry>> targets_;
    std::unordered_map<const Node*, TargetEntry*> byTarget_;
    std::size_t letGoEntries_ = 0;
    bool updating_ = false;
};

}  // namespace engine
