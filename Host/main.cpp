// The desktop host: plays the Java side and the device, and runs the game's main loop headless.
//
// It creates the application delegate on a device surface, sets the platform id through the
// native callback the Java side calls, answers the platform SDK's login with the configured
// account through the login callback, taps the title screen's start button through the event
// dispatcher once the web login has answered, and steps the main loop at a fixed step, as fast as
// it can or in real time. By default it first starts the local game server and login web service
// on loopback and points the login base URL at them; the saved state chooses the first scene
// after login (town hub, rest stop or battle). It prints a readable trace and a summary, and
// exits non-zero when the road from the logo to the first scene fails.
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "Android/JavaClasses.h"
#include "Android/Jni.h"
#include "AppDelegate.h"
#include "Engine/Director.h"
#include "Engine/EventDispatcher.h"
#include "Engine/FileUtils.h"
#include "Engine/Log.h"
#include "Engine/UIButton.h"
#include "Engine/UserDefault.h"
#include "GUI/Start/HomeForm.h"
#include "GUI/UIManager.h"
#include "GameWiring.h"
#include "HostTrace.h"
#include "Logic/EntityMgr.h"
#include "Logic/Login.h"
#include "Logic/Player.h"
#include "Net/HttpProxy.h"
#include "Net/INetPacket.h"
#include "SDK/NativeCallbacks.h"
#include "SDK/SDKBase.h"
#include "SceneManager.h"
#include "TestServer/GameServer.h"
#include "TestServer/LoginWebService.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    long frames = 0;          // 0: until the first game scene, then `after` frames
    long after = 180;         // frames run after the first game scene is entered
    float step = 1.f / 60;
    bool realTime = false;
    double timeout = 30;      // wall seconds for the road
    std::string data;
    std::string account = "host-player";
    int platform = 7;
    std::string state = "battle";  // town, rest or battle (the embedded server's saved state)
    std::string loginUrl;          // set: use that login web service, start no local servers
    std::string trace;
    bool storySeen = true;
};

void printUsage() {
    std::printf(
        "usage: qel_host [options]\n"
        "  --data DIR         resource root (the data set)\n"
        "  --state S          saved state of the local server: town, rest or battle (default battle)\n"
        "  --account TEXT     the platform account's login text (default host-player)\n"
        "  --platform N       platform id set by the Java side (default 7)\n"
        "  --login-url URL    use this login web service and its game server instead of the local ones\n"
        "  --frames N         run exactly N frames (default: until the first scene, then --after)\n"
        "  --after N          frames to run after the first scene after login (default 180)\n"
        "  --step SECONDS     fixed step of one frame (default 1/60)\n"
        "  --realtime         step in real time (default: as fast as it can)\n"
        "  --timeout SECONDS  wall-clock limit of the road (default 30)\n"
        "  --story            play the opening story as on a first run (default: seen before)\n"
        "  --trace FILE       also write the trace to FILE\n");
}

bool parseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0';
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        double number = 0;
        if (arg == "--help") {
            printUsage();
            std::exit(0);
        } else if (arg == "--realtime") {
            options.realTime = true;
        } else if (arg == "--story") {
            options.storySeen = false;
        } else if (!hasValue) {
            std::fprintf(stderr, "qel_host: unknown or incomplete option \"%s\"\n", arg.c_str());
            return false;
        } else if (arg == "--data") {
            options.data = argv[++i];
        } else if (arg == "--state") {
            options.state = argv[++i];
            if (options.state != "town" && options.state != "rest" && options.state != "battle") {
                std::fprintf(stderr, "qel_host: the state is town, rest or battle, not \"%s\"\n", argv[i]);
                return false;
            }
        } else if (arg == "--account") {
            options.account = argv[++i];
        } else if (arg == "--login-url") {
            options.loginUrl = argv[++i];
        } else if (arg == "--trace") {
            options.trace = argv[++i];
        } else if (!parseNumber(argv[++i], number) || number < 0) {
            std::fprintf(stderr, "qel_host: bad value \"%s\" for %s\n", argv[i], arg.c_str());
            return false;
        } else if (arg == "--platform") {
            options.platform = static_cast<int>(number);
        } else if (arg == "--frames") {
            options.frames = static_cast<long>(number);
        } else if (arg == "--after") {
            options.after = static_cast<long>(number);
        } else if (arg == "--step" && number > 0 && number <= 10) {
            options.step = static_cast<float>(number);
        } else if (arg == "--timeout" && number > 0) {
            options.timeout = number;
        } else {
            std::fprintf(stderr, "qel_host: unknown option or bad value for \"%s\"\n", arg.c_str());
            printUsage();
            return false;
        }
    }
    return true;
}

