// The desktop host: plays the Java side and the device, runs the game's main loop headless and
// plays a road through it as a player would.
//
// It reads the road (RoadPlayer, from the road files the options name), creates the application
// delegate on a device surface, plays the Java side (HostJavaSide) and steps the main loop at a
// fixed step, in real time or as fast as it can; a fast run paces the clock and the network
// (FixedStepPacer) and, against a server elsewhere, keeps to real time while the game waits for it. By default it first starts the local game server and login web service on
// loopback, gives the game server the saved state the road asks for and points the login base
// URL at them. After each frame the road player takes its look. The host prints a readable trace
// and a summary, and exits non-zero when the road fails (naming the step and why) or does not end
// in time; a road file it cannot read is a usage error. With a snapshot folder it also writes
// images of the screens and scenes (Snapshots), holding the road's touches while one waits for its screen
// to settle.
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
#include "GUI/Windows.h"
#include "GameView.h"
#include "GameWiring.h"
#include "HostJavaSide.h"
#include "HostOptions.h"
#include "HostTrace.h"
#include "LocalServers.h"
#include "RoadPlayer.h"
#include "Net/HttpProxy.h"
#include "Net/INetPacket.h"
#include "Net/SocketProxy.h"
#include "NetworkSettleWait.h"
#include "SceneManager.h"
#include "Snapshots.h"

namespace {

using Clock = std::chrono::steady_clock;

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

// A server elsewhere outlives the run: the requests the road's last frames queued are written
// before the connection closes with the application (a closed app would drop them), so the next
// run against that server finds what this one did.
void writeTheLastRequests() {
    if (!SocketProxy::hasInstance()) return;
    NetworkSettleWait written(
        [] {
            const SocketProxy& proxy = *SocketProxy::instance();
            return !proxy.isConnected() || proxy.backlog().toWrite == 0;
        },
        [](double limitSeconds) {
            std::fprintf(stderr, "qel_host: the last requests were not written within %.0f s\n", limitSeconds);
        });
    written.wait();
}

// What the road reached when the run ended.
struct Verdict {
    bool done = false;
    std::string text = "the road did not end in time";
};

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
    const std::vector<RoadSource> roadFiles =
        roadFilesOf(options, engine::FileUtils::getInstance()->getResourceRoot() + "/roads");
    RoadLoad load = loadRoadFiles(roadFiles);
    if (!load.ok) {
        std::fprintf(stderr, "qel_host: %s\n", load.error.c_str());
        return 2;
    }
    const RoadSettings settings = load.road.settings;
    engine::UserDefault::getInstance()->setBoolForKey("ShowedFirstStoryStatus", !settings.firstRun);
    engine::sys::srand48(options.seed);
    engine::sys::seedRandom01(options.seed);
    std::string roadNames;
    for (const RoadSource& file : roadFiles) roadNames += (roadNames.empty() ? "" : ", ") + file.shownName;
    trace.line("road %s: %zu steps", roadNames.c_str(), load.road.steps.size());

    std::unique_ptr<LocalServers> servers;
    if (options.loginUrl.empty()) {
        servers = std::make_unique<LocalServers>();
        if (!servers->start()) return 1;
        if (!settings.savedState.empty()) servers->applySavedState(settings.savedState);
        trace.line("local servers with %s",
                   settings.savedState.empty() ? "a new account"
                                               : ("the saved state \"" + settings.savedState + "\"").c_str());
    }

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
    RoadHooks hooks;
    hooks.log = [&trace](const std::string& line) { trace.line("%s", line.c_str()); };
    hooks.platformBusy = [&javaSide] { return javaSide.hasPendingCalls(); };
    RoadPlayer road(std::move(load.road), std::move(hooks));
    const Clock::time_point started = Clock::now();
    long framesAfter = -1;  // counts down once the road has ended
    Verdict verdict;

    for (long frame = 1;; ++frame) {
        const Clock::time_point frameStart = Clock::now();
        const double gameTime = static_cast<double>(frame) * options.step;
        javaSide.answerPendingCalls();
        if (pacer) pacer->beforeFrame(frame);
        trace.setGameTime(gameTime);
        director->mainLoop(options.step);
        trace.flushScreens();
        if (director->isEnding()) {
            verdict.text = "the application ended";
            break;
        }
        road.afterFrame(gameTime, !snapshots.isWaiting());  // a player looks before touching
        trace.flushScreens();
        snapshots.frameEnded(frame, gameTime);
        if (road.hasFailed()) {
            verdict.text = road.failure();
            break;
        }
        if (framesAfter < 0 && road.isFinished()) {
            verdict.done = true;
            verdict.text = "the road was played to its end in the " +
                           std::string(HostTrace::sceneName(SceneManager::instance()->getCurrentSceneId())) +
                           " scene";
            framesAfter = options.after;
        }
        if (options.frames > 0) {
            if (frame >= options.frames) break;
        } else if (framesAfter >= 0 && framesAfter-- == 0) {
            break;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - started).count();
        if (framesAfter < 0 && wall > options.timeout) break;
        if (options.realTime) {
            std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(options.step));
        } else if (!servers && framesAfter < 0) {
            // A server elsewhere is not waited for: let the network threads run, and while the
            // game waits for its answer (the waiting form is up) keep the frames to real time, so
            // that a wait of the road, which ends in game time, outlasts the answer however
            // loaded the machine is.
            if (game_view::openScreen(WINDOW_WAIT) != nullptr) {
                std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(options.step));
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        }
    }
    if (!servers) writeTheLastRequests();
    const double wall = std::chrono::duration<double>(Clock::now() - started).count();
    trace.summary(verdict.done, verdict.text, director->getTotalFrames());
    if (!verdict.done) std::fprintf(stderr, "qel_host: road FAILED: %s\n", verdict.text.c_str());
    std::fprintf(stderr, "qel_host: %u frames in %.1f s of wall time\n", director->getTotalFrames(), wall);
    wiring::setMessageObserver(nullptr);
    UIManager::instance()->setFormObserver(nullptr);
    app.reset();
    director->end();
    director->mainLoop(0.f);
    engine::HttpClient::destroyInstance();
    return verdict.done ? 0 : 1;
}
