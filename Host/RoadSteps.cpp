/*
 * Holds the table of steps and the functions behind it. Reading a road uses the table to find a
 * step by its words and to check each argument by its kind; playing it calls the row's action once
 * a look. An action finds windows and widgets afresh each time and answers waiting, failed, done
 * or acted, so no node pointer outlives a look; the level steps alone keep state between looks, in
 * statics. Actions index their arguments without checks, relying on the reader having matched them
 * to the row's argument list.
 */
#include "RoadSteps.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "BattleHarness.h"
#include "Common/QelNumberText.h"
#include "Common/QelString.h"
#include "Engine/Director.h"
#include "Engine/EventDispatcher.h"
#include "Engine/Node.h"
#include "Engine/Scene.h"
#include "GUI/Dialogs.h"
#include "GUI/Form.h"
#include "GUI/Play/GoldBarForm.h"
#include "GUI/Play/MenuControl.h"
#include "GUI/Play/Rules/ContinueQuestion.h"
#include "GUI/Play/Rules/LevelSettlement.h"
#include "Logic/Battle.h"
#include "GUI/Windows.h"
#include "GameView.h"
#include "HostScenes.h"
#include "LocalServers.h"
#include "Logic/Bag.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"
#include "SceneManager.h"

namespace {

using State = StepOutcome::State;

// Moves of a drag between its two ends.
constexpr int kDragMoves = 10;
// The largest number a wait takes and the largest offset of a drag, in design points.
constexpr double kMaxNumber = 1e6;
constexpr double kMaxOffset = 1e4;

// Several words may share an id, which is how `frame` and `frames` both read as the same unit.
struct Choice {
    const char* word;
    int id;
};
constexpr Choice kUnits[] = {{"frames", 0}, {"frame", 0}, {"seconds", 1}, {"second", 1}};
constexpr int kFrames = 0;
// The ids are positions in the `balances` array of `expectBalance`, so the two lists must keep the
// same order.
constexpr Choice kCurrencies[] = {{"gold", 0}, {"gouyu", 1}, {"daibi", 2}};

StepOutcome waiting(std::string why) { return {State::Waiting, std::move(why)}; }
StepOutcome failed(std::string why) { return {State::Failed, std::move(why)}; }
StepOutcome done() { return {State::Done, {}}; }

// Gives the name a road file would write, for the reasons shown to its author; a window missing
// from the table shows its number.
std::string windowConstant(int window) {
    const WindowRow* const row = findWindow(window);
    return row != nullptr ? row->name : "window " + std::to_string(window);
}

// Gives the shorter trace name, used where a tap or a drag is logged.
std::string windowTraceName(int window) {
    const WindowRow* const row = findWindow(window);
    return row != nullptr ? row->traceName : "window " + std::to_string(window);
}

std::string point(const engine::Vec2& at) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", static_cast<double>(at.x), static_cast<double>(at.y));
    return text;
}

// A message box is modal: a road that waits for anything but a box stops when one is up.
bool boxStops(int awaitedWindow, StepOutcome& outcome) {
    // A box that is itself the awaited window lets the step go on, so a road can wait for a box
    // and tap its buttons. Steps that await no window pass WINDOW_NONE.
    const DialogBase* const box = game_view::openBox();
    if (box == nullptr || box->getWindowId() == awaitedWindow) {
        return false;
    }
    outcome = failed("a message box stopped the road: \"" + box->getContent() + "\"");
    return true;
}

