// The native callbacks called from a Java thread reach the SDK manager on the main thread only.
#include <gtest/gtest.h>

#include <thread>

#include "SDK/NativeCallbacks.h"
#include "SdkFixture.h"

namespace {

using NativeCallbacksThreaded = SdkFixture;

TEST_F(NativeCallbacksThreaded, CallbacksFromAJavaThreadRunOnTheMainThreadInOrder) {
    SDKMgr::instance();  // made on the main thread, as the game does before the Java side calls
    std::thread java([] {
        JNIEnv* const env = &jni::currentEnvironment();
        jclass const cls = env->findClass(jni::kNativeApiClass);
        sdk_native::SetPlatfrom(env, cls, 3);
        sdk_native::SetPlatfrom(env, cls, 9);
        jstring const text = env->newStringUTF("mark-6");
        sdk_native::LoginCallBack(env, cls, text, SDK_STATE_SUCCESS);
        env->deleteLocalRef(text);  // the text was taken before the call returned
    });
    java.join();
    EXPECT_EQ(SDKMgr::instance()->getPlatformId(), 0);
    step(1);
    EXPECT_EQ(SDKMgr::instance()->getPlatformId(), 9);
    EXPECT_EQ(login.state, SDKLoginService::kStateLoggedIn);
    step(13);
    EXPECT_EQ(login.webLogins, std::vector<std::string>{"mark-6"});
}

}  // namespace
