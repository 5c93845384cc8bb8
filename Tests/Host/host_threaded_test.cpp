// The host executable as `scripts/run` starts it, each run with a writable folder of its own: a
// fast run of a road prints the same trace every time, plays the default road's chapter through
// by auto-battle, goes from the town through a battle and a rest stop back to the town, loses a
// level through the pause, revive and defeat screens back to the town, plays the opening story
// through, sends a heartbeat once the connection has been silent long enough in game time, must
// reach the scene it names also against a login web service elsewhere (waiting for a slow one
// while the game waits for it), tells the text of a message box that stops the road, and plays a
// road file it is given, naming the step that fails.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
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
    std::string log;  // standard error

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
        // The roads' own waits end in game time; the host's wall-clock limit only stops a run
        // that hangs, so it is wide enough for a sanitizer build on a loaded machine.
        if (std::find(arguments.begin(), arguments.end(), "--timeout") == arguments.end()) {
            command += " --timeout 300";
        }
        command += " >/dev/null 2>'" + temp_.file(name + ".log") + "'";
        const int status = std::system(command.c_str());
        HostRun result;
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.trace = readText(tracePath);
        result.log = readText(temp_.file(name + ".log"));
        return result;
    }
    static std::string readText(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A road file of the test's own.
    std::string roadFile(const std::string& text) {
        const std::string path = temp_.file("road" + std::to_string(roads_++) + ".road");
        std::ofstream(path) << text;
        return path;
    }

    testsupport::TempDir temp_;
    int runs_ = 0;
    int roads_ = 0;
};

