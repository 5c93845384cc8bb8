// The local servers' command line, so a game team can point a client at a server that misbehaves
// without writing code. One table of options (CommandLine.cpp) names each option, its argument
// and what it does, and maps it onto the scripting calls of the game server and the login web
// service; `--help` prints that table. Scripted answers (result codes, delays, silence, dropping
// on a request, split and merged writes, raw web answers) are set once both servers run; timed
// misbehaviour (pushes, bad lengths, garbage, dropped connections) repeats at its interval while
// a client is connected.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "TestServer/GameServer.h"
#include "TestServer/LoginWebService.h"

namespace testserver {

struct TimedMisbehaviour {
    std::chrono::milliseconds every{0};
    std::function<void(GameServer&)> act;
};

struct ServerSetup {
    GameServerOptions game;
    LoginWebOptions web;
    std::string shopTable = "Data/Config/TblShop.json";
    bool help = false;
    // Applied once, after both servers started.
    std::vector<std::function<void(GameServer&, LoginWebService&)>> script;
    std::vector<TimedMisbehaviour> timed;
};

// The defaults of the program: game server on 18081, login web service on 18080.
ServerSetup defaultSetup();

// Reads the arguments that follow the program name into `setup`; false, with `error` naming the
// option and what is wrong, for an unknown option, a missing or malformed argument or a message
// class the catalogue does not have.
bool parseCommandLine(const std::vector<std::string>& args, ServerSetup& setup, std::string& error);

// The usage line and one line per option of the table.
std::string commandLineHelp();

// Applies the start-up script of `setup` to the running servers.
void applyScript(const ServerSetup& setup, GameServer& game, LoginWebService& web);

}  // namespace testserver
