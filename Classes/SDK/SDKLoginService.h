// What the SDK manager needs from the login service: whether the web login has answered, the
// platform-login state it keeps, the start of the web login, and the account's user id. The login
// service implements it and registers itself with the manager while it lives, so the SDK layer
// does not depend on the player model (and tests can stand in for the login service).
#pragma once

#include <string>

class SDKLoginService {
public:
    // The platform-login state: -1 while a platform login runs, 1 after success, 0 after failure.
    static constexpr int kStatePending = -1;
    static constexpr int kStateFailed = 0;
    static constexpr int kStateLoggedIn = 1;

    virtual ~SDKLoginService() = default;
    virtual bool hasWebLoginAnswer() const = 0;
    virtual void setSDKLoginState(int state) = 0;
    virtual int getSDKLoginState() const = 0;
    // Starts the web login with the text the platform login returned.
    virtual void onLoginServer(std::string markId) = 0;
    virtual const std::string& getUserId() const = 0;
};
