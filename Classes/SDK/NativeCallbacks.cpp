#include "SDK/NativeCallbacks.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "Engine/Director.h"
#include "Engine/Log.h"
#include "Engine/Scheduler.h"
#include "SDK/SDKMgr.h"

namespace sdk_native {

namespace {

void onMainThread(std::function<void()> action) {
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(action));
}

// The state as the SDK reports it; anything but success counts as failure, and a value that is
// neither is logged.
ESDKSate toState(const char* const callback, const jint state) {
    if (state != SDK_STATE_SUCCESS && state != SDK_STATE_FAIL) {
        QEL_LOGE("%s: unknown state %d from Java; read as failure", callback, static_cast<int>(state));
    }
    return state == SDK_STATE_SUCCESS ? SDK_STATE_SUCCESS : SDK_STATE_FAIL;
}

// The UTF-8 text of a Java string; a null string (logged by the environment) reads as the empty
// text, one longer than SDKBase::kMaxJavaTextBytes as nothing (logged here; its content never is).
std::optional<std::string> textOf(const char* const callback, const jstring string) {
    std::string text = jni::Environment::toUtf8(string);
    if (text.size() > SDKBase::kMaxJavaTextBytes) {
        QEL_LOGE("%s: a text of %zu bytes from Java, more than %zu; dropped", callback, text.size(),
                 SDKBase::kMaxJavaTextBytes);
        return std::nullopt;
    }
    return text;
}

}  // namespace

void SetPlatfrom(JNIEnv*, jclass, const jint platformId) {
    if (platformId < 0) {
        QEL_LOGE("SetPlatfrom: negative platform id %d from Java; ignored", static_cast<int>(platformId));
        return;
    }
    onMainThread([platformId] { SDKMgr::instance()->setPlatformId(platformId); });
}

void LoginCallBack(JNIEnv*, jclass, const jstring loginText, const jint state) {
    std::optional<std::string> text = textOf("LoginCallBack", loginText);
    // A login text that cannot be used makes the platform login a failed one.
    const ESDKSate checked = text ? toState("LoginCallBack", state) : SDK_STATE_FAIL;
    onMainThread([text = text.value_or(std::string()), checked]() mutable {
        SDKMgr::instance()->LoginCallback(std::move(text), checked);
    });
}

void LogoutCallback(JNIEnv*, jclass, const jint state) {
    const ESDKSate checked = toState("LogoutCallback", state);
    onMainThread([checked] { SDKMgr::instance()->LogoutCallback(checked); });
}

void PayCallBack(JNIEnv*, jclass, const jstring result, const jint state) {
    const ESDKSate checked = toState("PayCallBack", state);
    onMainThread([text = textOf("PayCallBack", result).value_or(std::string()), checked]() mutable {
        SDKMgr::instance()->PayCallback(std::move(text), checked);
    });
}

void PlayVideoCallBack(JNIEnv*, jclass, const jint state) {
    const ESDKSate checked = toState("PlayVideoCallBack", state);
    onMainThread([checked] { SDKMgr::instance()->PlayVideoCallback(checked); });
}

}  // namespace sdk_native
