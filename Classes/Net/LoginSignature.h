// The game-server login signature: the lower-case hexadecimal MD5 of the web login's token, the
// user id and a fixed word shared by the client and the game server. The word is a setting; its
// default is the one built into the program. Neither the word, the token nor the signature is
// ever logged.
#pragma once

#include <string>

namespace net {

extern const char* const kDefaultLoginSignWord;

// 32 lower-case hexadecimal digits of MD5(token + userId + word).
std::string loginSignature(const std::string& token, const std::string& userId,
                           const std::string& word = kDefaultLoginSignWord);
// Lower-case hexadecimal MD5 of the bytes.
std::string md5Hex(const std::string& bytes);

}  // namespace net