int expectedScene(const std::string& state) {
    if (state == "town") return SCENE_SELECT;
    if (state == "rest") return SCENE_REST;
    return SCENE_PLAY;
}

// The saved state on the local game server that leads to each first scene.
void applySavedState(testserver::GameServer& server, const std::string& state) {
    server.editState([&state](testserver::PlayerState& saved) {
        testserver::WireBody& info = saved.loginInfo();
        if (state == "town") {
            info.setInt("current_chapter", 1);
            info.setText("chapter_levels", "{12,0}");
        } else if (state == "rest") {
            info.setInt("current_chapter", 0);
            info.setInt("rest_guide", 1);
        } else {
            info.setInt("current_chapter", 0);
            info.setText("chapter_saved_levels", "{3}");
        }
    });
}

// The local servers of the embedded default.
struct LocalServers {
    std::shared_ptr<testserver::TokenBook> tokens = std::make_shared<testserver::TokenBook>();
    testserver::GameServer game{tokens};
    std::unique_ptr<testserver::LoginWebService> web;
    std::size_t transcriptSeen = 0;

    bool start(HostTrace& trace) {
        if (!game.start()) {
            trace.line("the local game server could not start");
            return false;
        }
        testserver::LoginWebOptions webOptions;
        webOptions.gamePort = game.port();
        web = std::make_unique<testserver::LoginWebService>(tokens, webOptions);
        if (!web->start()) {
            trace.line("the local login web service could not start");
            return false;
        }
        trace.line("local game server on 127.0.0.1:%d, login web service at %s", game.port(), web->baseUrl().c_str());
        return true;
    }
    // What the game server received since the last call: the client's messages as sent.
    void traceReceived(HostTrace& trace) {
        const std::vector<testserver::TranscriptEntry> entries = game.transcript().entries();
        for (; transcriptSeen < entries.size(); ++transcriptSeen) {
            const testserver::TranscriptEntry& entry = entries[transcriptSeen];
            if (entry.kind == testserver::TranscriptEntry::Kind::Received) {
                trace.messageSent(entry.text);
            }
        }
    }
    ~LocalServers() {
        if (web) web->stop();
        game.stop();
    }
};

// Plays the Java side: the platform SDK's login answers with the account on its own thread, as
// the app does, through the native login callback.
std::shared_ptr<jni::SdkApiScript> installJavaSide(const Options& options, HostTrace& trace) {
    auto script = std::make_shared<jni::SdkApiScript>();
    script->version = "1.0.0";
    script->versionCode = 1;
    script->deviceId = "host-device";
    const std::string account = options.account;
    script->onLogin = [account, &trace] {
        trace.line("platform SDK: login asked; answering with the configured account");
        std::thread([account] {
            JNIEnv* const env = &jni::currentEnvironment();
            jclass const cls = env->findClass(jni::kNativeApiClass);
            sdk_native::LoginCallBack(env, cls, env->newStringUTF(account), SDK_STATE_SUCCESS);
        }).detach();
    };
    script->onLogout = [] {
        std::thread([] {
            JNIEnv* const env = &jni::currentEnvironment();
            sdk_native::LogoutCallback(env, env->findClass(jni::kNativeApiClass), SDK_STATE_SUCCESS);
        }).detach();
    };
    jni::installSdkApi(script);
    jni::installTalkingData();
    JNIEnv* const env = &jni::currentEnvironment();
    sdk_native::SetPlatfrom(env, env->findClass(jni::kNativeApiClass), options.platform);
    return script;
}

// Taps the title screen's start button once the web login has answered and the button takes
// touches; true when it tapped.
bool tapStartWhenReady(HostTrace& trace) {
    HomeForm* const home = HomeForm::getOpen();
    const Player* const player = EntityMgr::hasInstance() ? EntityMgr::instance()->getPlayer() : nullptr;
    if (home == nullptr || player == nullptr || !player->getLogin()->isAnswered()) {
        return false;
    }
    engine::ui::Button* const start = home->getStartButton();
    if (start == nullptr || !start->isTouchEnabled() || UIManager::instance()->findForm(WINDOW_WAIT) != nullptr) {
        return false;
    }
    const engine::Size size = start->getContentSize();
    const engine::Vec2 centre = start->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    const bool claimed = engine::Director::getInstance()->getEventDispatcher()->tap(centre);
    trace.line("tap on the start button at (%.0f, %.0f)%s", static_cast<double>(centre.x),
               static_cast<double>(centre.y), claimed ? "" : " was not taken");
    return claimed;
}

