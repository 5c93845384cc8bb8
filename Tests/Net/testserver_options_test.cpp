/*
 * Checks how the test server's command line is turned into a setup. Argument lists go through one
 * helper that starts from the default setup, and the tests then look at the resulting values, the
 * number of start-up steps and timed acts, and the error text. The help text is checked separately
 * against the option forms.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestServer/CommandLine.h"

namespace {

using testserver::ServerSetup;

struct Parsed {
    bool ok;
    ServerSetup setup;
    std::string error;
};

Parsed parse(const std::vector<std::string>& args) {
    // The parser works on the defaults in place, so an option that is not given keeps its default.
    // After a refusal the setup still holds what the options before the bad one had set.
    Parsed parsed{false, testserver::defaultSetup(), {}};
    parsed.ok = testserver::parseCommandLine(args, parsed.setup, parsed.error);
    return parsed;
}

TEST(TestServerOptions, PortsWordsAndTablesAreRead) {
    const Parsed defaults = parse({});
    ASSERT_TRUE(defaults.ok);
    EXPECT_EQ(defaults.setup.game.port, 18081);
    EXPECT_EQ(defaults.setup.web.port, 18080);
    EXPECT_FALSE(defaults.setup.help);

    // 0 and 65535 are the two ends of the port range, and both must be accepted.
    const Parsed given = parse({"--game-port", "0", "--web-port", "65535", "--sign-word", "w", "--shop-table",
                                "t.json", "--help"});
    ASSERT_TRUE(given.ok) << given.error;
    EXPECT_EQ(given.setup.game.port, 0);
    EXPECT_EQ(given.setup.web.port, 65535);
    EXPECT_EQ(given.setup.game.signWord, "w");
    EXPECT_EQ(given.setup.shopTable, "t.json");
    EXPECT_TRUE(given.setup.help);
}

// Each misbehaviour option becomes one start-up step or one timed act; a bad argument is refused
// with the option's name and argument form, and nothing is read past it.
TEST(TestServerOptions, MisbehaviourOptionsAndTheirRefusals) {
    // An expected error is only a part of the message, so a row may name just its end, such as "as
    // BYTES". Several rows sit right at a limit: a result of -1 is accepted while a delay of -5 is
    // not, and merging takes 2 but not 1. In the last row only the --silent before the unknown
    // option counts, hence one step and not two.
    const struct {
        std::vector<std::string> args;
        std::size_t script;
        std::size_t timed;
        const char* error;  // null: accepted
    } cases[] = {
        {{"--result", "req_rank=5", "--delay", "req_rank=250", "--silent", "req_mail_list", "--drop-on", "req_rank"},
         4, 0, nullptr},
        {{"--split-writes", "3", "--merge-answers", "2", "--web-delay", "100", "--web-answer", "login=500:{\"a\":1}"},
         4, 0, nullptr},
        {{"--push", "notify_new_mail=0.5", "--bad-length", "2", "--garbage", "1.5", "--drop-every", "30"}, 0, 4,
         nullptr},
        {{"--result", "req_rank=-1"}, 1, 0, nullptr},
        {{"--frobnicate"}, 0, 0, "unknown option --frobnicate"},
        {{"--game-port"}, 0, 0, "--game-port needs N"},
        {{"--game-port", "70000"}, 0, 0, "--game-port: cannot read \"70000\" as N"},
        {{"--web-port", "80x"}, 0, 0, "--web-port: cannot read"},
        {{"--result", "req_rank"}, 0, 0, "as REQUEST=CODE"},
        {{"--result", "req_nothing=1"}, 0, 0, "as REQUEST=CODE"},
        {{"--result", "req_rank=9999999999"}, 0, 0, "as REQUEST=CODE"},
        {{"--delay", "req_rank=-5"}, 0, 0, "as REQUEST=MS"},
        {{"--silent", "notify_nothing"}, 0, 0, "as REQUEST"},
        {{"--split-writes", "0"}, 0, 0, "as BYTES"},
        {{"--merge-answers", "1"}, 0, 0, "as COUNT"},
        {{"--push", "notify_new_mail=0"}, 0, 0, "as CLASS=SECONDS"},
        {{"--push", "notify_new_mail"}, 0, 0, "as CLASS=SECONDS"},
        {{"--garbage", "soon"}, 0, 0, "as SECONDS"},
        {{"--web-answer", "login=200"}, 0, 0, "as ID=STATUS:BODY"},
        {{"--web-answer", "login=42:{}"}, 0, 0, "as ID=STATUS:BODY"},
        {{"--silent", "req_rank", "--bogus", "--silent", "req_rank"}, 1, 0, "unknown option --bogus"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parse(c.args);
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(parsed.ok, c.error == nullptr) << parsed.error;
        if (c.error != nullptr) {
            EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
        }
        // The counts are compared for refused lines as well, which shows that a bad argument adds
        // no step of its own.
        EXPECT_EQ(parsed.setup.script.size(), c.script);
        EXPECT_EQ(parsed.setup.timed.size(), c.timed);
    }
    const Parsed timed = parse({"--push", "notify_new_mail=0.5", "--drop-every", "30"});
    ASSERT_EQ(timed.setup.timed.size(), 2u);
    // Seconds on the command line become milliseconds: 0.5 gives 500 and 30 gives 30000, and the
    // acts keep the order in which they were given.
    EXPECT_EQ(timed.setup.timed[0].every.count(), 500);
    EXPECT_EQ(timed.setup.timed[1].every.count(), 30000);
}

TEST(TestServerOptions, HelpListsEveryOptionWithItsArgument) {
    const std::string help = testserver::commandLineHelp();
    for (const char* line : {"--help", "--game-port N", "--web-port N", "--sign-word WORD", "--shop-table PATH",
                             "--result REQUEST=CODE", "--delay REQUEST=MS", "--silent REQUEST", "--drop-on REQUEST",
                             "--split-writes BYTES", "--merge-answers COUNT", "--push CLASS=SECONDS",
                             "--bad-length SECONDS", "--garbage SECONDS", "--drop-every SECONDS",
                             "--web-answer ID=STATUS:BODY", "--web-delay MS"}) {
        // The two spaces in front and the one behind pin the option as a whole entry: "--web-port
        // N" followed by more letters would not match.
        EXPECT_NE(help.find(std::string("  ") + line + " "), std::string::npos) << line;
    }
}

}  // namespace
