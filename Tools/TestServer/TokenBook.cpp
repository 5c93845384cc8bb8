/*
 * Issues login tokens and keeps the latest one per user in a map guarded by a mutex. A token is 16
 * bytes written as 32 lowercase hex digits, high half first, so byte 0xa7 becomes "a7".
 */
#include "TestServer/TokenBook.h"

#include <openssl/rand.h>

#include <cstdlib>

namespace testserver {

std::string TokenBook::issue(const std::string& userId) {
    unsigned char bytes[16] = {};
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(std::rand());
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string token;
    for (const unsigned char byte : bytes) {
        token += kDigits[byte >> 4];
        token += kDigits[byte & 0x0f];
    }
    // The mutex is not recursive and remember locks it, so issue must not hold it here.
    remember(userId, token);
    return token;
}

std::optional<std::string> TokenBook::tokenOf(const std::string& userId) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = tokens_.find(userId);
    if (found == tokens_.end()) return std::nullopt;
    return found->second;
}

void TokenBook::remember(const std::string& userId, const std::string& token) {
    const std::lock_guard<std::mutex> lock(mutex_);
    tokens_[userId] = token;
}

}  // namespace testserver
