// A road: a file of steps the host plays as a player would (wait for a scene, a screen or a text,
// tap or drag a widget found by its window and name, press back, wait, expect a balance, a bag
// count or a screen). The format is described in Data/roads/README.md: one step a line, words
// separated by blanks, texts in double quotes, `#` to the end of the line a comment. A road may
// play another road file (its steps are put in its place) and may say how the run starts (the
// saved state of the local game server, a first run that plays the opening story).
//
// Reading a road is reading input: every fault (an unknown step, a missing or malformed argument,
// a file that cannot be read, road files that play each other in a cycle) is reported as
// "file:line: what is wrong", and nothing is played.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct StepKind;

// One argument as written and as understood: an id (a scene, a window, a choice among words), a
// number, or the word or text itself.
struct StepArg {
    std::string word;
    int id = -1;
    double number = 0;
};

struct RoadStep {
    const StepKind* kind = nullptr;
    std::string where;  // "roads/login.road:7"
    std::string line;   // the step as written, without its comment
    std::vector<StepArg> args;
};

// How the run starts; the host applies these before the first frame.
struct RoadSettings {
    std::string savedState;  // the local game server's saved state (`savedStateNames`); empty: a new account
    std::string savedStateWhere;  // where the road said it
    bool firstRun = false;        // the opening story has not been seen
};

struct Road {
    std::vector<RoadStep> steps;
    RoadSettings settings;
};

struct RoadLoad {
    bool ok = false;
    Road road;
    std::string error;  // "file:line: what is wrong" when not ok
};

// Reads road files one after the other into one road (as if the first played the others at its
// end). Each is named by `shownName` in steps and errors, a name that does not depend on the
// machine (such as "roads/login.road"); the files a road plays are found beside it.
struct RoadSource {
    std::string path;
    std::string shownName;
};
RoadLoad loadRoadFiles(const std::vector<RoadSource>& files);

// Reads a road from its text. `readFile` gives the text of a file the road plays (by the path
// beside the file that plays it); false when it cannot be read.
using RoadFileReader = std::function<bool(const std::string& path, std::string& text)>;
RoadLoad parseRoad(const std::string& text, const std::string& path, const std::string& shownName,
                   const RoadFileReader& readFile);
