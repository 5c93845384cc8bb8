// The login road end to end, in-process against the local game server and login web service: the
// application starts, the logo gives way to the title screen, the platform account logs in, the
// web login answers, the start button connects, the player model is filled and the game enters
// the first scene the saved progress calls for. Also the roads that stop: a refused game-server
// login or player data, a login answer that cannot be read, a frozen account, a closed server, a
// version that must update; the reconnect from the lost-connection question, with the requests
// made offline delivered in order; the way back through the title screen, where those requests
// reach the server before the state is loaded again; and a connection lost during the login.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "Engine/UIButton.h"
#include "Engine/support/FramePump.h"
#include "GUI/Start/HomeForm.h"
#include "Logic/Battle.h"
#include "Logic/Login.h"
#include "Logic/Pay.h"
#include "Net/MessageCatalogue.h"
#include "SDK/NativeCallbacks.h"
#include "SDK/SDKBase.h"
#include "Road/RoadFixture.h"

namespace {

using namespace std::chrono_literals;
using testserver::TranscriptEntry;
using testsupport::pumpUntil;
using Road = RoadFixture;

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
         "SelectScene",
         // The start sets the town-entry flag; the town reads it once and clears it.
         [](const Player& p) { EXPECT_FALSE(p.townEntryAfterLogin); }},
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
        if (c.scene == SCENE_SELECT) {
            // The flagged town entry without a saved level gives the run up at once.
            EXPECT_TRUE(pumpUntil([this] { return serverGot("req_battle_giveup") == 1u; }));
        }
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
    startToTheBattle();
    loseTheConnection();

    // Made while the question is up: kept in the offline queue.
    player()->setGameGuideStatus(2, true);
    player()->saveIsInGameGuideXiuxi(true);
    EXPECT_EQ(SocketProxy::instance()->offlineQueueSize(), 2u);
    game_.transcript().clear();

    answerTheQuestion("Button_yes");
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

TEST_F(Road, BackThroughTheTitleScreenTheOfflineRequestsReachTheServerBeforeTheStateLoads) {
    toAnsweredTitleScreen();
    startToTheBattle();
    loseTheConnection();
    // Made while the question is up: 10 gouyu for 100 gold, the cost taken off here at once.
    player()->getPay()->reqPayGold(10, 100);
    EXPECT_EQ(player()->gouyu, 190);
    EXPECT_EQ(SocketProxy::instance()->offlineQueueSize(), 1u);
    game_.transcript().clear();

    answerTheQuestion("Button_no");
    ASSERT_TRUE(pumpUntil([] { return runningSceneName() == "HomeScene"; }));
    startToTheBattle();
    // (The gold gained then reports to the achievements.)
    std::vector<std::string> got = game_.transcript().names(TranscriptEntry::Kind::Received);
    got.resize(std::min<std::size_t>(got.size(), 3));
    EXPECT_EQ(got, (std::vector<std::string>{"req_login_server", "req_pay_gold", "req_login_info"}));
    EXPECT_EQ(SocketProxy::instance()->offlineQueueSize(), 0u);
    EXPECT_EQ(game_.state().gouyu(), 190);
    EXPECT_EQ(game_.state().gold(), 5100);
    EXPECT_EQ(player()->gouyu, 190) << "the loaded state holds the purchase";
    EXPECT_EQ(player()->gold, 5100);

    // Nothing is left over for the next reconnect to apply a second time.
    game_.transcript().clear();
    loseTheConnection();
    answerTheQuestion("Button_yes");
    ASSERT_TRUE(pumpUntil([] { return SocketProxy::instance()->isOnline(); }));
    pumpFor(100ms);
    EXPECT_EQ(serverGot("req_pay_gold"), 0u);
    EXPECT_EQ(serverGot("req_login_server"), 1u);
    EXPECT_EQ(game_.state().gouyu(), 190);
    EXPECT_EQ(player()->gouyu, 190);
}

TEST_F(Road, AConnectionLostDuringTheLoginAndGivenUpGivesTheStartButtonBack) {
    game_.setSilent("req_login_server", true);
    toAnsweredTitleScreen();
    ASSERT_TRUE(tapNode(startButton()));
    ASSERT_TRUE(pumpUntil([this] { return serverGot("req_login_server") == 1; }));
    EXPECT_FALSE(startButton()->isTouchEnabled());
    loseTheConnection();
    answerTheQuestion("Button_no");
    pumpFor(300ms);
    EXPECT_EQ(sceneId(), SCENE_HOME);
    EXPECT_EQ(open(WINDOW_WAIT), nullptr) << "no waiting form left hanging";
    EXPECT_TRUE(startButton()->isTouchEnabled());

    game_.resetMisbehaviour();
    startToTheBattle();
    EXPECT_EQ(serverGot("req_login_server"), 2u);
    EXPECT_EQ(serverGot("req_login_info"), 1u) << "the lost login is not replayed on the new connection";
}

TEST_F(Road, ALoginAnswerThatCannotBeReadGivesTheTitleScreenBack) {
    struct Case {
        const char* request;
        std::function<std::vector<char>()> answer;
        std::size_t textLengthAt;  // the length word of the answer's first text field
    };
    const Case cases[] = {
        {"req_login_server",
         [] { return testserver::WireBody(*net::findMessageByName("ack_login_server")).frame(); }, 20},
        {"req_login_info", [this] { return game_.state().loginInfo().frame(); }, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        game_.setSilent(c.request, true);
        toAnsweredTitleScreen();
        ASSERT_TRUE(tapNode(startButton()));
        ASSERT_TRUE(pumpUntil([&] { return serverGot(c.request) == 1; }));
        std::vector<char> frame = c.answer();
        ASSERT_GT(frame.size(), c.textLengthAt + 4);
        for (std::size_t i = 0; i < 4; ++i) frame[c.textLengthAt + i] = i == 3 ? '\x7f' : '\xff';
        game_.pushRaw(frame);
        ASSERT_TRUE(pumpUntil([] { return open(WINDOW_DIALOG) != nullptr; }));
        pumpFor(300ms);
        EXPECT_EQ(open(WINDOW_WAIT), nullptr);
        EXPECT_EQ(sceneId(), SCENE_HOME);
        EXPECT_TRUE(startButton()->isTouchEnabled());

        game_.resetMisbehaviour();
        open(WINDOW_DIALOG)->removeFromParentAndCleanup(true);
        startToTheBattle();
        restartClient();
    }
}

}  // namespace
