// The battle screen (`WINDOW_PLAY`), the one screen of the battle scene. It runs one level from
// entry to settlement: it makes the battle-object registry, the map with its monster waves, the
// HUD, the opening, strong-enemy and closing stories and the hero; every frame it rolls the
// hero's regeneration and ticks the rage; it pauses and resumes the map tree when the network or
// the back key asks (two owners of the battle pause, see `pauseGame`); and when the map reports
// the last wave cleared it settles the level through `play::LevelSettlement` and carries out what
// the settlement decided (the HUD's gold and chest, unlock tips, the result screen or the next
// scene). The story screen is not part of this build:
// a story the level asks for counts as shown and closed at the next frame.
//
// The live screen is reachable through `getInstance` from the moment its registry exists, before
// the map spawns wave 1, because an empty wave or level may already end the battle inside the
// map's initialisation. The level ends once: a second report of the last wave (a projectile still
// in flight, a removal after the end) is ignored. The last wave may fall while the hero is down
// (dying, or the revive question open): that end waits, and runs once the hero is revived; a
// give-up closes the level so no victory follows it. A level that cannot be played (no row) is
// left as a give-up. Main thread only.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "GUI/BattlePauseHold.h"
#include "GUI/Form.h"
#include "GUI/Notifications.h"

class MapControl;
class MenuControl;
class Player;
class RoleControl;

namespace play {
struct Settlement;
}

class PlayForm : public Form {
public:
    static constexpr int kWindowId = WINDOW_PLAY;
    static constexpr int kMenuZ = 100;
    static constexpr float kHeroScale = 0.8f;
    static constexpr float kRagePeriod = 1.0f;
    static constexpr float kRageTick = 5.0f;
    static constexpr float kRegenerationPeriod = 5.0f;
    static constexpr float kRegenerationShare = 0.05f;  // of the hero's maximum blood
    static constexpr int kBossCaptionZ = 100;
    static constexpr float kBossCaptionSeconds = 2.0f;
    static constexpr float kBossCaptionFade = 0.5f;
    static constexpr float kBossIconGap = 10.0f;

    // The story phases.
    enum StoryPhase : int { kNoStory = 0, kOpeningStory = 1, kStrongEnemyStory = 2, kClosingStory = 3 };

    PlayForm();
    ~PlayForm() override;
    bool init() override;
    // Leaving the stage (and, failing that, the destructor) ends the battle's pause holds: the
    // screens torn down with the scene after it forget theirs without reaching the map.
    void onExit() override;
    void update(float dt) override;

    // The live battle screen, or null.
    static PlayForm* getInstance();

    // --- what the battle objects hold of it ---
    MapControl* getMapControl() const { return map_; }
    RoleControl* getRoleControl() const { return hero_; }
    MenuControl* getMenuControl() const { return menu_; }

    // --- stories ---
    // The strong-enemy and boss banners: the strong-enemy story, in the main chapters only.
    void beforeStory();
    // Shows story `id` (nothing for id < 0).
    void storySystem(int id);
    // A story closed: phase 1 creates the hero, phase 3 settles the level, phase 2 does nothing.
    void continueGame();
    int getStoryPhase() const { return storyPhase_; }
    int getOpeningStoryId() const { return openingStoryId_; }
    int getStrongEnemyStoryId() const { return strongEnemyStoryId_; }
    int getClosingStoryId() const { return closingStoryId_; }

