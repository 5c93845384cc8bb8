// The local servers as one program for the host and for manual runs: the game server and the
// login web service on 127.0.0.1, sharing their tokens, until interrupted. The options, scripted
// misbehaviour included, are in CommandLine.h; `qel-testserver --help` lists them.
// The gouyu top-ups it sells come from the shop table (Data/Config/TblShop.json by default).
// With port 0 the system picks one; the ports in use are printed.
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestServer/CommandLine.h"
#include "TestServer/GameServer.h"
#include "TestServer/LoginWebService.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) { stopRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
    testserver::ServerSetup setup = testserver::defaultSetup();
    std::string error;
    if (!testserver::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), setup, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (setup.help) {
        std::fputs(testserver::commandLineHelp().c_str(), stdout);
        return 0;
    }
    setup.game.payCatalogue = testserver::loadPayCatalogue(setup.shopTable);
    if (setup.game.payCatalogue.empty()) std::fprintf(stderr, "no top-ups: cannot read %s\n", setup.shopTable.c_str());
    auto tokens = std::make_shared<testserver::TokenBook>();
    testserver::GameServer game(tokens, setup.game);
    if (!game.start()) {
        std::fprintf(stderr, "game server: cannot listen on port %d\n", setup.game.port);
        return 1;
    }
    setup.web.gamePort = game.port();
    testserver::LoginWebService web(tokens, setup.web);
    if (!web.start()) {
        std::fprintf(stderr, "login web service: cannot listen on port %d\n", setup.web.port);
        return 1;
    }
    testserver::applyScript(setup, game, web);
    std::printf("game server on 127.0.0.1:%d, login web service at %s\n", game.port(), web.baseUrl().c_str());
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    // Timed misbehaviour counts from the moment a client connects and pauses while none is.
    using Clock = std::chrono::steady_clock;
    std::vector<Clock::time_point> due(setup.timed.size());
    bool connected = false;
    while (stopRequested == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const Clock::time_point now = Clock::now();
        const bool connectedNow = game.hasClient();
        for (std::size_t i = 0; i < setup.timed.size(); ++i) {
            if (connectedNow && !connected) due[i] = now + setup.timed[i].every;
            if (!connectedNow || now < due[i]) continue;
            setup.timed[i].act(game);
            due[i] = now + setup.timed[i].every;
        }
        connected = connectedNow;
    }
    web.stop();
    game.stop();
    return 0;
}
