// What the local servers saw and did, in order: every message received (its debug text, with
// secret fields redacted), every answer and push sent, and connection events. Tests wait on it
// for a condition with a time limit instead of sleeping. Thread-safe.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace testserver {

struct TranscriptEntry {
    enum class Kind { Received, Sent, Event };
    Kind kind;
    std::string name;  // message class, "login", or the event ("connect", "disconnect", ...)
    std::string text;  // debug text, secrets redacted
};

class Transcript {
public:
    void add(TranscriptEntry::Kind kind, const std::string& name, const std::string& text);
    std::vector<TranscriptEntry> entries() const;
    // Names of the entries of one kind, in order.
    std::vector<std::string> names(TranscriptEntry::Kind kind) const;
    std::size_t count(TranscriptEntry::Kind kind, const std::string& name) const;
    void clear();

    // Waits until the predicate holds over the entries, at most `timeout`; returns whether it holds.
    bool waitUntil(const std::function<bool(const std::vector<TranscriptEntry>&)>& predicate,
                   std::chrono::milliseconds timeout) const;
    // Waits until `name` of `kind` has appeared at least `times` times.
    bool waitFor(TranscriptEntry::Kind kind, const std::string& name, std::size_t times,
                 std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<TranscriptEntry> entries_;
};

}  // namespace testserver
