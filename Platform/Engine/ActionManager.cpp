#include "Engine/ActionManager.h"

#include <algorithm>

#include "Engine/Action.h"
#include "Engine/Director.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Scheduler.h"

namespace engine {

namespace {

struct Slot {
    Action* action = nullptr;  // retained; null once removed during a pass
    bool fresh = false;        // added during the current pass: first step in the next one
};

}  // namespace

struct ActionManager::TargetEntry {
    Node* target = nullptr;  // retained; null once let go of
    std::vector<Slot> actions;
    bool paused = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    std::vector<std::unique_ptr<TargetEntry>> entries;
    entries.swap(targets_);
    byTarget_.clear();
    for (const auto& entry : entries) {
        if (!entry->target) continue;
        for (Slot& slot : entry->actions) {
            if (slot.action) slot.action->release();
        }
        entry->target->release();
    }
}

ActionManager::TargetEntry* ActionManager::findEntry(const Node* target) const {
    const auto found = byTarget_.find(target);
    return found == byTarget_.end() ? nullptr : found->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        QEL_LOGE("ActionManager: addAction needs an action and a target");
        return;
    }
    if (action->getTarget()) {
        // One action object runs on one node at a time; run a clone on a second node.
        QEL_LOGE("ActionManager: the action is already running");
        return;
    }
    TargetEntry* entry = findEntry(target);
    if (!entry) {
        entry = new TargetEntry();
        entry->target = target;
        // A node paused while it had no actions left no entry here; the scheduler keeps the
        // paused state of every node (Node::pause pauses both), so ask it.
        const Scheduler* const scheduler = Director::getInstance()->getScheduler();
        entry->paused = paused || (scheduler && scheduler->isTargetPaused(target));
        target->retain();
        targets_.emplace_back(entry);
        byTarget_.emplace(target, entry);
    }
    action->retain();
    entry->actions.push_back(Slot{action, updating_});
    action->startWithTarget(target);
}

void ActionManager::removeActionAt(TargetEntry* entry, std::size_t index) {
    Action* const action = entry->actions[index].action;
    if (updating_) {
        entry->actions[index].action = nullptr;
    } else {
        entry->actions.erase(entry->actions.begin() + static_cast<std::ptrdiff_t>(index));
    }
    action->stop();
    action->release();
}

void ActionManager::dropEntryIfEmpty(TargetEntry* entry) {
    if (updating_) return;  // compacted at the end of the pass
    const bool empty = std::none_of(entry->actions.begin(), entry->actions.end(),
                                    [](const Slot& s) { return s.action != nullptr; });
    if (!empty) return;
    letGo(entry);
    purgeLetGoWhenWorthIt();
}

void ActionManager::letGo(TargetEntry* entry) {
    Node* const target = entry->target;
    byTarget_.erase(target);
    entry->target = nullptr;
    entry->actions.clear();
    ++letGoEntries_;
    target->autorelease();
}

void ActionManager::purgeLetGoWhenWorthIt() {
    // Some slack so that a few removals between passes do not sweep the list each time.
    constexpr std::size_t kSlack = 64;
    if (!updating_ && letGoEntries_ > byTarget_.size() + kSlack) compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    TargetEntry* const entry = findEntry(action->getOriginalTarget());
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i].action == action) {
            removeActionAt(entry, i);
            dropEntryIfEmpty(entry);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetEntry* const entry = findEntry(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        const Action* const action = entry->actions[i].action;
        if (action && action->getTag() == tag) {
            removeActionAt(entry, i);
            dropEntryIfEmpty(entry);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    TargetEntry* const entry = findEntry(target);
    if (!entry) return;
    for (std::size_t i = entry->actions.size(); i-- > 0;) {
        // Removal may stop nested actions, which may run code that edits this list; recheck.
        if (i >= entry->actions.size()) continue;
        const Action* const action = entry->actions[i].action;
        if (action && action->getTag() == tag) removeActionAt(entry, i);
    }
    dropEntryIfEmpty(entry);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetEntry* const entry = findEntry(target);
    if (!entry) return;
    for (std::size_t i = entry->actions.size(); i-- > 0;) {
        if (i >= entry->actions.size()) continue;
        if (entry->actions[i].action) removeActionAt(entry, i);
    }
    dropEntryIfEmpty(entry);
}

void ActionManager::removeAllActions() {
    // The targets stay alive meanwhile: one let go of is autoreleased.
    std::vector<Node*> targets;
    targets.reserve(byTarget_.size());
    for (const auto& entry : targets_) {
        if (entry->target) targets.push_back(entry->target);
    }
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const TargetEntry* const entry = findEntry(target);
    if (!entry) return nullptr;
    for (const Slot& slot : entry->actions) {
        if (slot.action && slot.action->getTag() == tag) return slot.action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetEntry* const entry = findEntry(target);
    if (!entry) return 0;
    return static_cast<std::size_t>(std::count_if(
        entry->actions.begin(), entry->actions.end(), [](const Slot& s) { return s.action; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (TargetEntry* const entry = findEntry(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetEntry* const entry = findEntry(target)) entry->paused = false;
}

void ActionManager::update(float dt) {
    if (updating_) {
        QEL_LOGE("ActionManager: update called from inside an action; ignored");
        return;
    }
    updating_ = true;
    // Entries and slots are only appended or nulled during the pass, so indices stay valid; an
    // entry keeps its address when the list grows.
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        TargetEntry* const entry = targets_[i].get();
        for (std::size_t j = 0; j < entry->actions.size() && !entry->paused; ++j) {
            Action* const action = entry->actions[j].action;
            if (!action || entry->actions[j].fresh) continue;
            action->retain();
            action->step(dt);
            if (entry->actions[j].action == action && action->isDone()) {
                removeActionAt(entry, j);
            }
            action->release();
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    std::vector<std::unique_ptr<TargetEntry>> kept;
    kept.reserve(byTarget_.size());
    std::vector<Node*> dropped;
    for (auto& entry : targets_) {
        if (!entry->target) continue;  // let go of already
        auto& slots = entry->actions;
        slots.erase(std::remove_if(slots.begin(), slots.end(),
                                   [](const Slot& s) { return s.action == nullptr; }),
                    slots.end());
        for (Slot& slot : slots) slot.fresh = false;
        if (slots.empty()) {
            byTarget_.erase(entry->target);
            dropped.push_back(entry->target);
        } else {
            kept.push_back(std::move(entry));
        }
    }
    targets_.swap(kept);
    letGoEntries_ = 0;
    for (Node* target : dropped) target->autorelease();
}

}  // namespace engine