// The widget a tap or a drag goes to, once a player could touch it; null while not, with `why`.
engine::Node* touchable(const StepContext& context, int window, const std::string& name, std::string& why) {
    // The obstacles are tested from the outside in, window, node, touches, then whatever covers
    // them, so `why` names the first thing still in the way and a wait that times out reports it.
    Form* const screen = game_view::openScreen(window);
    if (screen == nullptr) {
        why = windowConstant(window) + " is not open";
        return nullptr;
    }
    engine::Node* const node = game_view::shownTouchNode(screen, name);
    if (node == nullptr) {
        // Tells a node that exists but is hidden, which may yet appear, from one the window does
        // not hold, which often means a misspelt name.
        why = game_view::holdsNode(screen, name) ? name + " is not shown"
                                                 : windowConstant(window) + " has no node " + name;
        return nullptr;
    }
    if (!game_view::takesTouches(*node)) {
        // The waiting form blocks other windows' widgets, but not a step aimed at the waiting form
        // itself.
        why = name + " takes no touches";
    } else if (window != WINDOW_WAIT && game_view::openScreen(WINDOW_WAIT) != nullptr) {
        why = "the waiting form is up";
    } else if (context.hooks.platformBusy && context.hooks.platformBusy()) {
        why = "the platform's own screen is up";
    } else {
        return node;
    }
    return nullptr;
}

// --- the actions of the steps ---------------------------------------------------------------

StepOutcome waitScene(const StepContext&, const RoadStep& step) {
    StepOutcome outcome{State::Waiting, {}};
    // The box is looked at before the scene, so a box fails this step even when the awaited scene
    // is already running.
    if (boxStops(WINDOW_NONE, outcome)) return outcome;
    const int scene = game_view::currentScene();
    if (scene == step.args[0].id) return done();
    const SceneRow* const row = findScene(scene);
    return waiting(row != nullptr ? std::string("the ") + row->traceName + " scene is running" : "no scene is running");
}

StepOutcome waitScreen(const StepContext&, const RoadStep& step) {
    const int window = step.args[0].id;
    StepOutcome outcome{State::Waiting, {}};
    if (boxStops(window, outcome)) return outcome;
    if (game_view::openScreen(window) != nullptr) return done();
    return waiting(windowConstant(window) + " is not open");
}

// Unlike the other waits for the game, this one does not stop at a message box: the box's content
// is searched as well, and a box without the text leaves the step waiting until the limit.
StepOutcome waitText(const StepContext&, const RoadStep& step) {
    const std::string& text = step.args[0].word;
    const DialogBase* const box = game_view::openBox();
    if (game_view::showsText(text) || (box != nullptr && box->getContent().find(text) != std::string::npos)) {
        return done();
    }
    return waiting("no text shown holds \"" + text + "\"");
}

StepOutcome waitTime(const StepContext& context, const RoadStep& step) {
    const double amount = step.args[0].number;
    // A step's first look counts as frame 0, so `wait 0 frames` is done at once and `wait 60
    // frames` begun at look 101 ends at look 161. The small margin lets seconds summed from frame
    // times, such as sixty times 1/60, reach 1 despite rounding.
    const bool reached = step.args[1].id == kFrames ? static_cast<double>(context.frames) >= amount
                                                    : context.seconds + 1e-9 >= amount;
    return reached ? done() : waiting("waiting");
}

// The battle's level played out: each wave as it comes and the end go to the log. The hero's
// death, or a level not ended within the cap of game time (with where the battle stands), fails.
constexpr long kLevelFrameCap = 60L * 60 * 15;

