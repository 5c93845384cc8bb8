// The platform log: printf-style lines with a tag. Lines go to standard error and to any sink a
// test or the host installs, so that what the game logs can be checked.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

void logLine(LogLevel level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Replaces where lines go; an empty sink restores standard error. Returns the previous sink.
using LogSink = std::function<void(LogLevel, const std::string& tag, const std::string& line)>;
LogSink setLogSink(LogSink sink);
// Lines below this level are dropped (Info by default; the host may lower it).
void setLogLevel(LogLevel level);

}  // namespace engine

#define QEL_LOGD(...) ::engine::logLine(::engine::LogLevel::Debug, "qel", __VA_ARGS__)
#define QEL_LOGI(...) ::engine::logLine(::engine::LogLevel::Info, "qel", __VA_ARGS__)
#define QEL_LOGW(...) ::engine::logLine(::engine::LogLevel::Warn, "qel", __VA_ARGS__)
#define QEL_LOGE(...) ::engine::logLine(::engine::LogLevel::Error, "qel", __VA_ARGS__)
