// The one skeleton of every fuzz target. libFuzzer's entry points live in FuzzHarness.cpp: before
// the first input the log is silenced (lines are still formatted, only not printed) and the file
// layer reads the sample data set; every input up to 1 MiB (the longest frame, table or file the
// game takes) is handed to the target's `testOneInput`. A target only says what one input does,
// with the helpers below for inputs that must arrive as files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Defined by each target: feeds one input to the code under test and traps on a broken promise.
void testOneInput(const std::uint8_t* data, std::size_t size);

// A folder of this process's own (in memory when the machine allows), made on first use and
// removed at exit, that the file layer searches before the data set: a file written under it
// shadows the data set's file of the same relative name.
const std::string& scratchDir();
// A file of one input under the scratch folder, removed again when it goes, so that the data
// set's file of the same name shows through for the next input.
class ScratchFile {
public:
    ScratchFile(const std::string& relativePath, const std::uint8_t* data, std::size_t size);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The file layer back to its start-up state: the scratch folder first, then the data set with the
// game's search paths, decryption off.
void useScratchThenGameData();

// Ends the run as a found fault when a promise the code under test makes does not hold.
inline void require(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace fuzz
