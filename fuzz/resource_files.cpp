// Damaged resource files must be rejected, never over-read: XXTEA decryption with its length
// check, and the PNG and JPEG header readers behind the texture sizes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine/FileUtils.h"
#include "Engine/Texture.h"
#include "FuzzHarness.h"

void fuzz::testOneInput(const uint8_t* data, std::size_t size) {
    std::vector<uint8_t> plain;
    // The plain data never outgrows the words that held it.
    fuzz::require(!engine::xxtea::decrypt(data, size, "fuzzkey", plain) || size == 0 || plain.size() <= size - 4);
    const std::vector<uint8_t> bytes(data, data + size);
    int width = 0;
    int height = 0;
    fuzz::require(!engine::Texture2D::readImageSize(bytes, width, height) || (width > 0 && height > 0));
}
