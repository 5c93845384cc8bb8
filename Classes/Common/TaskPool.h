// A first-in first-out queue of records handed between threads (the network thread and the main
// thread pass serialised frames this way). Every operation takes the pool's own mutex, so
// producers and consumers on different threads need no other locking. The pool owns the
// records while they wait: `pushTask` takes them over, `popTask` hands the front one back (or
// null when the pool is empty), and records still queued when the pool goes are freed with it.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>

namespace qel {

template <class T>
class TaskPool {
public:
    TaskPool() = default;
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // Appends at the back. A null record is ignored, so popping null always means "empty".
    void pushTask(std::unique_ptr<T> task) {
        if (!task) {
            return;
        }
        const std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }

    // Removes and returns the front record, or null when the pool is empty.
    std::unique_ptr<T> popTask() {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (tasks_.empty()) {
            return nullptr;
        }
        std::unique_ptr<T> front = std::move(tasks_.front());
        tasks_.pop_front();
        return front;
    }

    std::size_t size() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return tasks_.size();
    }

private:
    mutable std::mutex mutex_;
    std::deque<std::unique_ptr<T>> tasks_;
};

}  // namespace qel
