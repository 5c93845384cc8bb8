// The local servers as one program for the host and for manual runs: the game server and the
// login web service on 127.0.0.1, sharing their tokens, until interrupted.
//   qel_testserver [--game-port N] [--web-port N] [--sign-word W] [--shop-table PATH]
// The gouyu top-ups it sells come from the shop table (Data/Config/TblShop.json by default).
// With port 0 (the default for neither) the system picks one; the ports in use are printed.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "TestServer/GameServer.h"
#include "TestServer/LoginWebService.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) { stopRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
    testserver::GameServerOptions gameOptions;
    gameOptions.port = 18081;
    testserver::LoginWebOptions webOptions;
    webOptions.port = 18080;
    std::string shopTable = "Data/Config/TblShop.json";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--game-port") {
            gameOptions.port = std::atoi(argv[i + 1]);
        } else if (option == "--web-port") {
            webOptions.port = std::atoi(argv[i + 1]);
        } else if (option == "--shop-table") {
            shopTable = argv[i + 1];
        } else if (option == "--sign-word") {
            gameOptions.signWord = argv[i + 1];
        } else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    gameOptions.payCatalogue = testserver::loadPayCatalogue(shopTable);
    if (gameOptions.payCatalogue.empty()) std::fprintf(stderr, "no top-ups: cannot read %s\n", shopTable.c_str());
    auto tokens = std::make_shared<testserver::TokenBook>();
    testserver::GameServer game(tokens, gameOptions);
    if (!game.start()) {
        std::fprintf(stderr, "game server: cannot listen on port %d\n", gameOptions.port);
        return 1;
    }
    webOptions.gamePort = game.port();
    testserver::LoginWebService web(tokens, webOptions);
    if (!web.start()) {
        std::fprintf(stderr, "login web service: cannot listen on port %d\n", webOptions.port);
        return 1;
    }
    std::printf("game server on 127.0.0.1:%d, login web service at %s\n", game.port(), web.baseUrl().c_str());
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (stopRequested == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    web.stop();
    game.stop();
    return 0;
}
