#include "Engine/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Recursive, so a sink that itself logs does not dead-lock; lines from several threads are
// handed to the sink one at a time.
std::recursive_mutex& sinkMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

std::atomic<int>& minimumLevel() {
    static std::atomic<int> level{static_cast<int>(LogLevel::Info)};
    return level;
}

char levelLetter(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return 'D';
        case LogLevel::Info: return 'I';
        case LogLevel::Warn: return 'W';
        case LogLevel::Error: return 'E';
    }
    return '?';
}

// Formats into a buffer of exactly the needed size, so long lines are never cut.
std::string formatLine(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed <= 0) return std::string();
    std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(needed));
}

}  // namespace

void logLine(LogLevel level, const char* tag, const char* format, ...) {
    if (static_cast<int>(level) < minimumLevel().load(std::memory_order_relaxed)) return;
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(format, args);
    va_end(args);
    const std::string tagText = tag ? tag : "";

    std::lock_guard<std::recursive_mutex> lock(sinkMutex());
    const LogSink& sink = currentSink();
    if (sink) {
        sink(level, tagText, line);
        return;
    }
    std::fprintf(stderr, "%c/%s: %s\n", levelLetter(level), tagText.c_str(), line.c_str());
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::recursive_mutex> lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void setLogLevel(LogLevel level) {
    minimumLevel().store(static_cast<int>(level), std::memory_order_relaxed);
}

}  // namespace engine
