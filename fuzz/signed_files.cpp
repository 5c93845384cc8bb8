// Resource files as the file layer reads them with a key and a signature set: a file that starts
// with the signature is decrypted and its length word checked, and a damaged one is refused with
// nothing in the output; any other file passes through unchanged.
#include <cstring>
#include <string>
#include <vector>

#include "Engine/FileUtils.h"
#include "FuzzHarness.h"

namespace {
const char* const kSignature = "QSIG";
}

void fuzz::testOneInput(const std::uint8_t* data, std::size_t size) {
    engine::FileUtils& files = *engine::FileUtils::getInstance();
    static const bool keyed = [&files] {
        files.setXXTEAKeyAndSign("fuzzkey", kSignature);
        return true;
    }();
    (void)keyed;
    // Half the inputs are given the signature, so the decryption is reached at once.
    const bool sign = size > 0 && (data[0] & 1) != 0;
    std::vector<std::uint8_t> file;
    if (sign) file.assign(kSignature, kSignature + std::strlen(kSignature));
    file.insert(file.end(), data, data + size);
    const fuzz::ScratchFile scratch("res/fuzz.bin", file.data(), file.size());
    const std::string& path = scratch.path();

    std::vector<std::uint8_t> bytes;
    const bool read = files.readBytes(path, bytes);
    const bool signedFile = file.size() >= std::strlen(kSignature) &&
                            std::memcmp(file.data(), kSignature, std::strlen(kSignature)) == 0;
    if (!signedFile) fuzz::require(read && bytes == file);
    if (signedFile && read) fuzz::require(bytes.size() + std::strlen(kSignature) + 4 <= file.size());
    if (!read) fuzz::require(bytes.empty());
    std::string text;
    fuzz::require(files.readText(path, text) == read);
}
