// The embedded default of the host: the local game server and login web service on loopback,
// sharing one token book, the game server's saved state chosen by the scene the road should
// reach first, and whether the client's connection to it has nothing on the way.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TestServer/GameServer.h"
#include "TestServer/LoginWebService.h"

// Gives the game server the saved state that leads to the first scene "town" (the town hub),
// "rest" (the rest stop) or "battle" after login, or "chapter1": a run of chapter 1 that the town
// offers to continue, with the kit auto-battle plays with (`BattleKit`); "roundtrip" is such a run
// left at the last level of the chapter's second part; "defeat" is a run of chapter 1 at its first
// level with a hero too weak to win it.
void applySavedState(testserver::GameServer& game, const std::string& state);
// The names of the saved states, in their order: "town", "rest", "battle", "lobby", ...
std::vector<std::string> savedStateNames();
bool isSavedState(const std::string& name);

class LocalServers {
public:
    LocalServers();
    ~LocalServers();
    LocalServers(const LocalServers&) = delete;
    LocalServers& operator=(const LocalServers&) = delete;

    // Starts both; false (logged) when one cannot.
    bool start();
    std::string loginBaseUrl() const { return web_ ? web_->baseUrl() : std::string(); }

    void applySavedState(const std::string& state) { ::applySavedState(game_, state); }
    // Whether the game connection and this server have nothing on the way (true before the
    // client made its socket proxy).
    bool isGameNetworkSettled() const;

private:
    std::shared_ptr<testserver::TokenBook> tokens_ = std::make_shared<testserver::TokenBook>();
    testserver::GameServer game_{tokens_};
    std::unique_ptr<testserver::LoginWebService> web_;
};
