// The platform SDK bridge: each operation's Java call, the cached getters, the payment's JSON
// argument, the platform-login state and the delayed web login, the log-out question's answers and
// the logout result.
#include <gtest/gtest.h>

#include <functional>

#include "GUI/Notifications.h"
#include "GUI/UIManager.h"
#include "SdkFixture.h"

namespace {

using SdkBridge = SdkFixture;

// Each row runs one operation and expects exactly one Java call with that name and JNI signature.
// A wrong signature would make the method lookup fail on a device.
TEST_F(SdkBridge, EachOperationCallsItsJavaMethodWithItsSignature) {
    struct Case {
        std::function<void()> call;
        const char* method;
        const char* signature;
    };
    SDKMgr* const sdk = SDKMgr::instance();
    // Each getter has a single row, because a second request could be answered from the kept value
    // without a Java call. Logout is reached through the question's yes answer, as Logout() itself
    // only opens the question.
    const Case cases[] = {
        {[sdk] { sdk->Init(); }, "Init", "()V"},
        {[sdk] { sdk->Register(); }, "Register", "()V"},
        {[sdk] { sdk->Login(); }, "Login", "()V"},
        {[sdk] { sdk->LogoutBtnCallBack(MBCLICK_YES, nullptr); }, "Logout", "()V"},
        {[sdk] { sdk->MoreGame(); }, "MoreGame", "()V"},
        {[sdk] { sdk->ShowScreenAds(); }, "ShowScreenAds", "()V"},
        {[sdk] { sdk->GetVersion(); }, "GetVersion", "()Ljava/lang/String;"},
        {[sdk] { sdk->GetVersionCode(); }, "GetVersionCode", "()I"},
        {[sdk] { sdk->GetDeviceId(); }, "GetDeviceId", "()Ljava/lang/String;"},
        {[sdk] { sdk->Pay("3", "o-1", "1"); }, "Pay", "(Ljava/lang/String;)V"},
    };
    for (const Case& c : cases) {
        // Earlier rows' calls are dropped so that the count of one belongs to this row alone.
        jni::JavaSide::getInstance().clearCalls();
        c.call();
        const std::vector<jni::JavaCall> calls = jni::JavaSide::getInstance().calls();
        // Stops the test before calls[0] is read from an empty list.
        ASSERT_EQ(calls.size(), 1u) << c.method;
        EXPECT_EQ(calls[0].className, "com/qel/sdk/SDKApi");
        EXPECT_EQ(calls[0].methodName, c.method);
        EXPECT_EQ(calls[0].signature, c.signature);
    }
    // The video stays the base's: nothing reaches Java.
    jni::JavaSide::getInstance().clearCalls();
    sdk->PlayVideo();
    EXPECT_EQ(jni::JavaSide::getInstance().callCount(), 0u);
}

TEST_F(SdkBridge, GettersAskJavaOnlyWhileTheKeptValueIsUnknown) {
    script->version = "2.3.4";
    script->versionCode = 23;
    script->deviceId = "dev-9";
    SDKMgr* const sdk = SDKMgr::instance();
    // Three rounds read the same values, yet each getter may reach Java in the first round only.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sdk->GetVersion(), "2.3.4");
        EXPECT_EQ(sdk->GetVersionCode(), 23);
        EXPECT_EQ(sdk->GetDeviceId(), "dev-9");
    }
    EXPECT_EQ(callsTo(jni::kSdkApiClass, "GetVersion").size(), 1u);
    EXPECT_EQ(callsTo(jni::kSdkApiClass, "GetVersionCode").size(), 1u);
    EXPECT_EQ(callsTo(jni::kSdkApiClass, "GetDeviceId").size(), 1u);
}