// With a pilot, the HUD is played as `BattlePilot` plays it, each tap in the log.
StepOutcome playToLevelEnd(const StepContext& context, BattlePilot* pilot) {
    // The action is called anew each look, so what the watch has gathered must live in a static to
    // last through the level.
    static BattleWatch watch;  // roads play one step at a time
    // The first look of every step has frame count 0, so a second level in the same road starts
    // its count of waves and frames afresh.
    if (context.frames == 0) watch.reset();
    StepOutcome outcome{State::Waiting, {}};
    if (boxStops(WINDOW_NONE, outcome)) return outcome;
    // Taken before the watch looks at this frame; a higher number afterwards means a wave has
    // come. Going from 2 to 3 logs "wave 3 of ...".
    const int wavesBefore = watch.snapshot().wavesSpawned;
    watch.afterFrame();
    // Without a pilot no tap is made, and the same code merely watches the level.
    switch (pilot != nullptr ? pilot->afterFrame() : BattlePilot::Tap::None) {
        case BattlePilot::Tap::AutoBattle:
            context.hooks.log(std::string("tap on HUD ") + BattlePilot::kAutoBattleSwitch + ": auto-battle on");
            break;
        case BattlePilot::Tap::Ultimate:
            context.hooks.log(std::string("tap on HUD ") + BattlePilot::kUltimateButton + ": the ultimate");
            break;
        case BattlePilot::Tap::None:
            break;
    }
    const BattleSnapshot& now = watch.snapshot();
    if (now.wavesSpawned > wavesBefore) {
        context.hooks.log("wave " + std::to_string(now.wavesSpawned) + " of " + std::to_string(now.waveCount) + ": " +
                          std::to_string(now.liveMonsters) + " monsters");
    }
    const std::string where = "waves " + std::to_string(now.wavesSpawned) + " of " + std::to_string(now.waveCount) +
                              ", " + std::to_string(now.kills) + " killed, hero blood " +
                              std::to_string(now.heroBlood) + "/" + std::to_string(now.heroMaxBlood);
    // Tested before the hero's death, so a look that shows both counts as a level that ended.
    if (now.levelEnded) {
        context.hooks.log("level end: " + where + "; " + watch.describeHud());
        watch.stopObserving();
        return done();
    }
    if (now.heroDead) return failed("the hero died: " + where);
    // The cap comes to 54000 frames, fifteen minutes at 60 frames a second. The step is not under
    // the player's own wait limit, so this is what ends a battle that never finishes.
    if (now.frame >= kLevelFrameCap) return failed("the level did not end: " + watch.describe());
    return waiting(now.battle ? "the level goes on: " + where : "no battle screen is open");
}

// Makes no taps, so its table row is not marked as touching and it keeps watching through frames
// in which the player may only look.
StepOutcome waitLevelEnd(const StepContext& context, const RoadStep&) { return playToLevelEnd(context, nullptr); }

StepOutcome autoBattleToLevelEnd(const StepContext& context, const RoadStep&) {
    // Static for the same reason as the watch: the pilot has to last from one look to the next.
    static BattlePilot pilot;
    return playToLevelEnd(context, &pilot);
}

// The widget of a tap or a drag (window and name its first two arguments) once a player could
// touch it; null while not, or when a message box stops the road, with `outcome` set.
engine::Node* widgetOf(const StepContext& context, const RoadStep& step, StepOutcome& outcome) {
    outcome = {State::Waiting, {}};
    if (boxStops(step.args[0].id, outcome)) return nullptr;
    // `outcome` already stands at waiting, so filling in its reason is enough for the caller to
    // return it unchanged.
    return touchable(context, step.args[0].id, step.args[1].word, outcome.why);
}

// "title screen Button_start"
std::string widgetName(const RoadStep& step) { return windowTraceName(step.args[0].id) + " " + step.args[1].word; }

StepOutcome tap(const StepContext& context, const RoadStep& step) {
    StepOutcome outcome;
    engine::Node* const node = widgetOf(context, step, outcome);
    if (node == nullptr) return outcome;
    // The centre is taken in the same look as the tap, so a widget that moved or was rebuilt while
    // the step waited is tapped where it is now.
    const engine::Vec2 centre = game_view::centreOf(*node);
    context.hooks.log("tap on " + widgetName(step) + " at " + point(centre));
    // By now the widget has passed all checks, so a tap nobody takes fails the road at once rather
    // than being tried again.
    if (!engine::Director::getInstance()->getEventDispatcher()->tap(centre)) {
        return failed("the tap was not taken");
    }
    return {State::Acted, {}};
}

