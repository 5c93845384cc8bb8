/*
 * Keeps an ordered log of entries behind one mutex and lets threads wait for a condition over it.
 * Each add wakes the waiters, which test their predicate again on the whole log; readers get
 * copies, so their results stay valid while the log grows.
 */
#include "TestServer/Transcript.h"

#include <algorithm>

namespace testserver {

void Transcript::add(TranscriptEntry::Kind kind, const std::string& name, const std::string& text) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back(TranscriptEntry{kind, name, text});
    }
    // The lock is released first, so a woken waiter can take the mutex at once.
    changed_.notify_all();
}

std::vector<TranscriptEntry> Transcript::entries() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

std::vector<std::string> Transcript::names(TranscriptEntry::Kind kind) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const TranscriptEntry& entry : entries_) {
        if (entry.kind == kind) out.push_back(entry.name);
    }
    return out;
}

std::size_t Transcript::count(TranscriptEntry::Kind kind, const std::string& name) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const TranscriptEntry& e) {
        return e.kind == kind && e.name == name;
    }));
}

void Transcript::clear() {
    const std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
}

bool Transcript::waitUntil(const std::function<bool(const std::vector<TranscriptEntry>&)>& predicate,
                           std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate runs with the mutex held, so it must not call back into this transcript.
    return changed_.wait_for(lock, timeout, [&] { return predicate(entries_); });
}

// Entries recorded before the call count too. To wait for a second "connect" after one was logged,
// pass times as 2, or clear the log beforehand.
bool Transcript::waitFor(TranscriptEntry::Kind kind, const std::string& name, std::size_t times,
                         std::chrono::milliseconds timeout) const {
    return waitUntil(
        [&](const std::vector<TranscriptEntry>& entries) {
            return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [&](const TranscriptEntry& e) {
                       return e.kind == kind && e.name == name;
                   })) >= times;
        },
        timeout);
}

}  // namespace testserver