bool isBoxOpen() {
    for (const int id : {WINDOW_DIALOG, WINDOW_SYSTEM_DIALOG}) {
        if (UIManager::hasInstance() && UIManager::instance()->findForm(id) != nullptr) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) return 2;
    HostTrace trace(options.trace);
    if (!trace.isFileOpen()) {
        std::fprintf(stderr, "qel_host: cannot write the trace file %s\n", options.trace.c_str());
        return 2;
    }
    engine::FileUtils* const files = engine::FileUtils::getInstance();
    if (!options.data.empty()) {
        char resolved[PATH_MAX];
        files->setResourceRoot(::realpath(options.data.c_str(), resolved) != nullptr ? resolved : options.data);
    }
    engine::UserDefault::getInstance()->setFilePath(files->getWritablePath() + "host_userdefault.json");
    engine::UserDefault::getInstance()->setBoolForKey("ShowedFirstStoryStatus", options.storySeen);

    std::unique_ptr<LocalServers> servers;
    if (options.loginUrl.empty()) {
        servers = std::make_unique<LocalServers>();
        if (!servers->start(trace)) return 1;
        applySavedState(servers->game, options.state);
        trace.line("saved state \"%s\": the first scene should be %s", options.state.c_str(),
                   HostTrace::sceneName(expectedScene(options.state)));
    }

    const std::shared_ptr<jni::SdkApiScript> script = installJavaSide(options, trace);
    auto app = std::make_unique<AppDelegate>();
    app->setSurfaceSize(engine::Size(640, 1136));
    SceneManager::instance()->setSceneObserver([&trace](int id) { trace.sceneEntered(id); });
    LocalServers* const local = servers.get();
    wiring::setMessageObserver([&trace, local](wiring::Direction direction, const INetPacket& message) {
        if (local != nullptr) {
            local->traceReceived(trace);  // what the server got comes before its answer
        }
        if (direction == wiring::Direction::Received) {
            trace.messageReceived(message);
        } else if (local == nullptr) {
            trace.messageSent(message.tostring());
        }
    });
    app->applicationDidFinishLaunching();
    const std::string loginUrl = servers ? servers->web->baseUrl() : options.loginUrl;
    net::HttpProxy::instance()->setBaseUrls(loginUrl, loginUrl + "pay/");
    trace.line("login base URL %s", loginUrl.c_str());

    engine::Director* const director = engine::Director::getInstance();
    const Clock::time_point started = Clock::now();
    const int target = expectedScene(options.state);
    long framesAfter = -1;  // counts down once the first game scene is entered
    bool tapped = false;
    bool boxOnHome = false;
    std::string verdict = "the first scene after login was not reached in time";
    bool done = false;
    double gameTime = 0;

    for (long frame = 1;; ++frame) {
        const Clock::time_point frameStart = Clock::now();
        director->mainLoop(options.step);
        gameTime += options.step;
        trace.setGameTime(gameTime);
        if (servers) servers->traceReceived(trace);
        trace.checkScreens();
        if (director->isEnding()) {
            verdict = "the application ended";
            break;
        }
        const int scene = SceneManager::instance()->getCurrentSceneId();
        if (!tapped && scene == SCENE_HOME) tapped = tapStartWhenReady(trace);
        if (scene == SCENE_HOME && isBoxOpen() && !boxOnHome) {
            boxOnHome = true;
            verdict = "a message box stopped the road on the title screen";
        }
        if (framesAfter < 0 && SceneManager::isCoveredByTransition(scene)) {
            done = !servers || scene == target;
            verdict = done ? std::string("entered the ") + HostTrace::sceneName(scene)
                           : std::string("entered the ") + HostTrace::sceneName(scene) + ", expected the " +
                                 HostTrace::sceneName(target);
            framesAfter = options.after;
        }
        if (options.frames > 0) {
            if (frame >= options.frames) break;
        } else if (framesAfter >= 0 && framesAfter-- == 0) {
            break;
        } else if (boxOnHome) {
            break;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - started).count();
        if (framesAfter < 0 && wall > options.timeout) break;
        if (options.realTime) {
            std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(options.step));
        } else if (framesAfter < 0 && scene == SCENE_HOME) {
            // Waiting on the network: let its threads run.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    const double wall = std::chrono::duration<double>(Clock::now() - started).count();
    trace.summary(done, verdict, director->getTotalFrames(), wall);
    wiring::setMessageObserver(nullptr);
    app.reset();
    director->end();
    director->mainLoop(0.f);
    return done ? 0 : 1;
}
