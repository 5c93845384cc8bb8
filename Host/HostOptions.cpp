/*
 * Turns the command line into a `HostOptions` and that into the list of road files to play. One
 * pass over the arguments overwrites the defaults, so the last use of a single-valued option wins.
 * Rules that concern two options are checked only after the pass, which makes their order on the
 * command line irrelevant. Error messages go to standard error, the usage text to standard output.
 */
#include "HostOptions.h"

#include <cstdio>
#include <limits>

#include "Common/QelNumberText.h"
#include "Common/QelString.h"
#include "LocalServers.h"
#include "Road.h"

namespace {

// "town, rest, ..." : the states --state takes.
std::string stateNames() { return qel::QelString::join(savedStateNames(), ", "); }

// "1,20,300" as frame numbers above 0; false for anything else.
bool parseFrames(const std::string& text, std::set<long>& frames) {
    // The upper bound makes the narrowing from long long to long lossless where long has 32 bits.
    // `frames` is touched only after the whole list was read, so "5,0" adds nothing, not even the
    // 5.
    std::vector<long long> numbers;
    if (!qel::QelNumberText::readWholeList(text, ",", 1, std::numeric_limits<long>::max(), numbers)) return false;
    frames.insert(numbers.begin(), numbers.end());
    return true;
}

}  // namespace

void printHostUsage() {
    const std::string states = stateNames();
    // The text is a printf format whose one %s takes the state names, so the help follows the
    // table of saved states. A literal percent sign added here has to be doubled.
    std::printf(
        "usage: qel_host [options]\n"
        "  --data DIR         resource root (the data set)\n"
        "  --writable DIR     folder of the files the game writes (default: under the data set)\n"
        "  --road FILE        play this road file (Data/roads/README.md tells how one is written)\n"
        "  --state S          play roads/S.road of the data set, whose saved state S leads there; S is\n"
        "                     one of %s\n"
        "                     (default: roads/chapter1.road, chapter 1 played through by auto-battle)\n"
        "  --account TEXT     the platform account's login text (default host-player)\n"
        "  --platform N       platform id set by the Java side (default 7)\n"
        "  --login-url URL    use this login web service and its game server instead of the local ones\n"
        "  --frames N         run exactly N frames (default: until the road ends, then --after)\n"
        "  --after N          frames to run after the road was played to its end (default 180)\n"
        "  --step SECONDS     fixed step of one frame (default 1/60)\n"
        "  --realtime         step in real time (default: as fast as it can, the clock following the\n"
        "                     frames, and against the local servers each frame waits for the network)\n"
        "  --seed N           seed of both random streams (default 1)\n"
        "  --start-time T     clock of the first frame of a fast run, seconds since the epoch (default now)\n"
        "  --timeout SECONDS  wall-clock limit of the road (default 30)\n"
        "  --story            first play the opening story as on a first run: roads/story.road\n"
        "  --trace FILE       also write the trace to FILE\n"
        "  --snapshots DIR    write a PNG of what a player sees to DIR each time a screen opens or a\n"
        "                     scene is entered (once it has settled)\n"
        "  --snapshot-frames N,M,...  also write the frames with these numbers (needs --snapshots)\n",
        states.c_str());
}

