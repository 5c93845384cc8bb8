/*
 * Turns the program's arguments into a ServerSetup by way of one table, kOptions, which drives
 * both the parser and the help text. Some readers set plain values such as ports. The others
 * concern servers that the parser is not given, so they check their argument at once and queue a
 * function for later. One-time settings go to setup.script, which applyScript() runs in the order
 * of the arguments, and repeated acts go to setup.timed with their interval. The intended order is
 * defaultSetup(), parseCommandLine(), then applyScript() with both servers.
 */
#include "TestServer/CommandLine.h"

#include <algorithm>
#include <cstdint>

#include "Common/QelNumberText.h"
#include "Net/GameSocket.h"
#include "Net/MessageCatalogue.h"

namespace testserver {

namespace {

using std::chrono::milliseconds;

using qel::QelNumberText;

// "NAME=VALUE" split at the first "="; false without one or with an empty side.
bool splitPair(const std::string& text, char separator, std::string& name, std::string& value) {
    // Only the first separator counts, so the value may contain more of them: "a=b=c" gives "a"
    // and "b=c". The outputs are written only on success.
    const std::size_t at = text.find(separator);
    if (at == std::string::npos || at == 0 || at + 1 == text.size()) return false;
    name = text.substr(0, at);
    value = text.substr(at + 1);
    return true;
}

// Accepts 0 to 65535 and leaves the port as it was when the text is anything else.
bool readPort(const std::string& text, int& port) {
    long long value = 0;
    if (!QelNumberText::readWhole(text, 0, 65535, value)) return false;
    port = static_cast<int>(value);
    return true;
}

// Checked while parsing, so that a misspelt class name is reported at once instead of becoming a
// setting that no message ever matches.
bool isMessageClass(const std::string& name) { return net::findMessageByName(name) != nullptr; }

// Seconds (fractions allowed, at least 1 ms) as milliseconds.
bool readSeconds(const std::string& text, milliseconds& interval) {
    double seconds = 0;
    // The lower bound keeps the interval from being cut to 0 ms, which would leave no pause
    // between two acts; the upper one is a day.
    if (!QelNumberText::readDecimal(text, seconds) || seconds < 0.001 || seconds > 86400) return false;
    // The cast drops fractions of a millisecond: "1.5" becomes 1500 ms and "0.0015" becomes 1 ms.
    interval = milliseconds(static_cast<long long>(seconds * 1000));
    return true;
}

// A frame whose payload names a message key that no class has, then bytes that mean nothing.
std::vector<char> garbageFrame() {
    // Twenty bytes, all set to the filler at first. The loop overwrites the first 12 with three
    // 32-bit words, and the last 8 remain as the meaningless body.
    std::vector<char> payload(12 + 8, '\x5a');
    const std::int32_t words[3] = {0, 0x7abc, 0x7def};
    for (int i = 0; i < 3; ++i) {
        // Writes each word with its lowest byte first, whatever the byte order of the machine:
        // 0x7abc becomes bc 7a 00 00.
        for (int b = 0; b < 4; ++b) payload[static_cast<std::size_t>(i * 4 + b)] = static_cast<char>(words[i] >> (8 * b));
    }
    std::vector<char> frame;
    // The length word counts the payload alone, here 20, and not its own bytes. The frame is thus
    // well formed, and only its content is unknown to the client.
    net::appendLengthWord(frame, static_cast<std::int32_t>(payload.size()));
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

// A length word shorter than any message header: the client must close the connection.
std::vector<char> badLengthFrame() {
    std::vector<char> frame;
    // One below the smallest payload that the client's own FrameReader accepts. Taking the
    // constant from there keeps the length too short even if the header changes.
    net::appendLengthWord(frame, net::FrameReader::kMinPayload - 1);
    frame.insert(frame.end(), 4, '\0');
    return frame;
}

// One row of the option table. `apply` is a plain function pointer, so a reader cannot capture
// anything and works only on its argument and the setup.
struct Option {
    const char* name;
    const char* argument;  // empty: a flag
    const char* help;
    // Reads the argument into the setup; false when it is malformed.
    bool (*apply)(const std::string& argument, ServerSetup& setup);
};

// Queues a step that needs the running servers. Steps run after the reader has returned, so they
// must hold copies of what they use.
void addScript(ServerSetup& setup, std::function<void(GameServer&, LoginWebService&)> step) {
    setup.script.push_back(std::move(step));
}

void addTimed(ServerSetup& setup, milliseconds every, std::function<void(GameServer&)> act) {
    setup.timed.push_back({every, std::move(act)});
}

// An option whose argument is the interval of a fixed act.
bool readTimedAct(const std::string& argument, ServerSetup& setup, void (*act)(GameServer&)) {
    milliseconds every{0};
    // A malformed interval returns before anything is queued, so the setup stays unchanged.
    if (!readSeconds(argument, every)) return false;
    addTimed(setup, every, act);
    return true;
}

// The help lists the options in this order. An empty argument text marks a flag, for which the
// parser takes no further word from the command line.
const Option kOptions[] = {
    {"--help", "", "print this list and exit",
     [](const std::string&, ServerSetup& s) { return s.help = true; }},
    {"--game-port", "N", "game server port (0: the system picks one)",
     [](const std::string& a, ServerSetup& s) { return readPort(a, s.game.port); }},
    {"--web-port", "N", "login web service port (0: the system picks one)",
     [](const std::string& a, ServerSetup& s) { return readPort(a, s.web.port); }},
    {"--sign-word", "WORD", "the word of the login signature (default: the built-in one)",
     [](const std::string& a, ServerSetup& s) {
         s.game.signWord = a;
         return true;
     }},
    {"--shop-table", "PATH", "the shop table the gouyu top-ups come from",
     [](const std::string& a, ServerSetup& s) {
         s.shopTable = a;
         return true;
     }},
    {"--result", "REQUEST=CODE", "answer the request class with this result code",
     [](const std::string& a, ServerSetup& s) {
         std::string request, text;
         long long code = 0;
         // The order matters: `request` and `text` are filled only once the split has succeeded.
         // The range given to readWhole() makes the later cast to 32 bits lossless.
         if (!splitPair(a, '=', request, text) || !isMessageClass(request) ||
             !QelNumberText::readWhole(text, INT32_MIN, INT32_MAX, code)) {
             return false;
         }
         // Captures the class name and the code by value, because both are locals of this reader
         // and gone when applyScript() calls the step.
         addScript(s, [request, code](GameServer& g, LoginWebService&) {
             g.setResult(request, static_cast<std::int32_t>(code));
         });
         return true;
     }},
    {"--delay", "REQUEST=MS", "answer the request class this many milliseconds late",
     [](const std::string& a, ServerSetup& s) {
         std::string request, text;
         long long ms = 0;
         // Accepts delays from 0 up to 3600000 ms, which is one hour.
         if (!splitPair(a, '=', request, text) || !isMessageClass(request) ||
             !QelNumberText::readWhole(text, 0, 3600000, ms)) {
             return false;
         }
         addScript(s, [request, ms](GameServer& g, LoginWebService&) { g.setDelay(request, milliseconds(ms)); });
         return true;
     }},
    {"--silent", "REQUEST", "never answer the request class",
     [](const std::string& a, ServerSetup& s) {
         if (!isMessageClass(a)) return false;
         addScript(s, [a](GameServer& g, LoginWebService&) { g.setSilent(a, true); });
         return true;
     }},
    {"--drop-on", "REQUEST", "drop the connection when the request class arrives",
     [](const std::string& a, ServerSetup& s) {
         if (!isMessageClass(a)) return false;
         addScript(s, [a](GameServer& g, LoginWebService&) { g.dropOn(a); });
         return true;
     }},
    {"--split-writes", "BYTES", "write everything in pieces of this many bytes",
     [](const std::string& a, ServerSetup& s) {
         long long bytes = 0;
         // At least 1, since pieces of 0 bytes would never get anything written; at most 1048576.
         if (!QelNumberText::readWhole(a, 1, 1 << 20, bytes)) return false;
         addScript(s, [bytes](GameServer& g, LoginWebService&) { g.setSplitWrites(static_cast<std::size_t>(bytes)); });
         return true;
     }},
    {"--merge-answers", "COUNT", "hold answers until this many are ready, then write them at once",
     [](const std::string& a, ServerSetup& s) {
         long long count = 0;
         // Starts at 2, because holding back a single answer would merge nothing.
         if (!QelNumberText::readWhole(a, 2, 1000, count)) return false;
         addScript(s, [count](GameServer& g, LoginWebService&) { g.setMergeAnswers(static_cast<int>(count)); });
         return true;
     }},
    {"--push", "CLASS=SECONDS", "push an empty message of the class at this interval",
     [](const std::string& a, ServerSetup& s) {
         std::string name, text;
         milliseconds every{0};
         if (!splitPair(a, '=', name, text) || !isMessageClass(name) || !readSeconds(text, every)) return false;
         // The act runs again and again after parsing, so it owns its copy of the name.
         addTimed(s, every, [name](GameServer& g) { g.push(name); });
         return true;
     }},
    {"--bad-length", "SECONDS", "send a frame length shorter than a header at this interval",
     [](const std::string& a, ServerSetup& s) {
         // The inner lambda captures nothing, which lets it convert to the function pointer that
         // readTimedAct() takes. The frame is built anew for each push.
         return readTimedAct(a, s, [](GameServer& g) { g.pushRaw(badLengthFrame()); });
     }},
    {"--garbage", "SECONDS", "send a frame of an unknown message key and meaningless bytes at this interval",
     [](const std::string& a, ServerSetup& s) {
         return readTimedAct(a, s, [](GameServer& g) { g.pushRaw(garbageFrame()); });
     }},
    {"--drop-every", "SECONDS", "drop the connection at this interval",
     [](const std::string& a, ServerSetup& s) {
         return readTimedAct(a, s, [](GameServer& g) { g.dropConnection(); });
     }},
    {"--web-answer", "ID=STATUS:BODY", "answer web requests of the id with this status and body",
     [](const std::string& a, ServerSetup& s) {
         std::string id, rest, body;
         long long code = 0;
         if (!splitPair(a, '=', id, rest)) return false;
         // The first colon ends the status, and everything after it is the body, further colons
         // and "=" included. So "login=200:a=b" gives the id "login", status 200 and the body
         // "a=b", while "login=200:" gives an empty body.
         const std::size_t colon = rest.find(':');
         if (colon == std::string::npos || !QelNumberText::readWhole(rest.substr(0, colon), 100, 599, code)) {
             return false;
         }
         body = rest.substr(colon + 1);
         addScript(s, [id, body, code](GameServer&, LoginWebService& w) {
             w.setRawAnswer(id, body, static_cast<int>(code));
         });
         return true;
     }},
    {"--web-delay", "MS", "answer every web request this many milliseconds late",
     [](const std::string& a, ServerSetup& s) {
         long long ms = 0;
         if (!QelNumberText::readWhole(a, 0, 3600000, ms)) return false;
         addScript(s, [ms](GameServer&, LoginWebService& w) { w.setDelay(milliseconds(ms)); });
         return true;
     }},
};

// Compares whole names, so abbreviations are unknown options. The pointer leads into the static
// table and stays valid.
const Option* findOption(const std::string& name) {
    for (const Option& option : kOptions) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

}  // namespace

// Fixed ports, so that a client can be set up for them in advance; an argument of 0 leaves the
// choice to the system.
ServerSetup defaultSetup() {
    ServerSetup setup;
    setup.game.port = 18081;
    setup.web.port = 18080;
    return setup;
}

// Stops at the first bad option, with `error` set. The setup then keeps what earlier options put
// into it, so it should not be used after a false return. --help does not end the parsing, and a
// mistake after it still fails.
bool parseCommandLine(const std::vector<std::string>& args, ServerSetup& setup, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Option* const option = findOption(args[i]);
        if (option == nullptr) {
            error = "unknown option " + args[i] + " (--help lists them)";
            return false;
        }
        const bool takesArgument = option->argument[0] != '\0';
        if (takesArgument && i + 1 == args.size()) {
            error = args[i] + " needs " + option->argument;
            return false;
        }
        // The next word is taken as the argument whatever it looks like: in "--silent --help" the
        // second word is read as a class name and refused.
        const std::string argument = takesArgument ? args[++i] : std::string();
        if (!option->apply(argument, setup)) {
            // By now `i` stands on the argument if there was one, so the option's name is one
            // place back: for "--game-port x", `i` is 1 and the name is args[0].
            error = args[i - (takesArgument ? 1 : 0)] + ": cannot read \"" + argument + "\" as " + option->argument;
            return false;
        }
    }
    return true;
}

std::string commandLineHelp() {
    std::string text = "usage: qel-testserver [option...]\n"
                       "Runs the local game server and login web service on 127.0.0.1 until interrupted.\n"
                       "REQUEST and CLASS are message class names such as req_equip_strengthen.\n";
    for (const Option& option : kOptions) {
        std::string head = std::string("  ") + option.name;
        if (option.argument[0] != '\0') head += std::string(" ") + option.argument;
        // Pads the left column to 32 characters so that the help texts line up. A longer head
        // still gets one space: 35 characters become 36.
        head.resize(std::max<std::size_t>(head.size() + 1, 32), ' ');
        text += head + option.help + "\n";
    }
    return text;
}

// Needs both servers to exist already. Steps run in command line order, so of two settings for one
// request class the later is made last. The acts in setup.timed are not started here.
void applyScript(const ServerSetup& setup, GameServer& game, LoginWebService& web) {
    for (const auto& step : setup.script) step(game, web);
}

}  // namespace testserver
