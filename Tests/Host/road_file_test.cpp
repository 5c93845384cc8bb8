// Reading road files: a road and the roads it plays read as one list of steps, each knowing its
// file and line; every fault of a road file is reported with its file and line and what is wrong,
// and the data set's roads read cleanly.
#include <gtest/gtest.h>

#include <dirent.h>

#include <map>
#include <string>

#include "Road.h"
#include "RoadSteps.h"
#include "SceneManager.h"
#include "GUI/Windows.h"

namespace {

// Files in memory, by path.
RoadLoad parse(const std::string& text, const std::map<std::string, std::string>& files = {}) {
    // The second argument is the road's path and the third the name that messages use. A played
    // road is looked up beside the road that plays it, so "play login.road" asks this reader for
    // "roads/login.road", the key the tests put in their maps.
    return parseRoad(text, "roads/t.road", "t.road", [&files](const std::string& path, std::string& contents) {
        const auto found = files.find(path);
        // Returning false is how the reader reports a missing file; the parser turns it into
        // "cannot read the road file" at the line of the play step.
        if (found == files.end()) return false;
        contents = found->second;
        return true;
    });
}

TEST(RoadFile, ARoadAndTheRoadsItPlaysReadAsOneListOfSteps) {
    const std::map<std::string, std::string> files = {
        {"roads/login.road", "saved-state rest\n  wait screen WINDOW_HOME   # the title screen\n"},
    };
    // Thirteen lines give nine steps. The play line is replaced in place by the one step of
    // login.road, and first-run and saved-state become settings instead of steps. Comments and
    // blank lines yield nothing but still count, so the first tap is t.road:5.
    const RoadLoad load = parse(
        "# a comment\n"
        "first-run\n"
        "play login.road\n"
        "\n"
        "tap WINDOW_HOME Button_start\n"
        "drag WINDOW_HOME Panel_tap -20.5 40\n"
        "wait text \"Could not reach  the server\"\n"
        "wait 2.5 seconds\n"
        "wait 1 frame\n"
        "back\n"
        "expect balance gouyu 200\n"
        "expect bag 17 3\n"
        "saved-state rest\n",
        files);
    ASSERT_TRUE(load.ok) << load.error;
    EXPECT_TRUE(load.road.settings.firstRun);
    // Both login.road and the last line name the saved state. Naming the same one twice is
    // accepted; a different second one is a fault, as the next test shows.
    EXPECT_EQ(load.road.settings.savedState, "rest");
    struct Expected {
        const char* words;
        const char* where;
        const char* line;
        std::vector<double> numbers;  // the numbers of the arguments, or their ids
    };
    // An argument that is a plain name or a text has no id and is expected as -1. Units and
    // balances give an id of their own: seconds is 1 and frame 0, so "wait 2.5 seconds" becomes
    // {2.5, 1}, and gouyu is 1.
    const Expected expected[] = {
        {"wait screen", "login.road:2", "wait screen WINDOW_HOME", {WINDOW_HOME}},
        {"tap", "t.road:5", "tap WINDOW_HOME Button_start", {WINDOW_HOME, -1}},
        {"drag", "t.road:6", "drag WINDOW_HOME Panel_tap -20.5 40", {WINDOW_HOME, -1, -20.5, 40}},
        {"wait text", "t.road:7", "wait text \"Could not reach  the server\"", {-1}},
        {"wait", "t.road:8", "wait 2.5 seconds", {2.5, 1}},
        {"wait", "t.road:9", "wait 1 frame", {1, 0}},
        {"back", "t.road:10", "back", {}},
        {"expect balance", "t.road:11", "expect balance gouyu 200", {1, 200}},
        {"expect bag", "t.road:12", "expect bag 17 3", {17, 3}},
    };
    // This has to stop the test on a mismatch, because the loop below indexes the steps by the
    // size of the expected table.
    ASSERT_EQ(load.road.steps.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const RoadStep& step = load.road.steps[i];
        SCOPED_TRACE(step.line);
        EXPECT_STREQ(step.kind->words, expected[i].words);
        EXPECT_EQ(step.where, expected[i].where);
        EXPECT_EQ(step.line, expected[i].line);
        ASSERT_EQ(step.args.size(), expected[i].numbers.size());
        for (std::size_t a = 0; a < step.args.size(); ++a) {
            const StepArg& arg = step.args[a];
            // The step's kind lists its argument kinds in the same order as the parsed arguments,
            // so index a serves both. Count, Number and Offset keep their value in number, the
            // others in id. For the drag step, arguments 0 and 1 are compared by id (WINDOW_HOME,
            // -1) and 2 and 3 by number (-20.5, 40).
            const bool numeric = step.kind->args[a] == ArgKind::Count || step.kind->args[a] == ArgKind::Number ||
                                 step.kind->args[a] == ArgKind::Offset;
            EXPECT_EQ(numeric ? arg.number : arg.id, expected[i].numbers[a]) << a;
        }
    }
    // The word holds the text without its quotes, and the two spaces inside it survive although
    // spaces elsewhere separate words.
    EXPECT_EQ(load.road.steps[3].args[0].word, "Could not reach  the server");
}

TEST(RoadFile, EveryFaultNamesItsFileAndLine) {
    const std::map<std::string, std::string> files = {
        {"roads/a.road", "play b.road\n"},
        {"roads/b.road", "\nplay a.road\n"},
        {"roads/bad.road", "wait\n"},
        {"roads/town.road", "saved-state town\n"},
    };
    struct Case {
        const char* text;
        const char* error;  // the whole error, or its start when it ends with "..."
    };
    // A fault inside a played road carries that road's name and line, as with bad.road:1. A clash
    // of saved states names both places: the second setting as the fault and the first in
    // brackets.
    const Case cases[] = {
        {"jump WINDOW_HOME\n", "t.road:1: unknown step \"jump\"; a step is one of: wait scene SCENE; wait screen..."},
        {"\"tap\" WINDOW_HOME Button_start\n", "t.road:1: unknown step \"tap\"..."},
        {"\n# only a comment\ntap WINDOW_HOME\n", "t.road:3: \"tap\" takes 2 argument(s): tap WINDOW_HOME"},
        {"back now\n", "t.road:1: \"back\" takes 0 argument(s): back now"},
        {"wait scene SCENE_MOON\n", "t.road:1: unknown scene \"SCENE_MOON\"..."},
        {"tap WINDOW_MOON Button_start\n", "t.road:1: unknown window \"WINDOW_MOON\"..."},
        {"tap 3 Button_start\n", "t.road:1: unknown window \"3\"..."},
        {"wait text unquoted\n", "t.road:1: a text stands in double quotes: \"unquoted\""},
        {"wait text \"\"\n", "t.road:1: an empty text"},
        {"wait text \"open\n", "t.road:1: a text is not closed with \""},
        {"wait text \"a\"b\n", "t.road:1: a text in quotes stands apart from the words around it"},
        {"wait -1 frames\n", "t.road:1: \"-1\" is no number from 0 to 1000000"},
        {"wait 1e9 seconds\n", "t.road:1: \"1e9\" is no number from 0 to 1000000"},
        {"wait nan frames\n", "t.road:1: \"nan\" is no number from 0 to 1000000"},
        {"wait 3 minutes\n", "t.road:1: \"minutes\" is no unit: frames or seconds"},
        {"drag WINDOW_HOME Button_start 20000 0\n", "t.road:1: \"20000\" is no offset from -10000 to 10000"},
        {"expect balance gems 5\n", "t.road:1: \"gems\" is no balance: gold, gouyu, daibi"},
        {"expect bag 17 2.5\n", "t.road:1: \"2.5\" is no whole number from 0 to 2147483647"},
        {"expect balance gold 3000000000\n", "t.road:1: \"3000000000\" is no whole number from 0 to 2147483647"},
        {"saved-state moon\n", "t.road:1: \"moon\" is no saved state: town, rest, battle, lobby, chapter1, roundtrip, defeat"},
        {"saved-state rest\nplay town.road\n", "town.road:1: the saved state is \"rest\" already (t.road:1)"},
        {"play missing.road\n", "t.road:1: cannot read the road file \"missing.road\""},
        {"play bad.road\n", "bad.road:1: \"wait\" takes 2 argument(s): wait"},
        {"play a.road\n", "b.road:2: road files play each other in a cycle: t.road -> a.road -> b.road -> a.road"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RoadLoad load = parse(c.text, files);
        EXPECT_FALSE(load.ok);
        // A refused road hands back no steps, so a caller cannot play part of it.
        EXPECT_TRUE(load.road.steps.empty());
        std::string expected = c.error;
        // The size is tested first because size() - 3 is unsigned: for a shorter text it would
        // wrap to a huge position and compare would throw.
        const bool prefix = expected.size() > 3 && expected.compare(expected.size() - 3, 3, "...") == 0;
        if (prefix) {
            expected.resize(expected.size() - 3);
            // substr stops at the end of a shorter error, so an error that is cut short fails the
            // comparison without throwing.
            EXPECT_EQ(load.error.substr(0, expected.size()), expected) << load.error;
        } else {
            EXPECT_EQ(load.error, expected);
        }
    }
}

TEST(RoadFile, TheDataSetsRoadsReadCleanly) {
    // The closing slash matters, since file names are appended directly to this folder.
    const std::string folder = QEL_SOURCE_DIR "/Data/roads/";
    DIR* const dir = ::opendir(folder.c_str());
    ASSERT_NE(dir, nullptr);
    int roads = 0;
    while (const dirent* const entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // The length test keeps size() - 5 from wrapping on short names, including the "." and
        // ".." entries that readdir returns.
        if (name.size() < 5 || name.compare(name.size() - 5, 5, ".road") != 0) continue;
        SCOPED_TRACE(name);
        const RoadLoad load = loadRoadFiles({{folder + name, name}});
        // A road that fails is recorded and the loop goes on, so one run reports every faulty road
        // in the folder.
        EXPECT_TRUE(load.ok) << load.error;
        EXPECT_FALSE(load.road.steps.empty());
        ++roads;
    }
    ::closedir(dir);
    // Without a minimum, a folder in which no name ends in .road would pass with nothing checked.
    EXPECT_GE(roads, 5) << "the login road, the three roads to the first scenes and the story";
}

}  // namespace
