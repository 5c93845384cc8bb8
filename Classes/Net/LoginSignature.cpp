/*
 * Computes the login signature through OpenSSL's one-shot digest call and spells the digest in
 * hexadecimal.
 */
#include "Net/LoginSignature.h"

#include <openssl/evp.h>

namespace net {

const char* const kDefaultLoginSignWord = "qelk";

std::string md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed digest yields the empty string, not a partial one.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high nibble goes first, so byte 0x3f becomes "3f".
        text += kDigits[digest[i] >> 4];
        text += kDigits[digest[i] & 0x0f];
    }
    return text;
}

std::string loginSignature(const std::string& token, const std::string& userId, const std::string& word) {
    return md5Hex(token + userId + word);
}

}  // namespace net