// The currency bar the HUD adds to the running scene beside itself, or null.
engine::Node* currencyBar() {
    // The bar is found by its type among the scene's direct children; one nested deeper would not
    // be seen.
    engine::Scene* const scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return nullptr;
    for (engine::Node* const child : scene->getChildren()) {
        if (dynamic_cast<GoldBarForm*>(child) != nullptr) return child;
    }
    return nullptr;
}

// A tap on the HUD of the running scene (the battle's, the town's, the rest stop's), its currency
// bar included.
StepOutcome tapHud(const StepContext& context, const RoadStep& step) {
    StepOutcome outcome{State::Waiting, {}};
    if (boxStops(WINDOW_NONE, outcome)) return outcome;
    const std::string& name = step.args[0].word;
    // Without a scene manager there is no HUD yet, which is a reason to wait and not a failure.
    MenuControl* const hud = SceneManager::hasInstance() ? SceneManager::instance()->getMenuCtrl() : nullptr;
    if (hud == nullptr || !hud->isRunning()) return waiting("no HUD is shown");
    // The HUD is searched first, so a name held by both goes to the HUD; the currency bar gets the
    // names the HUD lacks.
    engine::Node* const owner = game_view::holdsNode(hud, name) ? hud : currencyBar();
    engine::Node* const node = game_view::shownNode(owner, name);
    if (node == nullptr) {
        return waiting(game_view::holdsNode(owner, name) ? name + " is not shown" : "the HUD has no node " + name);
    }
    if (!game_view::takesTouches(*node)) return waiting(name + " takes no touches");
    if (game_view::openScreen(WINDOW_WAIT) != nullptr) return waiting("the waiting form is up");
    if (context.hooks.platformBusy && context.hooks.platformBusy()) return waiting("the platform's own screen is up");
    const engine::Vec2 centre = game_view::centreOf(*node);
    context.hooks.log("tap on HUD " + name + " at " + point(centre));
    if (!engine::Director::getInstance()->getEventDispatcher()->tap(centre)) {
        return failed("the tap was not taken");
    }
    return {State::Acted, {}};
}

StepOutcome drag(const StepContext& context, const RoadStep& step) {
    StepOutcome outcome;
    engine::Node* const node = widgetOf(context, step, outcome);
    if (node == nullptr) return outcome;
    const engine::Vec2 from = game_view::centreOf(*node);
    // The offsets are added to the widget's centre: from (300, 200), offsets -120 and 0 end the
    // drag at (180, 200).
    const engine::Vec2 to(from.x + static_cast<float>(step.args[2].number),
                          from.y + static_cast<float>(step.args[3].number));
    context.hooks.log("drag on " + widgetName(step) + " from " + point(from) + " to " + point(to));
    if (!engine::Director::getInstance()->getEventDispatcher()->drag(from, to, kDragMoves)) {
        return failed("the drag was not taken");
    }
    return {State::Acted, {}};
}

StepOutcome pressBack(const StepContext& context, const RoadStep&) {
    context.hooks.log("press back");
    engine::EventDispatcher* const dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Press and release are sent in the same look, making one whole key stroke; the next step then
    // sees the game a frame later.
    dispatcher->pressKey(engine::EventKeyboard::KeyCode::Back);
    dispatcher->releaseKey(engine::EventKeyboard::KeyCode::Back);
    return {State::Acted, {}};
}

