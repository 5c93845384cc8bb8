// Helpers for the tests: a temporary directory removed at the end of the test, a log capture that
// collects the lines the code under test writes, the header of a PNG image, and the file layer
// pointed at the sample data set the way the game points it at start-up.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Engine/FileUtils.h"
#include "Engine/Log.h"

namespace testsupport {

// A fresh file layer reading the repository's data set through the game's search paths.
inline void useGameData() {
    engine::FileUtils* const files = engine::FileUtils::getInstance();
    files->reset();
    files->setResourceRoot(QEL_SOURCE_DIR "/Data");
    files->setSearchPaths({"res", "Config", "Sound"});
}

// Four bytes, most significant first, as PNG headers write their numbers.
inline std::string be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// The start of a w x h PNG: signature, the IHDR chunk and an empty IEND (the texture layer reads
// the header only).
inline std::string pngHeader(uint32_t w, uint32_t h) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) +
           std::string("\x08\x06\x00\x00\x00", 5) + be32(0) + be32(0) + "IEND" + be32(0);
}

class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("qel_engine_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path() const { return path_.string(); }
    std::string file(const std::string& relative) const { return (path_ / relative).string(); }

    // Writes raw bytes to a file below the directory, creating folders as needed.
    std::string write(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path target = path_ / relative;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return target.string();
    }

private:
    std::filesystem::path path_;
};

class LogCapture {
public:
    LogCapture() {
        previous_ = engine::setLogSink([this](engine::LogLevel level, const std::string&, const std::string& line) {
            lines_.push_back({level, line});
        });
    }
    ~LogCapture() { engine::setLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    int errorCount() const {
        int count = 0;
        for (const Line& line : lines_) count += line.level == engine::LogLevel::Error ? 1 : 0;
        return count;
    }
    bool contains(const std::string& part) const {
        for (const Line& line : lines_) {
            if (line.text.find(part) != std::string::npos) return true;
        }
        return false;
    }
    void clear() { lines_.clear(); }

private:
    engine::LogSink previous_;
    std::vector<Line> lines_;
};

}  // namespace testsupport
