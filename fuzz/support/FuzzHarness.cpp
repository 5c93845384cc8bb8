/*
 * libFuzzer calls the initializer once and then the per-input entry point, which passes the bytes
 * on to the linked target. The scratch folder's path ties the rest together: the search setup, the
 * writable path and the scratch files all build on it. Setup asks for that path first, so the
 * folder exists before any input runs.
 */
#include "FuzzHarness.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Engine/FileUtils.h"
#include "Engine/Log.h"

namespace fuzz {

namespace {
constexpr std::size_t kMaxInputBytes = 1u << 20;
}

const std::string& scratchDir() {
    // Never destroyed, so that the exit handler that removes the folder can still read it.
    static const std::string* const dir = [] {
        // In memory where the machine has such a folder: inputs are written many times a second.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        const std::filesystem::path path = base / ("qel_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        // By the time this runs at exit, the static is set, so the call returns the stored path
        // instead of re-entering the initializer.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchDir(), ignored);
        });
        // The closing slash is part of the value, because callers append names directly:
        // "res/fuzz.bin" gives ".../res/fuzz.bin".
        return new std::string(path.string() + "/");
    }();
    return *dir;
}

ScratchFile::ScratchFile(const std::string& relativePath, const std::uint8_t* data, std::size_t size)
    : path_(scratchDir() + relativePath) {
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
    // The stream is local, so it is flushed and closed before the constructor returns and readers
    // see the whole input.
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

ScratchFile::~ScratchFile() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

void useScratchThenGameData() {
    engine::FileUtils* const files = engine::FileUtils::getInstance();
    files->reset();
    files->setResourceRoot(scratchDir());
    const std::string data = QEL_SOURCE_DIR "/Data/";
    files->setSearchPaths({"res", "Config", "Sound", data, data + "res", data + "Config", data + "Sound"});
    files->setWritablePath(scratchDir() + "writable/");
}

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    fuzz::useScratchThenGameData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An input of exactly 1048576 bytes still runs.
    if (size > fuzz::kMaxInputBytes) return 0;
    fuzz::testOneInput(data, size);
    return 0;
}
