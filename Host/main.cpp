// The desktop host: plays the Java side and the device, and runs the game's main loop headless.
//
// It creates the application delegate on a device surface, plays the Java side (HostJavaSide)
// and a player (HostPlayer: the opening story, the start button), and steps the main loop at a
// fixed step, in real time or as fast as it can; a fast run paces the clock and the network
// (FixedStepPacer). By default it first starts the local game server and login web service on
// loopback and points the login base URL at them; the saved state chooses the first scene after
// login (town hub, rest stop or battle). It prints a readable trace and a summary, and exits
// non-zero when the road from the logo does not reach the first scene it names. With a snapshot
// folder it also writes images of the screens and scenes (Snapshots), holding the player's taps
// while one waits for its screen to settle.
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "AppDelegate.h"
#include "Engine/Director.h"
#include "Engine/FileUtils.h"
#include "Engine/HttpClient.h"
#include "Engine/System.h"
#include "Engine/UserDefault.h"
#include "FixedStepPacer.h"
#include "GUI/SceneBase.h"
#include "GUI/UIManager.h"
#include "GameWiring.h"
#include "HostJavaSide.h"
#include "HostOptions.h"
#include "HostPlayer.h"
#include "HostTrace.h"
#include "LocalServers.h"
#include "Net/HttpProxy.h"
#include "Net/INetPacket.h"
#include "SceneManager.h"
#include "Snapshots.h"

namespace {

using Clock = std::chrono::steady_clock;

int expectedScene(const std::string& state) {
    if (state == "town") return SCENE_SELECT;
    if (state == "rest") return SCENE_REST;
    return SCENE_PLAY;
}

bool isBoxOpen() {
    for (const int id : {WINDOW_DIALOG, WINDOW_SYSTEM_DIALOG}) {
        if (UIManager::hasInstance() && UIManager::instance()->findForm(id) != nullptr) return true;
    }
    return false;
}

void setUpFiles(const HostOptions& options) {
    engine::FileUtils* const files = engine::FileUtils::getInstance();
    if (!options.data.empty()) {
        char resolved[PATH_MAX];
        files->setResourceRoot(::realpath(options.data.c_str(), resolved) != nullptr ? resolved : options.data);
    }
    if (!options.writable.empty()) {
        files->setWritablePath(options.writable);
    }
    engine::UserDefault::getInstance()->setFilePath(files->getWritablePath() + "host_userdefault.json");
    engine::UserDefault::getInstance()->setBoolForKey("ShowedFirstStoryStatus", options.storySeen);
}

void observeTheGame(HostTrace& trace, Snapshots& snapshots) {
    SceneManager::instance()->setSceneObserver([&trace, &snapshots](int id) {
        trace.sceneEntered(id);
        snapshots.sceneEntered(HostTrace::sceneName(id), SceneManager::instance()->getCurrentScene());
    });
    UIManager::instance()->setFormObserver([&trace, &snapshots](int id, const Form* form, bool opened) {
        trace.screenRegistered(id, form, opened);
        if (opened) snapshots.screenOpened(id, HostTrace::windowName(id));
    });
    wiring::setMessageObserver([&trace](wiring::Direction direction, const INetPacket& message) {
        switch (direction) {
            case wiring::Direction::Sent:
                trace.messageSent(message.tostring());
                break;
            case wiring::Direction::Received:
                trace.messageReceived(message);
                break;
            case wiring::Direction::Handled:
                trace.messageHandled(message);
                break;
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    bool helpShown = false;
    if (!parseHostOptions(argc, argv, options, helpShown)) return 2;
    if (helpShown) return 0;
    HostTrace trace(options.trace);
    if (!trace.isFileOpen()) {
        std::fprintf(stderr, "qel_host: cannot write the trace file %s\n", options.trace.c_str());
        return 2;
    }
    setUpFiles(options);
    engine::sys::srand48(options.seed);
    engine::sys::seedRandom01(options.seed);
    const int target = expectedScene(options.state);

    std::unique_ptr<LocalServers> servers;
    if (options.loginUrl.empty()) {
        servers = std::make_unique<LocalServers>();
        if (!servers->start()) return 1;
        servers->applySavedState(options.state);
        trace.line("local servers with the saved state \"%s\"", options.state.c_str());
    }
    trace.line("the first scene after login should be the %s", HostTrace::sceneName(target));

    HostJavaSide javaSide(options.account, options.platform, trace);
    std::unique_ptr<FixedStepPacer> pacer;
    if (!options.realTime) {
        const std::int64_t start = options.startTime > 0 ? options.startTime : engine::sys::time();
        LocalServers* const local = servers.get();
        std::function<bool()> networkSettled;
        if (local != nullptr) networkSettled = [local] { return local->isGameNetworkSettled(); };
        pacer = std::make_unique<FixedStepPacer>(start, options.step, std::move(networkSettled), trace);
    }
    auto app = std::make_unique<AppDelegate>();
    app->setSurfaceSize(engine::Size(640, 1136));
    Snapshots snapshots(options.snapshots, options.snapshotFrames, trace);
    observeTheGame(trace, snapshots);
    app->applicationDidFinishLaunching();
    const std::string loginUrl = servers ? servers->loginBaseUrl() : options.loginUrl;
    net::HttpProxy::instance()->setBaseUrls(loginUrl, loginUrl + "pay/");
    std::fprintf(stderr, "qel_host: login base URL %s\n", loginUrl.c_str());

    engine::Director* const director = engine::Director::getInstance();
    HostPlayer player(trace);
    const Clock::time_point started = Clock::now();
    long framesAfter = -1;  // counts down once the first game scene is entered
    bool boxOnHome = false;
    std::string verdict = "the first scene after login was not reached in time";
    bool done = false;

    for (long frame = 1;; ++frame) {
        const Clock::time_point frameStart = Clock::now();
        javaSide.answerPendingCalls();
        if (pacer) pacer->beforeFrame(frame);
        trace.setGameTime(static_cast<double>(frame) * options.step);
        director->mainLoop(options.step);
        trace.flushScreens();
        if (director->isEnding()) {
            verdict = "the application ended";
            break;
        }
        if (!snapshots.isWaiting()) player.play();  // a player looks before tapping on
        trace.flushScreens();
        snapshots.frameEnded(frame, static_cast<double>(frame) * options.step);
        const int scene = SceneManager::instance()->getCurrentSceneId();
        if (scene == SCENE_HOME && isBoxOpen() && !boxOnHome) {
            boxOnHome = true;
            verdict = "a message box stopped the road on the title screen";
        }
        if (framesAfter < 0 && SceneManager::isCoveredByTransition(scene)) {
            done = scene == target;
            verdict = std::string("entered the ") + HostTrace::sceneName(scene) +
                      (done ? "" : std::string(", expected the ") + HostTrace::sceneName(target));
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
        } else if (!servers && framesAfter < 0 && scene == SCENE_HOME) {
            // Waiting on a server elsewhere: let the network threads run.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    const double wall = std::chrono::duration<double>(Clock::now() - started).count();
    trace.summary(done, verdict, director->getTotalFrames());
    std::fprintf(stderr, "qel_host: %u frames in %.1f s of wall time\n", director->getTotalFrames(), wall);
    wiring::setMessageObserver(nullptr);
    UIManager::instance()->setFormObserver(nullptr);
    app.reset();
    director->end();
    director->mainLoop(0.f);
    engine::HttpClient::destroyInstance();
    return done ? 0 : 1;
}
