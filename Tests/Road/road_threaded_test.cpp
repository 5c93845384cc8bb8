// The login road end to end, in-process against the local game server and login web service: the
// application starts, the logo gives way to the title screen, the platform account logs in, the
// web login answers, the start button connects, the player model is filled and the game enters
// the first scene the saved progress calls for. Also the roads that stop: a refused game-server
// login or player data, a frozen account, a closed server, a version that must update; and the
// reconnect from the lost-connection question, with the requests made offline delivered in order.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "Engine/UIButton.h"
#include "Engine/support/FramePump.h"
#include "GUI/Start/HomeForm.h"
#include "Logic/Battle.h"
#include "SDK/NativeCallbacks.h"
#include "SDK/SDKBase.h"
#include "Shell/ShellFixture.h"
#include "TestServer/GameServer.h"
#include "TestServer/LoginWebService.h"

namespace {

using namespace std::chrono_literals;
using testserver::TranscriptEntry;
using testsupport::pumpUntil;

class Road : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        script->onLogin = [this] {
            ++platformLogins;
            JNIEnv* const env = &jni::currentEnvironment();
            sdk_native::LoginCallBack(env, env->findClass(jni::kNativeApiClass), env->newStringUTF("road-account"),
                                      SDK_STATE_SUCCESS);
        };
        ASSERT_TRUE(game_.start());
        web_.setGamePort(game_.port());
        ASSERT_TRUE(web_.start());
    }
    void TearDown() override {
        SocketProxy::destroyInstance();
        engine::HttpClient::destroyInstance();
        web_.stop();
        game_.stop();
        ShellFixture::TearDown();
    }

    // Launches with the story seen and the login URL on the local service, and runs to the title
    // screen with the web login answered.
    void toAnsweredTitleScreen() {
        engine::UserDefault::getInstance()->setBoolForKey("ShowedFirstStoryStatus", true);
        launch();
        net::HttpProxy::instance()->setBaseUrls(web_.baseUrl(), web_.baseUrl() + "pay/");
        ASSERT_TRUE(pumpUntil([] {
            return HomeForm::getOpen() != nullptr && player()->getLogin()->isAnswered() && open(WINDOW_WAIT) == nullptr;
        }));
    }

    // Runs frames in real time for a while, so that other threads get their turn: only to see
    // that something does not happen. What must happen is waited for with `pumpUntil`, and what
    // takes game time with `stepSeconds`.
    static void pumpFor(std::chrono::milliseconds time) {
        pumpUntil([] { return false; }, testsupport::mainLoopFrame, time);
    }
    // The game time of the transition's second half, and a little more.
    static void stepThroughTransitionIn() {
        stepSeconds(SceneManager::kInHold + SceneManager::kInCurtainFade + 0.1f);
    }

    // Ends this client (as a closed app would) and waits until the server saw it go, so the next
    // case starts from a fresh process state against the same servers.
    void restartClient() {
        SocketProxy::destroyInstance();
        engine::HttpClient::destroyInstance();
        app_.reset();
        resetWorld();
        jni::installSdkApi(script);
        jni::installTalkingData();
        platformLogins = 0;
        game_.transcript().waitUntil([this](const auto&) { return !game_.hasClient(); }, testsupport::kPumpLimit);
        game_.transcript().clear();
    }

    static engine::ui::Button* startButton() { return HomeForm::getOpen()->getStartButton(); }
    static bool boxOpen() { return open(WINDOW_DIALOG) != nullptr || open(WINDOW_SYSTEM_DIALOG) != nullptr; }
    std::size_t serverGot(const char* name) { return game_.transcript().count(TranscriptEntry::Kind::Received, name); }

    std::shared_ptr<testserver::TokenBook> tokens_ = std::make_shared<testserver::TokenBook>();
    testserver::GameServer game_{tokens_};
    testserver::LoginWebService web_{tokens_};
};

