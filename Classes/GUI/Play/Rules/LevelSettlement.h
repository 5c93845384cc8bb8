// The settlement of a cleared level, run once when its last wave falls. In the main chapters it
// draws the level's gold and chest, the rewards of a completed part, advances the chapter and
// level progress, unlocks the next chapter, completes the level's mission, sends the battle end
// and decides what follows: the rest stop, the loading relay to the next level or the result
// screen. In the dungeons (JY, ZY, XZ) and the martial trial it updates the mode's counters and
// levels, draws the rewards (and the JY EXP), sends the mode's end request and leads to the result
// screen. A part's rewards wait in the pending list for the chest that follows the result screen;
// a part that ends at a rest stop has no such chest and grants them with its settlement. The player model and the requests change here; what the screens must show or do next
// is returned as a value, so the rules run without any screen. Main thread only.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "GUI/Play/Rules/SettlementRewards.h"

class Player;

namespace play {

// The kind of level being played.
enum EGameModel { kModelMain = 0, kModelJY = 1, kModelZY = 2, kModelXZ = 3, kModelWDSL = 4 };

// What follows the settlement. A scene change plays the transition out after `delay` seconds and
// switches to `scene` (`ESceneID`) `kTransitionSeconds` later; the result screen (`scene` -1)
// opens as a victory after `delay` seconds.
enum class NextKind { RestStop, LoadingRelay, ResultScreen };
struct NextStep {
    NextKind kind = NextKind::ResultScreen;
    float delay = 0.0f;
    int scene = -1;
};
constexpr float kTransitionSeconds = 0.8f;
constexpr int kSceneRestStop = 5;
constexpr int kSceneLoading = 6;

struct Settlement {
    int model = kModelMain;
    bool settled = false;       // false: the model is unknown and nothing changed
    bool stopMapScroll = true;  // the hero runs on while the map stops
    NextStep next;

    // --- main chapters ---
    int chapter = 0;
    int level = 0;
    bool firstClear = false;
    std::vector<int> unlockTips;  // ids for the unlock tip (not a level-up tip), 1 to 3 of them
    LevelGold gold;               // the level's gold: the total is sent, the bonus shown
    int chestType = 0;            // the row's "BaoxiangType"
    std::vector<std::string> levelRewards;  // the chest just stored
    bool partComplete = false;
    bool partRewardsGranted = false;  // a part ending at a rest stop grants its rewards at once
    bool chapterUnlocked = false;
    bool chapterFinished = false;
    int missionIndex = -1;  // the mission this level completed, or -1

    // --- dungeons and the martial trial (their rewards are the player's pending list) ---
    int expShown = 0;       // JY: the EXP of the battle, for the EXP animation
    int levelsGained = 0;   // JY
};

class LevelSettlement {
public:
    explicit LevelSettlement(Player& player) : player_(player) {}

    // Settles the level by the player's game model; `battleStart` is the wall-clock second the
    // battle began (the martial trial's time).
    Settlement settle(long long battleStart);

    // Main chapters.
    Settlement showJiesuanLogic();
    // Dungeons and the martial trial.
    Settlement showJiesuanLogic_Copy(long long battleStart);

    // The level's gold, chest and progress (step 5 of the main settlement).
    void showBaoxiangAndGoldAni(const rapidjson::Value* levelRow, Settlement& out);
    // The rewards of the level appended as one chest to the good-box or common-box list.
    std::vector<std::string> calcGiftFunc(const rapidjson::Value* levelRow);
    // The part's rewards become the pending reward list.
    void calcGameSuccessGift(const rapidjson::Value* partRow);
    // The dungeon row's rewards become the pending reward list.
    void calcGameCopySuccessGift(int model);
    // The martial trial's rewards become the pending reward list.
    void calcWDSLSuccessGift(int storedLevel, int level);
    // The step after a main-chapter level, from the values the settlement left.
    NextStep nextLevelLogic(const rapidjson::Value* levelRow, bool unlocked, int level);

private:
    float goldBonusPercent() const;

    Player& player_;
};

// The level number being played in chapter `chapter`: the player's, the chapter's last when the
// player's is -1.
int levelBeingPlayed(const Player& player, int chapter);
// The first level-table row of chapter `chapter` with level number `level`, or null.
const rapidjson::Value* findLevelRow(int chapter, int level);
// The row of the level being played: the copy table row of the player's copy level in the
// dungeons and the trial, the level-table row of the current chapter and level in the main
// chapters; null when there is none.
const rapidjson::Value* playedLevelRow(const Player& player);

}  // namespace play
