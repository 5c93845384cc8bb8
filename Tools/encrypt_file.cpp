// Packs a resource file the way the file layer reads it: the signature, then the XXTEA
// encryption (with its length word) of the whole input under the key.
// Usage: encrypt_file <key> <signature> <in> <out>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Engine/FileUtils.h"

namespace {

bool readAll(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <key> <signature> <in> <out>\n", argv[0]);
        return 2;
    }
    const std::string key = argv[1];
    const std::string signature = argv[2];
    const std::string inPath = argv[3];
    const std::string outPath = argv[4];
    if (signature.empty()) {
        std::fprintf(stderr, "encrypt_file: the signature must not be empty\n");
        return 2;
    }

    std::vector<uint8_t> plain;
    if (!readAll(inPath, plain)) {
        std::fprintf(stderr, "encrypt_file: cannot read %s\n", inPath.c_str());
        return 1;
    }
    const std::vector<uint8_t> cipher = engine::xxtea::encrypt(plain.data(), plain.size(), key);
    if (cipher.empty() && !plain.empty()) {
        std::fprintf(stderr, "encrypt_file: %s is too large\n", inPath.c_str());
        return 1;
    }
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out.write(signature.data(), static_cast<std::streamsize>(signature.size()));
    out.write(reinterpret_cast<const char*>(cipher.data()), static_cast<std::streamsize>(cipher.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "encrypt_file: cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}