TEST_F(Road, FromTheLogoToEachFirstSceneOfTheSavedProgress) {
    struct Case {
        const char* name;
        std::function<void(testserver::WireBody&)> saved;
        ESceneID scene;
        const char* sceneName;
        std::function<void(const Player&)> check;
    };
    const Case cases[] = {
        {"town hub", [](testserver::WireBody& info) { info.setInt("current_chapter", 1); }, SCENE_SELECT,
         "SelectScene", [](const Player& p) { EXPECT_TRUE(p.townEntryAfterLogin); }},
        {"rest stop", [](testserver::WireBody& info) { info.setInt("rest_guide", 1); }, SCENE_REST, "RestScene",
         [](const Player& p) {
             EXPECT_EQ(p.nextLevelId, 2);
             EXPECT_EQ(p.restLevelId, 0);
         }},
        {"battle", [](testserver::WireBody& info) { info.setText("chapter_saved_levels", "{3}"); }, SCENE_PLAY,
         "PlayScene", [](const Player& p) { EXPECT_EQ(p.nextLevelId, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game_.editState([&c](testserver::PlayerState& state) {
            state.loginInfo().setInt("current_chapter", 0);
            state.loginInfo().setInt("rest_guide", 0);
            state.loginInfo().setText("chapter_saved_levels", "");
            c.saved(state.loginInfo());
        });
        const int webLogins = web_.requestCount();
        toAnsweredTitleScreen();
        EXPECT_EQ(platformLogins, 1);
        EXPECT_EQ(web_.requestCount(), webLogins + 1);
        EXPECT_EQ(player()->getLogin()->getUserId(), "10001");
        EXPECT_TRUE(tapNode(startButton()));
        EXPECT_NE(open(WINDOW_WAIT), nullptr);
        ASSERT_TRUE(pumpUntil([&c] { return runningSceneName() == c.sceneName; }));
        EXPECT_EQ(sceneId(), c.scene);
        EXPECT_EQ(serverGot("req_login_server"), 1u);
        EXPECT_EQ(serverGot("req_login_info"), 1u);
        EXPECT_EQ(player()->gold, 5000);
        EXPECT_EQ(player()->gouyu, 200);
        EXPECT_TRUE(SocketProxy::instance()->isOnline());
        c.check(*player());
        stepThroughTransitionIn();
        EXPECT_EQ(SceneManager::instance()->getCurrentScene()->getChildByName("transition_curtain"), nullptr);
        EXPECT_FALSE(boxOpen()) << "connected: no reconnect question";

        restartClient();
    }
}

TEST_F(Road, ARefusedGameServerLoginGivesTheTitleScreenBack) {
    for (const char* refused : {"req_login_server", "req_login_info"}) {
        SCOPED_TRACE(refused);
        game_.setResult(refused, 1);
        toAnsweredTitleScreen();
        tapNode(startButton());
        ASSERT_TRUE(pumpUntil([] { return open(WINDOW_DIALOG) != nullptr; }));
        pumpFor(300ms);
        EXPECT_EQ(open(WINDOW_WAIT), nullptr) << "no waiting form left hanging";
        EXPECT_EQ(sceneId(), SCENE_HOME);
        EXPECT_TRUE(startButton()->isTouchEnabled());

        // Once the server accepts, the same screen goes on to the game.
        game_.resetMisbehaviour();
        open(WINDOW_DIALOG)->removeFromParentAndCleanup(true);
        tapNode(startButton());
        ASSERT_TRUE(pumpUntil([] { return sceneId() == SCENE_PLAY; }));
        restartClient();
    }
}

TEST_F(Road, AnAnswerThatStopsTheLoginNeverConnects) {
    struct Case {
        const char* name;
        const char* answer;
        int window;
    };
    const Case cases[] = {
        {"frozen account",
         R"({"ackMsgFlag":0,"version":0,"token":"t","userId":"u","serverIp":"127.0.0.1","serverProt":1,"userState":1})",
         WINDOW_DIALOG},
        {"version that must update", R"({"ackMsgFlag":0,"version":2})", WINDOW_DIALOG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        web_.setRawAnswer("login", c.answer);
        toAnsweredTitleScreen();
        if (Form* const first = open(c.window)) {
            first->removeFromParentAndCleanup(true);
        }
        tapNode(startButton());
        EXPECT_NE(open(c.window), nullptr) << "the start button shows why instead of connecting";
        pumpFor(200ms);
        EXPECT_FALSE(game_.hasClient());
        EXPECT_EQ(sceneId(), SCENE_HOME);
        restartClient();
    }
}

TEST_F(Road, AClosedServerEndsTheApplicationFromItsExitWindow) {
    web_.setRawAnswer("login",
                      R"({"ackMsgFlag":0,"version":0,"token":"t","userId":"u","serverIp":"127.0.0.1","serverProt":1,
                          "userState":0,"serverState":1})");
    toAnsweredTitleScreen();
    Form* const exitWindow = open(WINDOW_SYSTEM_DIALOG);
    ASSERT_NE(exitWindow, nullptr);
    ASSERT_TRUE(tapNode(findShown(exitWindow, "Button_ok")));
    ASSERT_TRUE(pumpUntil([] { return engine::Director::getInstance()->isEnding(); }));
    EXPECT_FALSE(game_.hasClient());
}

TEST_F(Road, ReconnectDeliversTheRequestsMadeOfflineInOrder) {
    toAnsweredTitleScreen();
    tapNode(startButton());
    ASSERT_TRUE(pumpUntil([] { return sceneId() == SCENE_PLAY; }));
    stepThroughTransitionIn();

    game_.dropConnection();
    ASSERT_TRUE(pumpUntil([] { return open(WINDOW_SYSTEM_DIALOG) != nullptr; }));
    EXPECT_FALSE(SocketProxy::instance()->isConnected());

    // Made while the question is up: kept in the offline queue.
    player()->setGameGuideStatus(2, true);
    player()->saveIsInGameGuideXiuxi(true);
    EXPECT_EQ(SocketProxy::instance()->offlineQueueSize(), 2u);
    game_.transcript().clear();

    stepSeconds(0.6f);  // the question's pop-in
    ASSERT_TRUE(tapNode(findShown(open(WINDOW_SYSTEM_DIALOG), "Button_yes")));
    ASSERT_TRUE(pumpUntil([this] { return serverGot("req_basecfg_IsInGameGuideXiuxi") == 1; }))
        << testing::PrintToString(game_.transcript().names(TranscriptEntry::Kind::Received))
        << testing::PrintToString(game_.transcript().names(TranscriptEntry::Kind::Event));
    const std::vector<std::string> got = game_.transcript().names(TranscriptEntry::Kind::Received);
    const std::vector<std::string> expected = {"req_login_server", "req_basecfg_GameGuideStatus",
                                               "req_basecfg_IsInGameGuideXiuxi"};
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(SocketProxy::instance()->isOnline());
    EXPECT_EQ(SocketProxy::instance()->offlineQueueSize(), 0u);
    EXPECT_EQ(sceneId(), SCENE_PLAY) << "the game goes on where it was";
}

}  // namespace