// Zero doubles as the mark for an unknown code, so it is not kept. The first two reads ask and get
// 0, the third asks and gets 5, and the fourth uses the kept 5: three Java calls for four reads.
TEST_F(SdkBridge, AVersionCodeOfZeroIsAskedForAgainUntilJavaKnowsIt) {
    script->versionCode = 0;
    SDKMgr* const sdk = SDKMgr::instance();
    EXPECT_EQ(sdk->GetVersionCode(), 0);
    EXPECT_EQ(sdk->GetVersionCode(), 0);
    script->versionCode = 5;
    EXPECT_EQ(sdk->GetVersionCode(), 5);
    EXPECT_EQ(sdk->GetVersionCode(), 5);
    EXPECT_EQ(callsTo(jni::kSdkApiClass, "GetVersionCode").size(), 3u);
}

TEST_F(SdkBridge, WithoutTheJavaClassNothingIsCalledAndTheGettersKeepTheirDefaults) {
    // Clears the Java side that the fixture set up, so the API class can no longer be found.
    jni::JavaSide::getInstance().reset();
    SDKMgr* const sdk = SDKMgr::instance();
    sdk->Login();
    sdk->Pay("3", "o-1", "1");
    EXPECT_EQ(sdk->GetVersion(), "NA");
    EXPECT_EQ(sdk->GetDeviceId(), "NA");
    EXPECT_EQ(sdk->GetVersionCode(), 0);
    EXPECT_EQ(jni::JavaSide::getInstance().callCount(), 0u);
    // The login state turns to pending even though no call reached Java, so it does not prove that
    // the platform login was started.
    EXPECT_EQ(login.state, SDKLoginService::kStatePending);
}

TEST_F(SdkBridge, PayHandsOneJsonObjectOfTextsInKeyOrder) {
    std::string handed;
    // The lambda holds a reference to the local text, so Pay must run while this test's frame is
    // alive.
    script->onPay = [&handed](const std::string& json) { handed = json; };
    SDKMgr::instance()->Pay("3", "o-1", "1");  // row 1: "NeedSum" is the integer 6
    // The keys stand in alphabetical order and each value is a text, numbers included: the integer
    // 6 of the row is written as "6.0".
    EXPECT_EQ(handed,
              "{\"itemDes\":\"60 gouyu\",\"itemId\":\"1\",\"name\":\"60 gouyu\",\"orderId\":\"o-1\","
              "\"price\":\"6.0\",\"serverId\":\"3\",\"userId\":\"u-7\"}");
    EXPECT_EQ(SDKMgr::instance()->getPayItemId(), "1");
}

TEST_F(SdkBridge, PayForAnItemThatIsNoShopRowHandsNothingOver) {
    // A number without a row, a text that is no number and an empty text take the same way out.
    // The item id is stored even so, so a kept id does not mean that a payment was handed over.
    for (const char* const itemId : {"999", "abc", ""}) {
        SDKMgr::instance()->Pay("3", "o-1", itemId);
        EXPECT_EQ(SDKMgr::instance()->getPayItemId(), itemId);
    }
    EXPECT_TRUE(callsTo(jni::kSdkApiClass, "Pay").empty());
}

TEST_F(SdkBridge, ASuccessfulPlatformLoginStartsTheWebLoginAfterAFifthOfASecond) {
    // With a scene running, the delay is carried by an action, which needs one extra frame to
    // start; the test without a scene below has no such frame.
    TestScene::make();
    SDKMgr* const sdk = SDKMgr::instance();
    sdk->Login();
    EXPECT_EQ(login.state, SDKLoginService::kStatePending);

    sdk->LoginCallback("mark-1", SDK_STATE_SUCCESS);
    EXPECT_EQ(login.state, SDKLoginService::kStateLoggedIn);
    // A frame of zero length lets the action start without using up any of the delay, so the
    // frames after it measure the delay exactly.
    step(1, 0.f);   // the action takes its start step
    step(11);       // 0.183 s
    EXPECT_TRUE(login.webLogins.empty());
    // 13 frames in all are about 0.217 s, the first whole frame past the delay.
    step(2);        // past 0.2 s
    ASSERT_EQ(login.webLogins.size(), 1u);
    EXPECT_EQ(login.webLogins[0], "mark-1");
}