TEST_F(Host, TwoFastRunsOfOneRoadPrintTheSameTrace) {
    const std::vector<std::vector<std::string>> roads = {
        {"--story", "--state", "battle"},
        {"--state", "town"},
        {"--state", "rest", "--after", "600"},
        {"--state", "lobby"},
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

// Each line is in the trace after the one before it.
void expectInOrder(const HostRun& run, const std::vector<std::string>& lines) {
    std::size_t at = 0;
    for (const std::string& line : lines) {
        const std::size_t found = run.trace.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " after offset " << at << "\n" << run.trace;
        at = found + line.size();
    }
}

// Where the first level of two waves of 2 and 3 monsters ends in the trace, after both waves came
// in order; npos (with the failure) when not.
std::size_t endOfALevelOfTwoWaves(const HostRun& run) {
    const std::size_t firstWave = run.trace.find("wave 1 of 2: 2 monsters");
    const std::size_t secondWave = run.trace.find("wave 2 of 2: 3 monsters");
    const std::size_t end = run.trace.find("level end: waves 2 of 2, 5 killed, hero blood ");
    EXPECT_NE(firstWave, std::string::npos);
    EXPECT_LT(firstWave, secondWave);
    EXPECT_LT(secondWave, end);
    return firstWave < secondWave && secondWave < end ? end : std::string::npos;
}

// roads/chapter.road: after the login the tutorial chapter's level 3, its two waves of 2 and 3
// monsters cleared by basic attacks, the level settled with the server and its result shown; its
// chest leads to the rest stop after the chapter, and the give-up there to the town.
TEST_F(Host, TheTutorialChapterRoadPlaysItsBattleToTheRestStopAndTheTown) {
    const HostRun fast = run({"--road", QEL_SOURCE_DIR "/Data/roads/chapter.road"});
    EXPECT_EQ(fast.status, 0) << fast.trace;
    const std::size_t end = endOfALevelOfTwoWaves(fast);
    ASSERT_NE(end, std::string::npos) << fast.trace;
    EXPECT_EQ(fast.count("-> req_battle_main_end{"), 1u);
    EXPECT_EQ(fast.count("<- ack_battle_main_end{0,"), 1u);
    EXPECT_GT(fast.trace.find("screen result screen opened"), end);
    const std::size_t rest = fast.trace.find("scene 5 (rest stop) entered");
    ASSERT_NE(rest, std::string::npos) << fast.trace;
    EXPECT_GT(rest, fast.trace.find("screen result screen opened"));
    EXPECT_GT(fast.trace.find("scene 3 (town hub) entered"), rest);
    EXPECT_EQ(fast.count("road done: the road was played to its end in the town hub scene"), 1u);
}

// The default road: after the login the town's offer to continue the run of chapter 1, then its
// eight levels by auto-battle (skills, dishes and the ultimate tapped on the HUD), each settled
// with the server, through the loading relay, the result screens and the rest stops to the end;
// a second run of the same seed and start time prints the same trace. The first part's rest stop
// is left for the town, and the chapter's end leads to the town.
TEST_F(Host, TheDefaultRoadPlaysChapterOneThroughByAutoBattle) {
    // A long road for a sanitizer build. Auto-battle may lose the chapter's last level on an
    // unlucky stream (seed 3 does since the road goes through the town), so the seed is one it wins.
    const std::vector<std::string> road = {"--timeout", "600", "--seed", "2", "--start-time", "1700000000"};
    const HostRun fast = run(road);
    EXPECT_EQ(fast.status, 0) << fast.trace;
    EXPECT_EQ(run(road).trace, fast.trace);
    const std::size_t end = endOfALevelOfTwoWaves(fast);
    ASSERT_NE(end, std::string::npos) << fast.trace;
    EXPECT_EQ(fast.count("level end: "), 8u);
    EXPECT_EQ(fast.count("-> req_battle_main_end{"), 8u);
    EXPECT_EQ(fast.count("<- ack_battle_main_end{0,"), 8u);
    EXPECT_LT(fast.trace.find("tap on HUD Image_autoattack: auto-battle on"), end);
    EXPECT_GE(fast.count("tap on HUD Button_aoyi: the ultimate"), 8u);
    EXPECT_EQ(fast.count("scene 5 (rest stop) entered"), 2u);
    EXPECT_EQ(fast.count("scene 3 (town hub) entered"), 3u);
    EXPECT_EQ(fast.count("screen loading relay opened"), 5u);
    EXPECT_EQ(fast.count("screen result screen opened"), 2u);
    EXPECT_EQ(fast.count("-> req_battle_main_start{"), 8u) << "no battle of no level";
    EXPECT_EQ(fast.count("road done: the road was played to its end in the town hub scene"), 1u);
}

// roads/roundtrip.road: the town's offer to continue the run at the last level of the chapter's
// second part, the level by auto-battle and settled with the server, its result screen, the part's
// rest stop and the give-up there back to the town, each place in the trace in that order.
TEST_F(Host, TheRoundTripGoesFromTheTownThroughABattleAndTheRestStopBackToTheTown) {
    const HostRun trip = run({"--state", "roundtrip"});
    EXPECT_EQ(trip.status, 0) << trip.trace;
    expectInOrder(trip, {
                            "scene 3 (town hub) entered",
                            "screen message box opened: \"Continue Bamboo Village - Bamboo Village 2 at level 3/3?\"",
                            "scene 4 (battle) entered",
                            "tap on HUD Image_autoattack: auto-battle on",
                            "level end: waves 3 of 3, 10 killed, hero blood ",
                            "<- ack_battle_main_end{0,",
                            "screen result screen opened",
                            "scene 5 (rest stop) entered",
                            "tap on rest stop Panel_box",
                            "-> req_battle_giveup{",
                            "scene 3 (town hub) entered",
                            "road done: the road was played to its end in the town hub scene",
                        });
    EXPECT_EQ(trip.count("level end: "), 1u);
    EXPECT_EQ(trip.count("-> req_battle_main_end{"), 1u);
    EXPECT_EQ(trip.count("scene 5 (rest stop) entered"), 1u);
}

// roads/defeat.road: a hero too weak for his level; the pause screen's give-up answered no and
// the battle resumed, the hero's fall, a revive paid with 20 gouyu, the second fall given up, the
// defeat screen's statistics opened and closed, the town, and its currency bar asking for the shop.
TEST_F(Host, TheDefeatRoadPausesRevivesOnceGivesUpAndEndsInTheTown) {
    const HostRun defeat = run({"--state", "defeat"});
    EXPECT_EQ(defeat.status, 0) << defeat.trace;
    expectInOrder(defeat, {
                              "scene 4 (battle) entered",
                              "tap on HUD Button_pause",
                              "screen pause screen opened",
                              "screen message box opened: \"Give up this level and return to town?\"",
                              "tap on message box Button_no",
                              "tap on pause screen Button_resume",
                              "screen pause screen closed",
                              "screen revive screen opened",
                              "-> req_role_battle_fuhuo{20,1,}",
                              "<- ack_role_battle_fuhuo{0,180,}",
                              "screen revive screen closed",
                              "screen revive screen opened",
                              "tap on revive screen Button_giveup",
                              "-> req_battle_giveup{",
                              "screen result screen opened",
                              "screen battle statistics opened",
                              "screen battle statistics closed",
                              "tap on result screen Panel_geceng",
                              "scene 3 (town hub) entered",
                              "tap on HUD Image_gouyu",
                              "road done: the road was played to its end in the town hub scene",
                          });
    EXPECT_EQ(defeat.count("-> req_role_battle_fuhuo{"), 1u);
    EXPECT_EQ(defeat.count("-> req_battle_giveup{"), 1u);
    EXPECT_EQ(defeat.count("-> req_battle_main_end{"), 0u) << "a lost level is not settled as won";
    EXPECT_NE(defeat.log.find("the token shop (window 8) is not part of this build"), std::string::npos) << defeat.log;
}

// The story waits for a tap after each of its first seven segments (each tap is taken, or the road
// fails); the eighth leads home.
TEST_F(Host, AFirstRunPlaysTheOpeningStoryThrough) {
    const HostRun story = run({"--story", "--state", "battle"});
    EXPECT_EQ(story.status, 0) << story.trace;
    EXPECT_EQ(story.count("tap on logo screen Panel_tap"), 7u);
    EXPECT_EQ(story.count("scene 2 (home) entered"), 1u);
    EXPECT_GT(story.trace.find("scene 2 (home) entered"), story.trace.rfind("tap on logo screen Panel_tap"));
    EXPECT_EQ(run({"--state", "battle"}).count("tap on logo screen"), 0u) << "a story seen before is not played";
}

// A snapshot holds the road's touches until its screen settles; what comes and goes meanwhile
// (the waiting form of the platform login) is still seen, so every road plays through.
TEST_F(Host, ASnapshotRunPlaysEachRoadThrough) {
    for (const char* state : {"battle", "town", "rest", "defeat"}) {
        SCOPED_TRACE(state);
        const HostRun shot = run({"--state", state, "--snapshots", temp_.file(std::string("shots-") + state + "/")});
        EXPECT_EQ(shot.status, 0) << shot.trace;
        EXPECT_EQ(shot.count("road done"), 1u);
        EXPECT_EQ(shot.count("003-screen-title-screen.png written"), 1u) << shot.trace;
    }
}

// The road's battle and 25 s of game time after it, with the heartbeat due after 20 s of silence:
// how many fit depends on the battle's length, and each is answered.
TEST_F(Host, AFastRunSendsAHeartbeat) {
    const HostRun fast = run({"--state", "battle", "--after", "1500"});
    EXPECT_EQ(fast.status, 0) << fast.trace;
    EXPECT_GE(fast.count("-> req_heartbeat{}"), 1u) << fast.trace;
    EXPECT_EQ(fast.count("<- ack_heartbeat{}"), fast.count("-> req_heartbeat{}"));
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
    // Each run starts from a new account: the battle road's level end, sent as its host exits, must
    // not decide where the next run begins. (The new account's first level is won before the town
    // road's 60 s wait ends; the verdict names the scene the game went on to.)
    const Case cases[] = {
        {"battle", 0, "road done: the road was played to its end in the battle scene"},
        {"town", 1,
         "road FAILED: roads/town.road:5: wait scene SCENE_SELECT: not within 60 s of game time: the rest stop "
         "scene is running"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        game_.editState([](testserver::PlayerState& player) { player = testserver::PlayerState(); });
        const HostRun elsewhere = runElsewhere({"--state", c.state});
        EXPECT_EQ(elsewhere.status, c.status);
        EXPECT_EQ(elsewhere.count(c.verdict), 1u) << elsewhere.trace;
    }
}

// The login info comes back later than a fast run's frames would take to use up the road's wait
// of game time; while the game's waiting form is up the frames keep to real time.
TEST_F(HostElsewhere, ASlowServerIsWaitedForWhileTheGameWaits) {
    game_.setDelay("req_login_info", std::chrono::milliseconds(4000));
    const HostRun slow = runElsewhere({"--state", "battle"});
    EXPECT_EQ(slow.status, 0) << slow.trace;
    EXPECT_EQ(slow.count("road done: the road was played to its end in the battle scene"), 1u) << slow.trace;
}

// A tap comes before the request it sends, an answer before the request its handler sends, and
// the balances after the answer that changed them. (The battle's road: the default road goes on
// from the tutorial's last level, where a new account elsewhere does not start.)
TEST_F(HostElsewhere, TheTraceTellsEachCauseBeforeWhatItCauses) {
    const HostRun road = runElsewhere({"--state", "battle"});
    ASSERT_EQ(road.status, 0) << road.trace;
    // The level's end, sent a few frames before the host exits, reached the server.
    EXPECT_EQ(game_.transcript().count(testserver::TranscriptEntry::Kind::Received, "req_battle_main_end"), 1u);
    const std::vector<std::string> inOrder = {
        "tap on title screen Button_start", "-> req_login_server", "<- ack_login_server",
        "-> req_login_info",        "<- ack_login_info",   "balances: gold 5000, gouyu 200, daibi 100",
    };
    expectInOrder(road, inOrder);
}

TEST_F(HostElsewhere, AMessageBoxThatStopsTheRoadSaysWhy) {
    game_.setResult("req_login_server", 1);
    const HostRun refused = runElsewhere({"--state", "battle"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.count("screen message box opened: \"Could not reach the server. Try again?\""), 1u)
        << refused.trace;
    EXPECT_EQ(refused.count("road FAILED: roads/battle.road:5: wait scene SCENE_PLAY: a message box stopped the "
                            "road: \"Could not reach the server. Try again?\""),
              1u)
        << refused.trace;
}

// A road file of its own: played after the login road it plays, a failing step named with its
// file, line and why (exit 1), a road that cannot be read a usage error (exit 2) before anything
// runs.
TEST_F(Host, PlaysARoadFileAndNamesTheStepThatFails) {
    const std::string login = "play " QEL_SOURCE_DIR "/Data/roads/battle.road\n";
    struct Case {
        std::string road;
        int status;
        const char* trace;  // in the trace (the road ran) or on standard error (it did not), after the
                            // road file's path when the road failed
    };
    const Case cases[] = {
        {"wait screen WINDOW_HOME\nexpect screen WINDOW_HOME\n" + login + "expect balance gold 5000\n", 0,
         "road done: the road was played to its end in the battle scene"},
        {login + "# the wrong balance\nexpect balance gold 4000\n", 1,
         ":3: expect balance gold 4000: gold is 5000"},
        {login + "wait screen WINDOW_BAG\n", 1,
         ":2: wait screen WINDOW_BAG: not within 60 s of game time: WINDOW_BAG is not open"},
        {login + "wait scene SCENE_HOME\njump\n", 2, ":3: unknown step \"jump\""},
        {"play nowhere.road\n", 2, ":1: cannot read the road file \""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        const std::string path = roadFile(c.road);
        const HostRun road = run({"--road", path, "--after", "0"});
        EXPECT_EQ(road.status, c.status) << road.trace << road.log;
        const std::string& output = c.status == 2 ? road.log : road.trace;
        EXPECT_NE(output.find(c.status == 0 ? c.trace : path + c.trace), std::string::npos) << output;
        if (c.status == 2) {
            EXPECT_EQ(road.trace, "") << "nothing ran";
        }
    }
    EXPECT_EQ(run({"--road", roadFile("back\n"), "--state", "town"}).status, 2) << "one road at a time";
}

}  // namespace