    // --- the end of the level ---
    // The map passed its last wave: the closing story, then the settlement. Runs once per level;
    // while the hero is down it waits for `heroRevived`, after a give-up it does nothing.
    void killAllMonster();
    // The level's end was taken (the victory is under way).
    bool hasLevelEnded() const { return levelEnded_; }
    // An end of the level waits for the hero that is down.
    bool isLevelEndWaiting() const { return endWaiting_; }
    // The run was given up in this battle: no victory follows.
    bool isGivenUp() const { return givenUp_; }
    // The hero is back on its feet (a free or paid revive): a waiting end of the level runs now.
    void heroRevived();
    // Gives the run up from the battle (`play::giveUpRun`) and closes the live battle's level
    // without a victory: no end of the level, waiting or later, settles it. Refused (false,
    // logged) once the level's end was taken: a won level is not given up behind its settlement.
    static bool giveUpLevel(Player& player);
    // A level that cannot be played (no row): given up, and the battle left for the scene after a
    // give-up.
    void leaveUnplayableLevel();
    // The settlement of the main chapters and of the dungeons and martial trial.
    void showJiesuanLogic();
    void showJiesuanLogic_Copy();
    // The reward string "{type,id,count}".
    static std::string convertBoxInfo(int type, int id, int count);

    // --- a monster's skill caption ---
    // The caption image near the top of the screen with one `TblBossSkill` icon per effect entry
    // (each a comma list whose first number is the effect code); it goes after 2 s and a fade.
    void showBossSkillName(const std::string& image, const std::vector<std::string>& effects);

    // --- the hero ---
    // Forwards to the hero's attack (only a touch layer would call it; none is built).
    void attackLogic();

    // --- pausing ---
    // Who asks for the pause: the lost connection ("NOTIFY_NETWORK_FAIL" until "NOTIFY_NETWORK_OK")
    // or the back key's log-out question ("Not_Pause_Game" until "Not_Resume_Game").
    enum PauseOwner : int { kNetworkPause, kBackKeyPause };
    // Each owner holds the battle pause at most once, apart from the other and from the screens
    // over the battle, so the battle runs again only when none of them holds it (see
    // BattlePauseHold). The back key's pause is the open log-out question's own hold, which the
    // question gives back as it goes, answered or not; told with no question open, the battle
    // screen holds it until told to resume. Resuming gives back only that owner's hold.
    void pauseGame(PauseOwner owner);
    void resumeGame(PauseOwner owner);

    // --- rage ticking (the HUD stops and starts it) ---
    void setRageTicking(bool ticking) { rageTicking_ = ticking; }
    bool isRageTicking() const { return rageTicking_; }

    long long getBattleStartTime() const { return battleStartTime_; }
    int getExpShown() const { return expShown_; }

    // --- steps of the start of a level (public for the tests of each) ---
    // The opening, strong-enemy and closing stories of a level row's "StoryID" (main chapters).
    void calcStory(const rapidjson::Value* levelRow);
    // The hero on the map, and the skeletons of its equipped skills.
    void initRole();

private:
    void initData();
    bool initMap();
    void setCookUseCount();
    void initMenu();
    void beginStory();
    void autoHuifuFunc(float dt);
    void rageTick(float dt);
    // Carries out what a settlement decided.
    void applySettlement(const play::Settlement& settlement);
    // The transition out after `delay` seconds, then the scene `scene` (`ESceneID`).
    void leaveForScene(int scene, float delay);
    static void openResultScreen();
    void getHeroEXPAni();

    unsigned battle_ = 0;           // the battle's number for its pause holds
    BattlePauseHold networkPause_;  // held while the connection is lost
    BattlePauseHold backKeyPause_;  // the back key's pause told with no log-out question open
    MapControl* map_ = nullptr;     // a child of the form
    RoleControl* hero_ = nullptr;   // a child of the map's role layer; null until created
    MenuControl* menu_ = nullptr;   // a child of the form at z 100
    bool rageTicking_ = true;
    int storyPhase_ = kNoStory;
    int openingStoryId_ = -1;
    int strongEnemyStoryId_ = -1;
    int closingStoryId_ = -1;
    float rageTimer_ = 0.0f;
    float ragePeriod_ = kRagePeriod;
    long long battleStartTime_ = 0;
    int expShown_ = 0;
    float regenerationTimer_ = 0.0f;
    bool levelEnded_ = false;  // the end of the level was taken
    bool endWaiting_ = false;  // the last wave fell while the hero was down
    bool givenUp_ = false;     // the run was given up: the level ends without a victory
    bool settled_ = false;     // the settlement ran
    NotificationObservers observers_;
};
