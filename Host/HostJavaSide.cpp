/*
 * Turns the game's SDK requests into delayed answers: the login and logout handlers only queue a
 * closure, and `answerPendingCalls` runs the queue later. The handlers capture `this`, and the
 * login one also a reference to the trace, so both must outlive the last request.
 */
#include "HostJavaSide.h"

#include <thread>

#include "Android/JavaClasses.h"
#include "Android/Jni.h"
#include "HostTrace.h"
#include "SDK/NativeCallbacks.h"
#include "SDK/SDKBase.h"

HostJavaSide::HostJavaSide(const std::string& account, int platform, HostTrace& trace)
    : script_(std::make_shared<jni::SdkApiScript>()) {
    script_->version = "1.0.0";
    script_->versionCode = 1;
    script_->deviceId = "host-device";
    script_->onLogin = [this, account, &trace] {
        trace.line("platform SDK: login asked; answering with the configured account");
        pending_.push_back([account] {
            // A JNI environment belongs to one thread, so it is fetched inside the closure, on the
            // thread that answers.
            JNIEnv* const env = &jni::currentEnvironment();
            sdk_native::LoginCallBack(env, env->findClass(jni::kNativeApiClass), env->newStringUTF(account),
                                      SDK_STATE_SUCCESS);
        });
    };
    script_->onLogout = [this] {
        pending_.push_back([] {
            JNIEnv* const env = &jni::currentEnvironment();
            sdk_native::LogoutCallback(env, env->findClass(jni::kNativeApiClass), SDK_STATE_SUCCESS);
        });
    };
    jni::installSdkApi(script_);
    jni::installTalkingData();
    JNIEnv* const env = &jni::currentEnvironment();
    sdk_native::SetPlatfrom(env, env->findClass(jni::kNativeApiClass), platform);
}

HostJavaSide::~HostJavaSide() = default;

void HostJavaSide::answerPendingCalls() {
    std::vector<std::function<void()>> calls;
    // Emptying the list first leaves requests made while answering to the next call.
    calls.swap(pending_);
    for (std::function<void()>& call : calls) {
        std::thread(std::move(call)).join();
    }
}
