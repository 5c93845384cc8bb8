/*
 * Keeps one flat list of shared observer records and searches it linearly by target, name and
 * object. Both removal calls and the reset go through removeWhere, which flags a record before
 * dropping it from the list. A post walks its own copy of the matching pointers and reads that
 * flag before each call, so callbacks may add or remove observers while the post runs.
 */
#include "Engine/NotificationCenter.h"

#include <algorithm>
#include <utility>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter instance;
    return &instance;
}

bool NotificationCenter::addObserver(const void* target, Callback callback, const std::string& name,
                                     void* object) {
    if (!callback || name.empty()) return false;
    // The object filter is part of what makes a duplicate: one target may register the same name
    // with a null filter and with a given object, and a post of that object then calls it twice.
    for (const auto& observer : observers_) {
        if (observer->target == target && observer->name == name && observer->object == object) return false;
    }
    auto observer = std::make_shared<Observer>();
    observer->target = target;
    observer->callback = std::move(callback);
    observer->name = name;
    observer->object = object;
    observers_.push_back(std::move(observer));
    return true;
}

int NotificationCenter::removeWhere(const std::function<bool(const Observer&)>& matches) {
    int count = 0;
    for (const auto& observer : observers_) {
        if (matches(*observer)) {
            observer->removed = true;
            ++count;
        }
    }
    // Dropping the list's pointer destroys the record and its callback here, unless a running post
    // still shares it.
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [](const std::shared_ptr<Observer>& o) { return o->removed; }),
                     observers_.end());
    return count;
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    removeWhere([&](const Observer& o) { return o.target == target && o.name == name; });
}

int NotificationCenter::removeAllObservers(const void* target) {
    return removeWhere([&](const Observer& o) { return o.target == target; });
}

void NotificationCenter::postNotification(const std::string& name, void* object) {
    // The snapshot keeps every observer alive through the post, even one removed by a callback,
    // and the removed flag keeps such an observer from being called.
    std::vector<std::shared_ptr<Observer>> snapshot;
    for (const auto& observer : observers_) {
        // A null filter accepts whatever is posted; a filter on object A skips a post of B or of
        // null.
        if (observer->name == name && (observer->object == nullptr || observer->object == object)) {
            snapshot.push_back(observer);
        }
    }
    for (const auto& observer : snapshot) {
        if (observer->removed) continue;
        observer->callback(object);
    }
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(), [&](const std::shared_ptr<Observer>& o) {
        return o->target == target && o->name == name;
    });
}

void NotificationCenter::reset() {
    removeWhere([](const Observer&) { return true; });
}

}  // namespace engine
