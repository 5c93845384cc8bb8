// The host executable as `scripts/run` starts it, each run with a writable folder of its own: a
// fast run of a road prints the same trace every time, plays the opening story through, sends a
// heartbeat once the connection has been silent long enough in game time, must reach the scene
// it names also against a login web service elsewhere, and tells the text of a message box that
// stops the road.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/support/ServiceTestSupport.h"
#include "TestServer/GameServer.h"
#include "TestServer/LoginWebService.h"

namespace {

struct HostRun {
    int status = -1;
    std::string trace;

    std::size_t count(const std::string& text) const {
        std::size_t n = 0;
        for (std::size_t at = trace.find(text); at != std::string::npos; at = trace.find(text, at + 1)) ++n;
        return n;
    }
};

class Host : public ::testing::Test {
protected:
    // Runs the host with these arguments after its data, writable folder and trace file.
    HostRun run(const std::vector<std::string>& arguments) {
        const std::string name = "run" + std::to_string(runs_++);
        const std::string tracePath = temp_.file(name + ".trace");
        std::string command = std::string(QEL_HOST_PATH) + " --data '" QEL_SOURCE_DIR "/Data' --writable '" +
                              temp_.file(name + "/") + "' --trace '" + tracePath + "'";
        for (const std::string& argument : arguments) command += " '" + argument + "'";
        command += " >/dev/null 2>'" + temp_.file(name + ".log") + "'";
        const int status = std::system(command.c_str());
        HostRun result;
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(tracePath);
        std::stringstream text;
        text << in.rdbuf();
        result.trace = text.str();
        return result;
    }

    testsupport::TempDir temp_;
    int runs_ = 0;
};

TEST_F(Host, TwoFastRunsOfOneRoadPrintTheSameTrace) {
    const std::vector<std::vector<std::string>> roads = {
        {"--story", "--state", "battle"},
        {"--state", "town"},
        {"--state", "rest", "--after", "600"},
    };
    for (std::vector<std::string> road : roads) {
        road.insert(road.end(), {"--seed", "3", "--start-time", "1700000000"});
        SCOPED_TRACE(testing::PrintToString(road));
        const HostRun first = run(road);
        const HostRun second = run(road);
        EXPECT_EQ(first.status, 0) << first.trace;
        EXPECT_EQ(first.count("road done"), 1u);
        EXPECT_EQ(first.trace, second.trace);
    }
}

// The story waits for a tap after each of its first seven segments; the eighth leads home.
TEST_F(Host, AFirstRunPlaysTheOpeningStoryThrough) {
    const HostRun story = run({"--story"});
    EXPECT_EQ(story.status, 0) << story.trace;
    EXPECT_EQ(story.count("tap on the story"), 7u);
    EXPECT_EQ(story.count("tap on the story for its segment 8"), 1u);
    EXPECT_EQ(story.count("scene 2 (home) entered"), 1u);
    EXPECT_EQ(run({}).count("tap on the story"), 0u) << "a story seen before is not played";
}

// 25 s of game time after login, with the heartbeat due after 20 s of silence.
TEST_F(Host, AFastRunSendsAHeartbeat) {
    const HostRun fast = run({"--after", "1500"});
    EXPECT_EQ(fast.status, 0) << fast.trace;
    EXPECT_EQ(fast.count("-> req_heartbeat{}"), 1u) << fast.trace;
    EXPECT_EQ(fast.count("<- ack_heartbeat{}"), 1u);
}

// Servers of this test stand for a login web service elsewhere; their saved state leads to the
// battle.
class HostElsewhere : public Host {
protected:
    void SetUp() override {
        ASSERT_TRUE(game_.start());
        web_.setGamePort(game_.port());
        ASSERT_TRUE(web_.start());
    }
    void TearDown() override {
        web_.stop();
        game_.stop();
    }
    HostRun runElsewhere(std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--login-url", web_.baseUrl(), "--after", "30"});
        return run(arguments);
    }

    std::shared_ptr<testserver::TokenBook> tokens_ = std::make_shared<testserver::TokenBook>();
    testserver::GameServer game_{tokens_};
    testserver::LoginWebService web_{tokens_};
};

TEST_F(HostElsewhere, TheRoadMustReachTheSceneItNames) {
    struct Case {
        const char* state;
        int status;
        const char* verdict;
    };
    const Case cases[] = {
        {"battle", 0, "road done: entered the battle"},
        {"town", 1, "road FAILED: entered the battle, expected the town hub"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const HostRun elsewhere = runElsewhere({"--state", c.state});
        EXPECT_EQ(elsewhere.status, c.status);
        EXPECT_EQ(elsewhere.count(c.verdict), 1u) << elsewhere.trace;
    }
}

// A tap comes before the request it sends, an answer before the request its handler sends, and
// the balances after the answer that changed them.
TEST_F(HostElsewhere, TheTraceTellsEachCauseBeforeWhatItCauses) {
    const HostRun road = runElsewhere({});
    ASSERT_EQ(road.status, 0) << road.trace;
    const std::vector<std::string> inOrder = {
        "tap on the start button",  "-> req_login_server", "<- ack_login_server",
        "-> req_login_info",        "<- ack_login_info",   "balances: gold 5000, gouyu 200, daibi 100",
    };
    std::size_t at = 0;
    for (const std::string& line : inOrder) {
        const std::size_t found = road.trace.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " after offset " << at << "\n" << road.trace;
        at = found + line.size();
    }
}

TEST_F(HostElsewhere, AMessageBoxThatStopsTheRoadSaysWhy) {
    game_.setResult("req_login_server", 1);
    const HostRun refused = runElsewhere({});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.count("screen message box opened: \"Could not reach the server. Try again?\""), 1u)
        << refused.trace;
    EXPECT_EQ(refused.count("a message box stopped the road on the title screen"), 1u);
}

}  // namespace