// What the chapter selection does with a player's choice (its screen is not built yet): a level
// of a main chapter chosen, auto-battle allowed when its part was cleared before, and the battle
// scene entered. It waits for a scene with its HUD and no screen or box over it, as a player's tap
// on that screen would.
StepOutcome selectLevel(const StepContext&, const RoadStep& step) {
    StepOutcome outcome{State::Waiting, {}};
    if (boxStops(WINDOW_NONE, outcome)) return outcome;
    Player* const p = EntityMgr::currentPlayer();
    MenuControl* const hud = SceneManager::hasInstance() ? SceneManager::instance()->getMenuCtrl() : nullptr;
    // The HUD must be running as well as present, because the step ends by changing the scene and
    // needs a settled one to leave.
    if (p == nullptr || hud == nullptr || !hud->isRunning()) return waiting("no scene with a HUD is running");
    const int chapter = static_cast<int>(step.args[0].number);
    const int level = static_cast<int>(step.args[1].number);
    // A level missing from the tables cannot turn up by waiting, so this fails at once and names
    // the chapter and level.
    if (play::findLevelRow(chapter, level) == nullptr) {
        return failed("chapter " + std::to_string(chapter) + " has no level " + std::to_string(level));
    }
    // Worked out before `continueChapterRun` is handed the player, so the answer rests on the
    // progress the player had when choosing.
    p->autoBattleAllowed = play::partClearedBefore(*p, chapter, play::continueQuestion(*p, chapter, level).partLevels);
    play::continueChapterRun(*p, chapter, level);
    p->restLevelId = -1;
    // The scene change comes last, once the run and the player's fields are set, so the battle
    // scene starts from the chosen level.
    SceneManager::instance()->onStatusChanged(SCENE_PLAY);
    return {State::Acted, {}};
}

StepOutcome expectScreen(const StepContext&, const RoadStep& step) {
    const int window = step.args[0].id;
    // A check takes one look: a window that opens a frame later fails it, so a road puts a `wait
    // screen` before it when the window needs time.
    return game_view::openScreen(window) != nullptr ? done() : failed(windowConstant(window) + " is not open");
}

StepOutcome expectBalance(const StepContext&, const RoadStep& step) {
    const Player* const p = EntityMgr::currentPlayer();
    if (p == nullptr) return failed("there is no player model");
    const int balances[] = {p->gold, p->gouyu, p->daibi};
    const int balance = balances[step.args[0].id];
    // Arguments read as a count are whole and at most INT_MAX, so the conversion loses nothing;
    // the same holds for the other counts in these actions.
    const int expected = static_cast<int>(step.args[1].number);
    if (balance == expected) return done();
    // The message gives the balance found; the expected one is already in the step's line, which
    // the player puts before it.
    return failed(step.args[0].word + " is " + std::to_string(balance));
}

StepOutcome expectBag(const StepContext&, const RoadStep& step) {
    const Player* const p = EntityMgr::currentPlayer();
    if (p == nullptr || p->getBag() == nullptr) return failed("there is no player model");
    const int id = static_cast<int>(step.args[0].number);
    // An item may lie in several entries, so their counts are added: 30 and 20 make 50. The wide
    // type keeps the sum from overflowing, and an item not held counts 0, so `expect bag 7 0`
    // checks for its absence.
    long long count = 0;
    for (const logic::BagItemPtr& item : p->getBag()->items(logic::kBagCommon)) {
        if (item != nullptr && item->id == id) count += item->count;
    }
    if (count == static_cast<long long>(step.args[1].number)) return done();
    return failed("the bag holds " + std::to_string(count) + " of item " + std::to_string(id));
}

// --- the settings ---------------------------------------------------------------------------

bool setSavedState(RoadSettings& settings, const RoadStep& step, std::string& error) {
    const std::string& state = step.args[0].word;
    // Naming the same state again is allowed, so two road files that each say `saved-state town`
    // can be played together; a different state is refused, with the place that set the first.
    if (!settings.savedState.empty() && settings.savedState != state) {
        error = "the saved state is \"" + settings.savedState + "\" already (" + settings.savedStateWhere + ")";
        return false;
    }
    settings.savedState = state;
    settings.savedStateWhere = step.where;
    return true;
}

bool setFirstRun(RoadSettings& settings, const RoadStep&, std::string&) {
    settings.firstRun = true;
    return true;
}

// --- reading the arguments ------------------------------------------------------------------

template <std::size_t N>
bool readChoice(const Choice (&choices)[N], const std::string& token, StepArg& arg) {
    for (const Choice& choice : choices) {
        if (token == choice.word) {
            arg.id = choice.id;
            return true;
        }
    }
    return false;
}

