// The notification centre: a process-wide publish and subscribe registry keyed by name. An
// observer is a target (the object that registered, used to remove it again), a callback, a name
// and an optional object filter. A post calls, synchronously and in order of registration, every
// observer registered for the name when the post began; an observer removed during the post and
// not reached yet is not called, one added during the post waits for the next post. The posted
// object is an opaque pointer owned by the poster for the duration of the call (the game posts
// the address of a 32-bit int). Targets are not retained: an observer removes itself before it
// dies (the game does so in its destructor). Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class NotificationCenter {
public:
    using Callback = std::function<void(void* object)>;

    static NotificationCenter* getInstance();

    // Registers an observer. With a non-null `object` it only receives posts of that object.
    // The same target, name and object registered twice is kept once (false is returned).
    bool addObserver(const void* target, Callback callback, const std::string& name, void* object = nullptr);
    // Removes the target's observers of `name` (whatever their object filter).
    void removeObserver(const void* target, const std::string& name);
    // Removes every observer of the target; returns how many there were.
    int removeAllObservers(const void* target);

    void postNotification(const std::string& name, void* object = nullptr);

    bool hasObserver(const void* target, const std::string& name) const;
    std::size_t observerCount() const { return observers_.size(); }

    // Forgets every observer (tests).
    void reset();

private:
    struct Observer {
        const void* target;
        Callback callback;
        std::string name;
        void* object;
        bool removed = false;
    };

    NotificationCenter() = default;
    // Marks the observers that match as removed and drops them from the list.
    int removeWhere(const std::function<bool(const Observer&)>& matches);

    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace engine
