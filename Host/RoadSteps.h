// The step table of the roads: each step a road can hold, with the words that name it, the kinds
// of its arguments and what it does. The reader of road files checks arguments by these kinds;
// the road player calls a step's action once a frame until it is done. A new step is a row here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Road.h"

enum class ArgKind {
    Scene,       // an `ESceneID` constant, e.g. SCENE_HOME
    Window,      // a `WINDOW_ID` constant, e.g. WINDOW_HOME
    Name,        // a node name, e.g. Button_start
    Text,        // a text in double quotes
    Count,       // a whole number, 0 or more
    Number,      // a number, 0 or more
    Offset,      // a number of design points, any sign
    Unit,        // frames or seconds
    Currency,    // gold, gouyu or daibi
    SavedState,  // a saved state of the local game server (`savedStateNames`)
    File,        // a road file, beside the one that names it
};

// What a road needs from whoever runs it.
struct RoadHooks {
    std::function<void(const std::string&)> log;  // a line of the trace
    // Whether the platform's own screen is up (the Java side has not yet answered a call such as
    // the platform login); a player cannot tap the game meanwhile. Empty: never.
    std::function<bool()> platformBusy;
};

struct StepContext {
    long frames = 0;      // frames since the step began: 0 at its first look
    double seconds = 0;   // game time since the step began
    const RoadHooks& hooks;
};

struct StepOutcome {
    enum State {
        Waiting,  // not yet; `why` tells what it waits for
        Done,     // the next step may follow in the same frame
        Acted,    // the step touched the game: the next one follows at the next frame
        Failed,   // `why` tells why
    };
    State state = Waiting;
    std::string why;
};

// What a line of a road is: a step the player plays, a setting of how the run starts, or another
// road file played in its place.
enum class StepRole { Plays, Sets, Includes };

struct StepKind {
    const char* words;  // the leading words that name it, e.g. "wait scene"
    std::vector<ArgKind> args;
    StepRole role;
    // Whether the step gives up when what it waits for has not come within the road player's wait
    // limit (a timed wait waits as long as it says).
    bool limited;
    // Whether the step touches the game (a tap, a drag, the back key): such a step waits while
    // the player is only looking (see `RoadPlayer::afterFrame`).
    bool touches;
    StepOutcome (*play)(const StepContext&, const RoadStep&);  // Plays
    // Sets: false with `error` set when the setting contradicts one made before.
    bool (*set)(RoadSettings&, const RoadStep&, std::string& error);
};

const std::vector<StepKind>& stepKinds();
// The row whose words begin `tokens` (the longest such), or null; `wordCount` is set to the
// number of its words.
const StepKind* findStepKind(const std::vector<std::string>& tokens, std::size_t& wordCount);
// One line per step, its words and its arguments ("wait scene SCENE"), for error messages.
std::string stepForms();
// Reads one argument of the kind; false with `error` set. `quoted` tells whether the token was
// written in double quotes.
bool readArg(ArgKind kind, const std::string& token, bool quoted, StepArg& arg, std::string& error);