template <std::size_t N>
std::string choiceWords(const Choice (&choices)[N]) {
    std::string words;
    for (const Choice& choice : choices) {
        words += (words.empty() ? "" : ", ") + std::string(choice.word);
    }
    return words;
}

bool readNumber(const std::string& token, double& number) {
    return qel::QelNumberText::readDecimal(token, number);
}

// Shows what may stand in an argument's place in the list of steps. The saved states are asked
// from the server's own list, so a new one appears here without a change.
std::string placeholder(ArgKind kind) {
    switch (kind) {
        case ArgKind::Scene: return "SCENE";
        case ArgKind::Window: return "WINDOW";
        case ArgKind::Name: return "NAME";
        case ArgKind::Text: return "\"TEXT\"";
        case ArgKind::Count: return "COUNT";
        case ArgKind::Number: return "NUMBER";
        case ArgKind::Offset: return "OFFSET";
        case ArgKind::Unit: return "frames|seconds";
        case ArgKind::Currency: return "gold|gouyu|daibi";
        case ArgKind::SavedState: return qel::QelString::join(savedStateNames(), "|");
        case ArgKind::File: return "FILE";
    }
    return "?";
}

}  // namespace

// Built at the first call and never changed after, so the pointers to its rows that `findStepKind`
// hands out and each step keeps stay valid for the rest of the run.
const std::vector<StepKind>& stepKinds() {
    using A = ArgKind;
    using R = StepRole;
    // After the role come two flags, whether the player's wait limit applies and whether the step
    // touches the game, then the action and the setter. A playing row needs the action and a
    // setting row the setter; a row that includes a file has neither.
    static const std::vector<StepKind> kinds = {
        {"wait scene", {A::Scene}, R::Plays, true, false, waitScene, nullptr},
        {"wait screen", {A::Window}, R::Plays, true, false, waitScreen, nullptr},
        {"wait text", {A::Text}, R::Plays, true, false, waitText, nullptr},
        {"wait", {A::Number, A::Unit}, R::Plays, false, false, waitTime, nullptr},
        {"wait level-end", {}, R::Plays, false, false, waitLevelEnd, nullptr},
        {"wait level-end by auto-battle", {}, R::Plays, false, true, autoBattleToLevelEnd, nullptr},
        {"tap", {A::Window, A::Name}, R::Plays, true, true, tap, nullptr},
        {"tap hud", {A::Name}, R::Plays, true, true, tapHud, nullptr},
        {"drag", {A::Window, A::Name, A::Offset, A::Offset}, R::Plays, true, true, drag, nullptr},
        {"back", {}, R::Plays, false, true, pressBack, nullptr},
        {"select level", {A::Count, A::Count}, R::Plays, true, true, selectLevel, nullptr},
        {"expect screen", {A::Window}, R::Plays, false, false, expectScreen, nullptr},
        {"expect balance", {A::Currency, A::Count}, R::Plays, false, false, expectBalance, nullptr},
        {"expect bag", {A::Count, A::Count}, R::Plays, false, false, expectBag, nullptr},
        {"play", {A::File}, R::Includes, false, false, nullptr, nullptr},
        {"saved-state", {A::SavedState}, R::Sets, false, false, nullptr, setSavedState},
        {"first-run", {}, R::Sets, false, false, nullptr, setFirstRun},
    };
    return kinds;
}

// The longest match wins, whatever the order of the table. `wait level-end by auto-battle` matches
// the rows of one, two and four words, and the last is taken; `wait 5 seconds` matches just the
// one word. Without a match the result is null and `wordCount` 0.
const StepKind* findStepKind(const std::vector<std::string>& tokens, std::size_t& wordCount) {
    const StepKind* best = nullptr;
    wordCount = 0;
    for (const StepKind& kind : stepKinds()) {
        std::istringstream words(kind.words);
        std::size_t count = 0;
        bool matches = true;
        for (std::string word; words >> word; ++count) {
            // The length is tested first, so a line that stops short of a row's words does not
            // match it and is not read past its end.
            if (count >= tokens.size() || tokens[count] != word) {
                matches = false;
                break;
            }
        }
        if (matches && count > wordCount) {
            best = &kind;
            wordCount = count;
        }
    }
    return best;
}

