// The root of the platform SDK implementations. The game talks to the platform's account,
// payment and device services only through `SDKMgr`, which owns one implementation of this
// class; this base does nothing and answers empty texts and 0, so a build without a platform SDK
// still runs. It also keeps the version text, version code and device id once they are known,
// since the platform is asked for each of them only once.
#pragma once

#include <cstddef>
#include <string>

// The state the platform reports in its callbacks; 1 means success.
enum ESDKSate : int {
    SDK_STATE_FAIL = 0,
    SDK_STATE_SUCCESS = 1,
};

class SDKBase {
public:
    static constexpr const char* kUnknownText = "NA";
    // The longest text the game takes from the Java side (callbacks and answers); a longer one is
    // logged by its length and not used.
    static constexpr std::size_t kMaxJavaTextBytes = 8192;

    SDKBase() = default;
    SDKBase(const SDKBase&) = delete;
    SDKBase& operator=(const SDKBase&) = delete;
    virtual ~SDKBase() = default;

    virtual void Init() {}
    virtual void Register() {}
    virtual void Login() {}
    virtual void Logout() {}
    virtual void Pay(std::string userId, std::string serverId, std::string orderId, std::string itemId,
                     double price, std::string name);
    virtual std::string GetVersion() { return std::string(); }
    virtual int GetVersionCode() { return 0; }
    virtual std::string GetDeviceId() { return std::string(); }
    virtual void MoreGame() {}
    virtual void ShowScreenAds() {}
    virtual void playVideo() {}

protected:
    std::string version_ = kUnknownText;
    int versionCode_ = 0;
    std::string deviceId_ = kUnknownText;
};
