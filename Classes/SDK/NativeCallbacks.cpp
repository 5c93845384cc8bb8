#include "SDK/NativeCallbacks.h"

#include <functional>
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

// The state as the SDK reports it; anything but success counts as failure.
ESDKSate toState(const jint state) {
    return state == SDK_STATE_SUCCESS ? SDK_STATE_SUCCESS : SDK_STATE_FAIL;
}

std::string textOf(const jstring string) {
    return jni::Environment::toUtf8(string);
}

}  // namespace

void SetPlatfrom(JNIEnv*, jclass, const jint platformId) {
    onMainThread([platformId] { SDKMgr::instance()->setPlatformId(platformId); });
}

void LoginCallBack(JNIEnv*, jclass, const jstring loginText, const jint state) {
    onMainThread([text = textOf(loginText), state]() mutable {
        SDKMgr::instance()->LoginCallback(std::move(text), toState(state));
    });
}

void LogoutCallback(JNIEnv*, jclass, const jint state) {
    onMainThread([state] { SDKMgr::instance()->LogoutCallback(toState(state)); });
}

void PayCallBack(JNIEnv*, jclass, const jstring result, const jint state) {
    onMainThread([text = textOf(result), state]() mutable {
        SDKMgr::instance()->PayCallback(std::move(text), toState(state));
    });
}

void PlayVideoCallBack(JNIEnv*, jclass, const jint state) {
    onMainThread([state] { SDKMgr::instance()->PlayVideoCallback(toState(state)); });
}

}  // namespace sdk_native