// Writes each row as a road would have it, such as `wait NUMBER frames|seconds`, for the error
// about an unknown step.
std::string stepForms() {
    std::string forms;
    for (const StepKind& kind : stepKinds()) {
        forms += (forms.empty() ? "" : "; ") + std::string(kind.words);
        for (const ArgKind arg : kind.args) {
            forms += " " + placeholder(arg);
        }
    }
    return forms;
}

bool readArg(ArgKind kind, const std::string& token, bool quoted, StepArg& arg, std::string& error) {
    // The word is kept for every kind, even when an id or a number is read from it, since messages
    // and names are built from it later.
    arg.word = token;
    const std::string shown = "\"" + token + "\"";
    switch (kind) {
        case ArgKind::Scene:
            if (const SceneRow* const row = findSceneByConstant(token.c_str())) {
                arg.id = row->id;
                return true;
            }
            error = "unknown scene " + shown + "; a scene is one of SCENE_LOGO, SCENE_HOME and the other ESceneID names";
            return false;
        case ArgKind::Window:
            // The window must be named by its constant; its trace name, as seen in the log, is not
            // accepted here.
            for (const WindowRow& row : window_table::kRows) {
                if (token == row.name) {
                    arg.id = row.id;
                    return true;
                }
            }
            error = "unknown window " + shown + "; a window is a WINDOW_ID name such as WINDOW_HOME";
            return false;
        // Quotes are optional for these two, so a node or file name containing blanks can be
        // written in quotes.
        case ArgKind::Name:
        case ArgKind::File:
            if (!token.empty()) return true;
            error = std::string("an empty ") + (kind == ArgKind::Name ? "node name" : "file name");
            return false;
        case ArgKind::Text:
            // An empty text is refused because it is found in every string, so a wait for it would
            // check nothing.
            if (quoted && !token.empty()) return true;
            error = quoted ? "an empty text" : "a text stands in double quotes: " + shown;
            return false;
        case ArgKind::Count:
            // The range is tested as well as wholeness: 2.5 and -1 are refused, and whatever
            // passes fits an int.
            if (readNumber(token, arg.number) && arg.number >= 0 && arg.number <= INT_MAX &&
                arg.number == std::floor(arg.number)) {
                return true;
            }
            error = shown + " is no whole number from 0 to " + std::to_string(INT_MAX);
            return false;
        case ArgKind::Number:
            if (readNumber(token, arg.number) && arg.number >= 0 && arg.number <= kMaxNumber) return true;
            // The limit is spelled out in this message and the next one, so they have to change
            // together with `kMaxNumber` and `kMaxOffset`.
            error = shown + " is no number from 0 to 1000000";
            return false;
        case ArgKind::Offset:
            // The limit is on the size alone, so a negative offset is as good as a positive one
            // and a drag can go either way.
            if (readNumber(token, arg.number) && std::fabs(arg.number) <= kMaxOffset) return true;
            error = shown + " is no offset from -10000 to 10000";
            return false;
        case ArgKind::Unit:
            if (readChoice(kUnits, token, arg)) return true;
            error = shown + " is no unit: frames or seconds";
            return false;
        case ArgKind::Currency:
            if (readChoice(kCurrencies, token, arg)) return true;
            error = shown + " is no balance: " + choiceWords(kCurrencies);
            return false;
        case ArgKind::SavedState:
            if (isSavedState(token)) return true;
            error = shown + " is no saved state: " + qel::QelString::join(savedStateNames(), ", ");
            return false;
    }
    error = "an argument of an unknown kind";
    return false;
}
