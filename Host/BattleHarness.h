// Plays a battle headless and deterministically, for the tests, the benchmarks and the host.
//
// `BattleWatch` looks at the live battle after each frame: the waves spawned, the monsters alive
// and killed, the hero's blood and state, whether the level has ended; it folds what it sees into
// a digest, so two runs of one seed can be compared frame by frame, and says where a battle that
// does not end stands (the stall report).
//
// `BattleHarness` steps the engine at a fixed step with both random streams seeded and the clock
// following the simulated time, until the level ends, the hero dies or a frame cap is reached.
// `StandaloneBattle` is a game of its own for tests and benchmarks: the application started over
// a data folder, a new account's player set to a main-chapter level (the tutorial marked done
// when asked) and the battle scene entered, without servers and without recording the frames
// (nothing is shown); the screens are told the socket is up, so the battle's requests wait in the
// offline queue and nothing pauses the battle. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "BattlePilot.h"

class AppDelegate;
class NotificationObservers;
class Player;

// Where the battle stands after a frame.
struct BattleSnapshot {
    long frame = 0;
    bool battle = false;      // a battle screen is open
    int wavesSpawned = 0;     // waves started so far
    int waveCount = 0;        // the level's waves
    int liveMonsters = 0;
    int kills = 0;            // monsters that left the monster list
    int liveBullets = 0;
    bool hero = false;        // the hero has been created
    int heroBlood = 0;
    int heroMaxBlood = 0;
    int heroState = -1;       // `ERoleState`
    bool heroDead = false;
    bool levelEnded = false;  // the battle screen took the end of its last wave
    // What the HUD asked of the hero so far: skill cards released, ultimates fired (their portrait
    // over) and dishes eaten.
    int skillsReleased = 0;
    int ultimates = 0;
    int dishesEaten = 0;
};

class BattleWatch {
public:
    BattleWatch();
    ~BattleWatch();
    BattleWatch(const BattleWatch&) = delete;
    BattleWatch& operator=(const BattleWatch&) = delete;

    // Forgets what it saw: the next frame starts a new digest and kill count.
    void reset();
    // Looks at the live battle (`PlayForm::getInstance`) after a frame.
    void afterFrame();

    const BattleSnapshot& snapshot() const { return snapshot_; }
    std::uint64_t digest() const { return digest_; }
    // "frame F: wave W of N, M monsters alive, K killed, hero in state S with B/MAX blood".
    std::string describe() const;
    // "S skills, U ultimates, D dishes".
    std::string describeHud() const;
    // Stops counting the HUD's requests (until the next frame looked at).
    void stopObserving();

private:
    void fold(std::uint64_t value);
    void fold(float value);
    void observeHud();

    BattleSnapshot snapshot_;
    std::uint64_t digest_ = kDigestStart;
    std::unordered_set<const void*> monsters_;  // alive after the last frame (looked up, never walked)
    std::unique_ptr<NotificationObservers> observers_;

    static constexpr std::uint64_t kDigestStart = 1469598103934665603ull;  // FNV-1a offset basis
};

struct BattleHarnessOptions {
    long seed = 1;
    float step = 1.0f / 60.0f;
    std::int64_t startTime = 1700000000;  // the clock at the first frame
    long frameCap = 60L * 60 * 15;        // 15 minutes of game time
    // A player on the HUD (`BattlePilot`): auto-battle switched on and the ultimate fired when ready.
    bool pilot = false;
};

// How a played battle ended.
struct BattleOutcome {
    enum Kind { LevelEnded, HeroDied, FrameCap };
    Kind kind = FrameCap;
    BattleSnapshot last;
    std::uint64_t digest = 0;
    // The end in words; for the frame cap the stall report.
    std::string text;
};

class BattleHarness {
public:
    explicit BattleHarness(BattleHarnessOptions options = {});

    const BattleHarnessOptions& options() const { return options_; }
    // Seeds both random streams and sets the clock to the start time.
    void seed() const;
    // The clock at the start of the next frame, then one frame of the director.
    void stepFrame();
    // Steps until the level ends, the hero dies or the frame cap (counted from this call).
    BattleOutcome playToEnd();

    const BattleWatch& watch() const { return watch_; }
    BattleWatch& watch() { return watch_; }
    const BattlePilot& pilot() const { return pilot_; }
    long framesRun() const { return frames_; }

private:
    BattleHarnessOptions options_;
    BattleWatch watch_;
    BattlePilot pilot_;
    long frames_ = 0;
};

// What a player brings to auto-battle, as the login answer carries it: two equipped skills (both
// open to a new hero), the first dish carried and a formation deployed whose ultimate strikes every enemy.
// The standalone battle and the local game server's saved chapter run both give it.
struct BattleKit {
    static constexpr const char* kSkillSlots = "{0,1,-1,-1,-1}";
    static constexpr int kCarriedDish = 0;
    static constexpr const char* kArtifactSlots = "{2,-1,-1}";
};

// The level a standalone battle plays.
struct LevelChoice {
    int chapter = 1;
    int level = 1;
    bool tutorialDone = true;
    // The player carries the `BattleKit` and may switch auto-battle on (a chapter cleared before).
    bool kit = false;
};

class StandaloneBattle {
public:
    // `dataFolder` holds Config/, res/ and Sound/ (the repository's Data/).
    explicit StandaloneBattle(std::string dataFolder);
    ~StandaloneBattle();
    StandaloneBattle(const StandaloneBattle&) = delete;
    StandaloneBattle& operator=(const StandaloneBattle&) = delete;

    // `launch`, then `enterBattle`.
    bool enter(BattleHarness& harness, const LevelChoice& level);
    // A clean game (every singleton of the last one gone), seeded by the harness, launched, with a
    // new account's player on the chosen level.
    void launch(BattleHarness& harness, const LevelChoice& level);
    // Enters the battle scene; false when the battle screen did not open.
    bool enterBattle(BattleHarness& harness);
    // Ends the game and leaves a clean process behind.
    void leave();

    // Rewrites, in the loaded tables, the waves and stories of a main-chapter level row (between
    // `launch` and `enterBattle`): a level the data set does not hold, such as an empty level or a
    // stress level. False when the row is missing.
    struct LevelRewrite {
        std::string monsterIds;   // "MonsterID": per wave a comma list of candidates, waves by "|"
        std::string monsterSums;  // "MonsterSum": per wave the count, waves by "|"
        int waveCount = 0;        // "WaveSum"
        std::string storyIds = "NA";
    };
    static bool rewriteLevel(int chapter, int level, const LevelRewrite& rewrite);

    // Sets the player up for a main-chapter level: the login answer of a new account (with the kit
    // when asked), the chapter and level, the chapter opened, and (when asked) every tutorial guide
    // and item marked done.
    static void preparePlayer(Player& player, const LevelChoice& level);

private:
    static void resetWorld(const std::string& dataFolder);

    std::string dataFolder_;
    std::unique_ptr<AppDelegate> app_;
};