bool parseHostOptions(int argc, char** argv, HostOptions& options, bool& helpShown) {
    helpShown = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        double number = 0;
        // The options without a value are tested before `hasValue` is, otherwise a closing --story
        // would be refused as incomplete. --help ends the pass at once with true and skips the
        // checks at the end, so a caller looks at `helpShown` before it uses the options.
        if (arg == "--help") {
            printHostUsage();
            helpShown = true;
            return true;
        } else if (arg == "--realtime") {
            options.realTime = true;
        } else if (arg == "--story") {
            options.story = true;
        } else if (!hasValue) {
            // Reached by a last argument that is not one of the flags above, whether it is
            // misspelt or lacks its value, hence the wording for both cases.
            std::fprintf(stderr, "qel_host: unknown or incomplete option \"%s\"\n", arg.c_str());
            return false;
        } else if (arg == "--data") {
            // The increment consumes the value, and the loop's own increment then moves on to the
            // next option.
            options.data = argv[++i];
        } else if (arg == "--writable") {
            options.writable = argv[++i];
        } else if (arg == "--state") {
            options.state = argv[++i];
            // Checked at once because the name later becomes part of a file name in `roadFilesOf`.
            if (!isSavedState(options.state)) {
                std::fprintf(stderr, "qel_host: the state is one of %s, not \"%s\"\n", stateNames().c_str(), argv[i]);
                return false;
            }
        } else if (arg == "--road") {
            options.road = argv[++i];
        } else if (arg == "--account") {
            options.account = argv[++i];
        } else if (arg == "--login-url") {
            options.loginUrl = argv[++i];
        } else if (arg == "--trace") {
            options.trace = argv[++i];
        } else if (arg == "--snapshots") {
            options.snapshots = argv[++i];
        } else if (arg == "--snapshot-frames") {
            // The numbers go into one set, so repeating the option adds frames and a duplicate
            // counts once.
            if (!parseFrames(argv[++i], options.snapshotFrames)) {
                std::fprintf(stderr, "qel_host: --snapshot-frames takes frame numbers such as 1,60,120, not \"%s\"\n",
                             argv[i]);
                return false;
            }
        } else if (!qel::QelNumberText::readDecimal(argv[++i], number) || number < 0) {
            // The condition above has already consumed the value and put it in `number`, which the
            // branches below share. Options that take text must therefore stay above it. For
            // "--frames 600" it stores 600 and falls through to the --frames branch; "--frames -1"
            // ends here, and so does an unknown option followed by a word.
            std::fprintf(stderr, "qel_host: bad value \"%s\" for %s\n", argv[i], arg.c_str());
            return false;
        } else if (arg == "--platform") {
            options.platform = static_cast<int>(number);
        } else if (arg == "--frames") {
            // The cast drops a fraction, so 2.5 would run 2 frames.
            options.frames = static_cast<long>(number);
        } else if (arg == "--after") {
            options.after = static_cast<long>(number);
        } else if (arg == "--seed") {
            options.seed = static_cast<long>(number);
        } else if (arg == "--start-time") {
            options.startTime = static_cast<std::int64_t>(number);
        } else if (arg == "--step" && number > 0 && number <= 10) {
            options.step = static_cast<float>(number);
        } else if (arg == "--timeout" && number > 0) {
            options.timeout = number;
        } else {
            // A known option lands here too when its range test fails: --step 0, --step 11 and
            // --timeout 0 match no branch above.
            std::fprintf(stderr, "qel_host: unknown option or bad value for \"%s\"\n", arg.c_str());
            printHostUsage();
            return false;
        }
    }
    if (!options.road.empty() && !options.state.empty()) {
        std::fprintf(stderr, "qel_host: --road and --state each name the road; give one of them\n");
        return false;
    }
    if (!options.snapshotFrames.empty() && options.snapshots.empty()) {
        std::fprintf(stderr, "qel_host: --snapshot-frames needs --snapshots DIR\n");
        return false;
    }
    return true;
}

std::vector<RoadSource> roadFilesOf(const HostOptions& options, const std::string& roadsFolder) {
    // Pairs the full path with a short name free of the folder: "town" under "/data/roads" gives
    // "/data/roads/town.road" and "roads/town.road".
    const auto builtIn = [&roadsFolder](const std::string& name) {
        return RoadSource{roadsFolder + "/" + name + ".road", "roads/" + name + ".road"};
    };
    std::vector<RoadSource> files;
    if (options.story) {
        files.push_back(builtIn("story"));
    }
    if (!options.road.empty()) {
        files.push_back({options.road, options.road});
    } else {
        // The result has one entry, or two with the story. Without --road and --state it is the
        // same road that --state chapter1 names.
        files.push_back(builtIn(options.state.empty() ? "chapter1" : options.state));
    }
    return files;
}
