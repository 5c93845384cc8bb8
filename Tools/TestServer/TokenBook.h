// The tokens the login web service has issued, by user id, shared with the game server, which
// checks a login signature against the latest token of its user. Tokens are random and never
// logged. Thread-safe.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace testserver {

class TokenBook {
public:
    // Issues (and remembers) a fresh random token for the user.
    std::string issue(const std::string& userId);
    std::optional<std::string> tokenOf(const std::string& userId) const;
    // Remembers a given token (tests).
    void remember(const std::string& userId, const std::string& token);

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> tokens_;
};

}  // namespace testserver
