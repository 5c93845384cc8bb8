// The action manager: runs every action of every node, one step per frame, in the order in which
// the nodes first ran an action (a node's actions in the order they were run). It retains each
// action and its target node while the action runs. Targets can be paused and resumed; adding or
// removing actions from inside an action's step is safe.
#pragma once

#include <cstddef>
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
    std::vector<TargetEntry*> targets_;
    TargetEntry* current_ = nullptr;
};

}  // namespace engine
