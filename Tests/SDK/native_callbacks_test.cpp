// The native callbacks: they act only on the main thread, at the next frame, with the Java texts
// converted; and libgame.so exports them under the Java side's names.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "SDK/NativeCallbacks.h"
#include "SdkFixture.h"

namespace {

using NativeCallbacks = SdkFixture;

// Both callbacks are checked twice, before and after a frame, since calling them on the main
// thread itself must not shorten the wait.
TEST_F(NativeCallbacks, CallbacksWaitForTheNextFrameOfTheMainThread) {
    JNIEnv* const env = &jni::currentEnvironment();
    jclass const cls = env->findClass(jni::kNativeApiClass);
    sdk_native::SetPlatfrom(env, cls, 7);
    sdk_native::LoginCallBack(env, cls, env->newStringUTF("mark-5"), SDK_STATE_SUCCESS);
    // No frame has run, so the id and the login state still hold their starting 0 although both
    // calls have returned.
    EXPECT_EQ(SDKMgr::instance()->getPlatformId(), 0);
    EXPECT_EQ(login.state, 0);

    step(1);
    EXPECT_EQ(SDKMgr::instance()->getPlatformId(), 7);
    EXPECT_EQ(login.state, SDKLoginService::kStateLoggedIn);
    // The web login has its own delay of 0.2 s after the platform login; 13 frames of 1/60 s are
    // about 0.217 s.
    step(13);
    EXPECT_EQ(login.webLogins, std::vector<std::string>{"mark-5"});
}

TEST_F(NativeCallbacks, BadJavaInputReadsAsEmptyTextOrFailure) {
    JNIEnv* const env = &jni::currentEnvironment();
    // A null text counts as an empty one and does not cancel the login, so one web login with ""
    // must follow.
    sdk_native::LoginCallBack(env, nullptr, nullptr, SDK_STATE_SUCCESS);
    sdk_native::LogoutCallback(env, nullptr, 77);  // not success
    sdk_native::PayCallBack(env, nullptr, nullptr, 1);
    sdk_native::PlayVideoCallBack(env, nullptr, 1);
    // One frame delivers the queued calls and the other 13 cover the web login's delay.
    step(14);
    EXPECT_EQ(login.webLogins, std::vector<std::string>{""});
    EXPECT_FALSE(engine::Director::getInstance()->isEnding());

    // The same call with the success code does end the application, which shows that the code 77
    // alone held it back above.
    sdk_native::LogoutCallback(env, nullptr, SDK_STATE_SUCCESS);
    step(1);
    EXPECT_TRUE(engine::Director::getInstance()->isEnding());
}

TEST_F(NativeCallbacks, AnOverLongLoginTextFromJavaMakesAFailedPlatformLogin) {
    JNIEnv* const env = &jni::currentEnvironment();
    SDKMgr::instance()->Login();
    EXPECT_EQ(login.state, SDKLoginService::kStatePending);
    // One byte over the limit turns a reported success into a failure; the text is not cut to fit.
    sdk_native::LoginCallBack(env, nullptr, env->newStringUTF(std::string(SDKBase::kMaxJavaTextBytes + 1, 'm')),
                              SDK_STATE_SUCCESS);
    // These frames would be enough for a web login to start, so the empty list means that none was
    // scheduled, not that it is still waiting.
    step(14);
    EXPECT_EQ(login.state, SDKLoginService::kStateFailed);
    EXPECT_TRUE(login.webLogins.empty());

    // The longest text that is taken goes on to the web login.
    sdk_native::LoginCallBack(env, nullptr, env->newStringUTF(std::string(SDKBase::kMaxJavaTextBytes, 'm')),
                              SDK_STATE_SUCCESS);
    step(14);
    EXPECT_EQ(login.state, SDKLoginService::kStateLoggedIn);
    ASSERT_EQ(login.webLogins.size(), 1u);
    EXPECT_EQ(login.webLogins[0].size(), SDKBase::kMaxJavaTextBytes);
}

TEST_F(NativeCallbacks, ANegativePlatformIdFromJavaIsIgnored) {
    JNIEnv* const env = &jni::currentEnvironment();
    sdk_native::SetPlatfrom(env, nullptr, 7);
    // Both calls are delivered in the same frame in call order. If -3 were taken it would come
    // last and replace the 7.
    sdk_native::SetPlatfrom(env, nullptr, -3);
    step(1);
    EXPECT_EQ(SDKMgr::instance()->getPlatformId(), 7);
}

// The library the Java side loads sits beside the test directory of the build.
std::filesystem::path gameLibraryPath() {
    char self[PATH_MAX] = {};
    // readlink writes no terminating zero, so the returned length alone says where the path ends.
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0) {
        return {};
    }
    // The first parent_path drops the program's name and the second its directory: /b/Tests/prog
    // gives /b/libgame.so. The empty path returned on failure does not exist, so the test is then
    // skipped.
    return std::filesystem::path(std::string(self, static_cast<std::size_t>(length))).parent_path().parent_path() /
           "libgame.so";
}

TEST(GameLibrary, ExportsTheNativeCallbacksUnderTheJavaNames) {
    const std::filesystem::path path = gameLibraryPath();
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << "libgame.so is not built beside the tests";
    }
    // RTLD_NOW resolves the library's undefined functions at load, so a missing one fails here and
    // not at a later call; RTLD_LOCAL keeps its symbols from serving libraries loaded afterwards.
    void* const library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    // JNI finds a native method by Java_, the package and class with underscores for dots, then
    // the method name, so the spelling must match the Java side letter for letter.
    for (const char* const name :
         {"Java_com_qel_sdk_NativeApi_SetPlatfrom", "Java_com_qel_sdk_NativeApi_LoginCallBack",
          "Java_com_qel_sdk_NativeApi_LogoutCallback", "Java_com_qel_sdk_NativeApi_PayCallBack",
          "Java_com_qel_sdk_NativeApi_PlayVideoCallBack"}) {
        EXPECT_NE(::dlsym(library, name), nullptr) << name;
    }
}

}  // namespace
