// The fixture of the road tests: the application shell against the local game server and login
// web service, started in-process on loopback, with a platform SDK that logs the account
// "road-account" in at once; helpers that run to the answered title screen, start, lose the
// connection and end one client so the next case starts afresh against the same servers, and
// that play a road through the host's road player as the host plays it.
#pragma once

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/UIButton.h"
#include "Engine/support/FramePump.h"
#include "GUI/Start/HomeForm.h"
#include "FixedStepPacer.h"
#include "HostTrace.h"
#include "LocalServers.h"
#include "NetworkSettleWait.h"
#include "Road.h"
#include "RoadPlayer.h"
#include "SDK/NativeCallbacks.h"
#include "SDK/SDKBase.h"
#include "Shell/ShellFixture.h"
#include "TestServer/GameServer.h"
#include "TestServer/LoginWebService.h"
#include "TestServer/NetworkSettle.h"

class RoadFixture : public ShellFixture {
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
        ASSERT_TRUE(testsupport::pumpUntil([] {
            return HomeForm::getOpen() != nullptr && player()->getLogin()->isAnswered() && open(WINDOW_WAIT) == nullptr;
        }));
    }

    // Runs frames in real time for a while, so that other threads get their turn: only to see
    // that something does not happen. What must happen is waited for with `pumpUntil`, and what
    // takes game time with `stepSeconds`.
    static void pumpFor(std::chrono::milliseconds time) {
        testsupport::pumpUntil([] { return false; }, testsupport::mainLoopFrame, time);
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
        serverAtClientStart_ = game_.backlog();
    }

    static engine::ui::Button* startButton() { return HomeForm::getOpen()->getStartButton(); }
    // Starts from the title screen and waits for the battle the fresh account begins with.
    static void startToTheBattle() {
        ASSERT_TRUE(tapNode(startButton()));
        ASSERT_TRUE(testsupport::pumpUntil([] { return sceneId() == SCENE_PLAY; }));
        stepThroughTransitionIn();
    }
    // Drops the connection from the server's side and answers the lost-connection question.
    void loseTheConnection() {
        game_.dropConnection();
        ASSERT_TRUE(testsupport::pumpUntil([] { return open(WINDOW_SYSTEM_DIALOG) != nullptr; }));
        EXPECT_FALSE(SocketProxy::instance()->isConnected());
    }
    static void answerTheQuestion(const char* button) {
        stepSeconds(0.6f);  // the question's pop-in
        ASSERT_TRUE(tapNode(findShown(open(WINDOW_SYSTEM_DIALOG), button)));
    }
    static bool boxOpen() { return open(WINDOW_DIALOG) != nullptr || open(WINDOW_SYSTEM_DIALOG) != nullptr; }
    std::size_t serverGot(const char* name) {
        return game_.transcript().count(testserver::TranscriptEntry::Kind::Received, name);
    }

    // Starts the game as the host does for the road's settings (its saved state, which `edit` may
    // then change on the server, and whether the story was seen), and plays the road to its end.
    // Each frame waits for the network to settle, so the road's waits, which end in game time,
    // never race the servers, and once the road ends the server has judged all it was sent. The
    // limit of wall time only stops a road that hangs; it is wide enough for a whole level under a
    // sanitizer on a loaded machine.
    void playRoad(const Road& road, const std::function<void(testserver::PlayerState&)>& edit = nullptr,
                  double waitLimit = RoadPlayer::kDefaultWaitLimitSeconds) {
        startRoad(road, edit, waitLimit);
        NetworkSettleWait settle([this] { return isGameNetworkSettled(); }, [](double limitSeconds) {
            ADD_FAILURE() << "the network did not settle within " << limitSeconds << " s";
        });
        double gameTime = 0;
        ASSERT_TRUE(testsupport::pumpUntil([this] { return roadPlayer_->isFinished(); },
                                           [this, &settle, &gameTime] {
                                               settle.wait();
                                               testsupport::mainLoopFrame();
                                               gameTime += 1.0 / 60;
                                               roadPlayer_->afterFrame(gameTime);
                                           },
                                           kRoadWallLimit));
        settle.wait();
    }
    // Plays a long road as the host's fast run does: the clock follows the frames and each frame
    // waits for the network to settle (no real-time pause between frames), until the road ends or
    // the frame cap.
    void playRoadPaced(const Road& road, long frameCap) {
        startRoad(road, nullptr, RoadPlayer::kDefaultWaitLimitSeconds);
        HostTrace trace("");
        FixedStepPacer pacer(kPacedStartTime, kPacedStep, [this] { return isGameNetworkSettled(); }, trace);
        for (long frame = 1; frame <= frameCap && !roadPlayer_->isFinished(); ++frame) {
            pacer.beforeFrame(frame);
            engine::Director::getInstance()->mainLoop(static_cast<float>(kPacedStep));
            roadPlayer_->afterFrame(static_cast<double>(frame) * kPacedStep);
        }
        ASSERT_TRUE(roadPlayer_->isFinished()) << "the road did not end within " << frameCap << " frames";
    }
    // Whether the client's game connection and the game server have nothing on the way (true
    // before the client made its socket proxy).
    bool isGameNetworkSettled() const {
        return !SocketProxy::hasInstance() ||
               testserver::isNetworkSettled(*SocketProxy::instance(), game_, serverAtClientStart_);
    }
    void startRoad(const Road& road, const std::function<void(testserver::PlayerState&)>& edit, double waitLimit) {
        if (!road.settings.savedState.empty()) {
            applySavedState(game_, road.settings.savedState);
        }
        if (edit) {
            game_.editState(edit);
        }
        engine::UserDefault::getInstance()->setBoolForKey("ShowedFirstStoryStatus", !road.settings.firstRun);
        launch();
        net::HttpProxy::instance()->setBaseUrls(web_.baseUrl(), web_.baseUrl() + "pay/");
        RoadHooks hooks;
        hooks.log = [this](const std::string& line) { roadLog_.push_back(line); };
        roadPlayer_ = std::make_unique<RoadPlayer>(road, std::move(hooks), waitLimit);
    }
    // A road written beside the data set's roads, so that it can play them.
    static Road roadOf(const std::string& text) {
        const auto readFile = [](const std::string& path, std::string& contents) {
            std::ifstream in(path);
            std::stringstream read;
            read << in.rdbuf();
            contents = read.str();
            return static_cast<bool>(in);
        };
        const RoadLoad load = parseRoad(text, kRoadsFolder + "/test.road", "test.road", readFile);
        EXPECT_TRUE(load.ok) << load.error;
        return load.road;
    }
    // One of the data set's roads by its name ("town" plays Data/roads/town.road).
    static Road dataSetRoad(const std::string& name) {
        const RoadLoad load = loadRoadFiles({{kRoadsFolder + "/" + name + ".road", name}});
        EXPECT_TRUE(load.ok) << load.error;
        return load.road;
    }
    // Success when the road played has not failed; else its failure and log.
    testing::AssertionResult roadPlayedThrough() const {
        if (roadPlayer_ == nullptr || !roadPlayer_->hasFailed()) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << roadPlayer_->failure() << "\n" << testing::PrintToString(roadLog_);
    }
    // How many lines of the road's log begin with `start`.
    long roadLogCount(const std::string& start) const {
        return static_cast<long>(std::count_if(roadLog_.begin(), roadLog_.end(),
                                               [&start](const std::string& line) { return line.rfind(start, 0) == 0; }));
    }
    bool roadLogged(const std::string& start) const { return roadLogCount(start) > 0; }

    inline static const std::string kRoadsFolder = QEL_SOURCE_DIR "/Data/roads";
    static constexpr double kPacedStep = 1.0 / 60;
    static constexpr std::chrono::milliseconds kRoadWallLimit{300000};
    static constexpr std::int64_t kPacedStartTime = 1700000000;
    std::unique_ptr<RoadPlayer> roadPlayer_;
    std::vector<std::string> roadLog_;
    std::shared_ptr<testserver::TokenBook> tokens_ = std::make_shared<testserver::TokenBook>();
    testserver::GameServer game_{tokens_};
    testserver::LoginWebService web_{tokens_};
    testserver::GameServer::Backlog serverAtClientStart_;  // once the clients before this one had gone
};