TEST_F(SdkBridge, APlatformLoginAfterTheWebAnswerOrAFailedOneStartsNothing) {
    TestScene::make();
    SDKMgr* const sdk = SDKMgr::instance();
    // The web answer is already there, so the platform login still changes the state but must not
    // ask the web server again.
    login.answered = true;
    sdk->LoginCallback("mark-2", SDK_STATE_SUCCESS);
    EXPECT_EQ(login.state, SDKLoginService::kStateLoggedIn);
    // Cleared so that only the failure can explain the missing web login of the second callback.
    login.answered = false;
    sdk->LoginCallback("mark-3", SDK_STATE_FAIL);
    EXPECT_EQ(login.state, SDKLoginService::kStateFailed);
    // Half a second is well past the delay, so a web login scheduled by either callback would have
    // shown up.
    step(30);
    EXPECT_TRUE(login.webLogins.empty());
}

TEST_F(SdkBridge, WithoutASceneTheWebLoginStillStartsAfterTheDelay) {
    SDKMgr::instance()->LoginCallback("mark-4", SDK_STATE_SUCCESS);
    step(11);
    EXPECT_TRUE(login.webLogins.empty());
    step(2);
    EXPECT_EQ(login.webLogins, std::vector<std::string>{"mark-4"});
}

TEST_F(SdkBridge, LogoutAsksTheTwoButtonQuestionOfTheBackKey) {
    TestScene::make();
    SDKMgr::instance()->Logout();
    EXPECT_NE(UIManager::instance()->findForm(WINDOW_EXIT_DIALOG), nullptr);
    // Opening the question tells Java nothing; the call belongs to the yes answer.
    EXPECT_TRUE(callsTo(jni::kSdkApiClass, "Logout").empty());
}

TEST_F(SdkBridge, TheLogoutQuestionAnsweredNoResumesOnlyABattle) {
    int resumes = 0;
    int observer = 0;
    // The address of a local serves as the observer's key, and the callback refers to a local
    // counter. Both end with this test, hence the removal at the end.
    engine::NotificationCenter::getInstance()->addObserver(
        &observer, [&resumes](void*) { ++resumes; }, Not_Resume_Game.name);
    SDKMgr* const sdk = SDKMgr::instance();
    // Outside the battle scene a no only closes the matter; the resume notification is posted just
    // when the current scene is SCENE_PLAY.
    SceneManager::instance()->onStatusChanged(SCENE_SELECT);
    sdk->LogoutBtnCallBack(MBCLICK_NO, nullptr);
    EXPECT_EQ(resumes, 0);
    SceneManager::instance()->onStatusChanged(SCENE_PLAY);
    sdk->LogoutBtnCallBack(MBCLICK_NO, nullptr);
    EXPECT_EQ(resumes, 1);
    EXPECT_TRUE(callsTo(jni::kSdkApiClass, "Logout").empty());
    engine::NotificationCenter::getInstance()->removeAllObservers(&observer);
}

TEST_F(SdkBridge, OnlyASuccessfulLogoutEndsTheApplication) {
    // The failure goes first, while nothing else can have set the ending flag.
    SDKMgr::instance()->LogoutCallback(SDK_STATE_FAIL);
    EXPECT_FALSE(engine::Director::getInstance()->isEnding());
    SDKMgr::instance()->LogoutCallback(SDK_STATE_SUCCESS);
    EXPECT_TRUE(engine::Director::getInstance()->isEnding());
}

TEST_F(SdkBridge, TheManagerTakesTheAnalyticsBridgeWithIt) {
    SDKTalkingData::instance();
    // Without this check the last expectation would also hold if the bridge had not been created
    // at all.
    ASSERT_TRUE(SDKTalkingData::hasInstance());
    SDKMgr::destroyInstance();
    EXPECT_FALSE(SDKTalkingData::hasInstance());
}

}  // namespace
