// The app's Java classes the library talks to, and stand-ins for them that the host and the tests
// install into the Java side (Android/JavaSide in Jni.h).
//
// "com/qel/sdk/SDKApi" is the platform account and payment SDK: `installSdkApi` defines its static
// methods with the signatures the app declares, answers the getters from a script (version text,
// version code, device id) and hands login, logout and pay to the script's functions, which play
// the platform (typically by calling the library's native callbacks later, from another thread).
// "com/qel/sdk/TalkingData" is the analytics SDK: `installTalkingData` accepts and records every
// static method, since analytics answers nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace jni {

inline constexpr const char* kSdkApiClass = "com/qel/sdk/SDKApi";
inline constexpr const char* kTalkingDataClass = "com/qel/sdk/TalkingData";
inline constexpr const char* kNativeApiClass = "com/qel/sdk/NativeApi";

// How the stand-in platform SDK answers. Empty functions do nothing (the call is still recorded).
struct SdkApiScript {
    std::string version = "1.0.0";
    int versionCode = 1;
    std::string deviceId = "device-0";
    std::function<void()> onLogin;
    std::function<void()> onLogout;
    // The one JSON argument of "Pay".
    std::function<void(const std::string& payJson)> onPay;
};

// Defines SDKApi's static methods: "Init", "Register", "Login", "Logout", "MoreGame",
// "ShowScreenAds" and "PlayVideo" "()V", "GetVersion" and "GetDeviceId" "()Ljava/lang/String;",
// "GetVersionCode" "()I" and "Pay" "(Ljava/lang/String;)V". The script is read at each call, so
// the caller may change it afterwards (through the shared pointer).
void installSdkApi(std::shared_ptr<SdkApiScript> script);
// Defines TalkingData as a class whose every static method only records its call.
void installTalkingData();

}  // namespace jni
