// The battle screen over the data set, in a game of its own (no servers): the stories a level row
// asks for, the hero held back by an opening story, a level that ends inside the map's own
// initialisation (an empty level: the screen must already be reachable) and is settled once,
// what follows the end of a level, a level without its row left as a give-up, the rage tick, the
// regeneration roll and the pause the network and the back key ask for.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BattleHarness.h"
#include "Engine/Director.h"
#include "Engine/Scheduler.h"
#include "Engine/System.h"
#include "GUI/BattlePauseHold.h"
#include "GUI/Notifications.h"
#include "GUI/Play/MapControl.h"
#include "GUI/Play/PlayForm.h"
#include "GUI/Play/RoleControl.h"
#include "GUI/UIManager.h"
#include "Logic/Battle.h"
#include "Logic/EntityMgr.h"
#include "Logic/HeroProperties.h"
#include "Logic/LogicPorts.h"
#include "Logic/Player.h"
#include "Net/INetPacket.h"
#include "SceneManager.h"

namespace {

const StandaloneBattle::LevelRewrite kEmptyLevel{"", "", 0, "NA"};

bool mapPaused(const PlayForm& form) {
    return engine::Director::getInstance()->getScheduler()->isTargetPaused(form.getMapControl());
}

}  // namespace

class PlayFormTest : public ::testing::Test {
protected:
    void TearDown() override { game.leave(); }

    // The battle of the level, its row rewritten first when asked.
    PlayForm* enter(const LevelChoice& level, const StandaloneBattle::LevelRewrite* rewrite = nullptr) {
        game.launch(harness, level);
        if (rewrite != nullptr) {
            EXPECT_TRUE(StandaloneBattle::rewriteLevel(level.chapter, level.level, *rewrite));
        }
        EXPECT_TRUE(game.enterBattle(harness));
        return PlayForm::getInstance();
    }
    void stepSeconds(float seconds) {
        const long frames = static_cast<long>(seconds * 60.0f + 0.5f);
        for (long i = 0; i < frames; ++i) {
            harness.stepFrame();
        }
    }
    static Player& player() { return *EntityMgr::instance()->getPlayer(); }
    static std::size_t chests() { return player().commonBoxInfo.size() + player().goodBoxInfo.size(); }

    StandaloneBattle game{QEL_SOURCE_DIR "/Data"};
    BattleHarness harness;
};

TEST_F(PlayFormTest, TheStoriesOfALevelRow) {
    // Stories 1-3 open a level, 4 and 5 come with a strong enemy, 6 closes a level.
    struct Case {
        const char* storyIds;
        std::vector<int> statuses;  // the player's story flags by story id
        int opening, strongEnemy, closing;
    };
    const Case cases[] = {
        {"NA", {}, -1, -1, -1},
        {"1,2,3", {}, 3, -1, -1},                         // a later opening story replaces an earlier one
        {"1,2,3", {0, 1, 0, 0}, 3, -1, -1},               // whatever the flags
        {"4,5", {}, -1, 4, -1},                           // the first candidate without a flag
        {"4,5", {0, 0, 0, 0, 0, 1}, -1, 5, -1},           // a later candidate with its flag set wins
        {"5,4", {0, 0, 0, 0, 0, 1}, -1, 5, -1},           // the first stays when no later one is flagged
        {"6,1,4", {}, 1, 4, 6},
        {"99,6", {}, -1, -1, 6},                          // a story without a row is skipped
    };
    PlayForm* const form = enter({1, 2, true});
    ASSERT_NE(form, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storyIds);
        player().initNextStoryIDStatus(c.statuses);
        rapidjson::Document row;
        row.SetObject();
        row.AddMember("StoryID", rapidjson::Value(c.storyIds, row.GetAllocator()), row.GetAllocator());
        form->calcStory(&row);
        EXPECT_EQ(form->getOpeningStoryId(), c.opening);
        EXPECT_EQ(form->getStrongEnemyStoryId(), c.strongEnemy);
        EXPECT_EQ(form->getClosingStoryId(), c.closing);
    }

    // The strong-enemy banner's story: in the main chapters only.
    player().gameModel = 1;
    form->beforeStory();
    EXPECT_EQ(form->getStoryPhase(), PlayForm::kNoStory) << "a dungeon shows no strong-enemy story";
    player().gameModel = 0;
    form->beforeStory();
    EXPECT_EQ(form->getStoryPhase(), PlayForm::kStrongEnemyStory);
}

TEST_F(PlayFormTest, AnOpeningStoryHoldsTheHeroBackUntilItCloses) {
    PlayForm* form = enter({1, 2, true});  // no stories
    ASSERT_NE(form, nullptr);
    EXPECT_NE(form->getRoleControl(), nullptr);
    EXPECT_EQ(form->getStoryPhase(), PlayForm::kNoStory);
    EXPECT_EQ(SceneManager::instance()->getGameRole(), form->getRoleControl());
    EXPECT_EQ(SceneManager::instance()->getGameMap(), form->getMapControl());
    EXPECT_EQ(SceneManager::instance()->getMenuCtrl(), form->getMenuControl());

    form = enter({1, 1, true});  // opening story 3
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getStoryPhase(), PlayForm::kOpeningStory);
    EXPECT_EQ(form->getOpeningStoryId(), 3);
    EXPECT_EQ(form->getRoleControl(), nullptr);
    harness.stepFrame();  // the story closes
    EXPECT_NE(form->getRoleControl(), nullptr);
}

TEST_F(PlayFormTest, AnEmptyLevelEndsInsideTheMapsInitialisationAndIsSettledOnce) {
    game.launch(harness, {1, 2, true});
    ASSERT_TRUE(StandaloneBattle::rewriteLevel(1, 2, kEmptyLevel));
    const std::size_t before = chests();
    ASSERT_TRUE(game.enterBattle(harness));
    PlayForm* const form = PlayForm::getInstance();
    EXPECT_TRUE(form->hasLevelEnded());
    EXPECT_EQ(chests(), before + 1) << "the level's chest is stored by its settlement";
    EXPECT_EQ(player().nextLevelId, 3);
    form->killAllMonster();
    form->showJiesuanLogic();
    EXPECT_EQ(chests(), before + 1) << "a second end settles nothing";
    EXPECT_EQ(player().nextLevelId, 3);
}

TEST_F(PlayFormTest, WhatFollowsTheEndOfALevel) {
    struct Case {
        LevelChoice level;
        float delay;     // seconds after the end
        int scene;       // the scene then, or -1 for the result screen over the battle
    };
    const Case cases[] = {
        {{1, 1, true}, 3.0f + 0.8f, SCENE_LOADING},  // the part goes on: the next level
        {{1, 3, true}, 2.0f + 0.8f, SCENE_REST},     // the part ends at a rest stop
        {{1, 8, true}, 1.0f, -1},                    // the chapter's last level
        {{0, 3, true}, 1.0f, -1},                    // the tutorial chapter's last level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level.chapter << "-" << c.level.level);
        PlayForm* const form = enter(c.level, &kEmptyLevel);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->hasLevelEnded());
        stepSeconds(c.delay - 0.05f);
        EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_PLAY);
        EXPECT_EQ(UIManager::instance()->findForm(WINDOW_GAME_OVER), nullptr);
        stepSeconds(0.1f);  // before the loading relay's own 0.1 s
        if (c.scene < 0) {
            EXPECT_NE(UIManager::instance()->findForm(WINDOW_GAME_OVER), nullptr);
            EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_PLAY);
        } else {
            EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), c.scene);
        }
    }
}

// Chapter 1 has eight levels: a ninth has no row, so it has no waves and could never end (and the
// tutorial chapter has no pause to leave by). It is given up at once, settles nothing and goes
// back to the town.
TEST_F(PlayFormTest, ALevelWithoutItsRowIsLeftAsAGiveUp) {
    game.launch(harness, {1, 9, true});
    std::vector<std::string> sent;
    logic::netPort().send = [&sent](INetPacket& message, bool) { sent.push_back(message.PacketName()); };
    const int progress = player().getBattle()->getGameChapterLevel(1);
    ASSERT_TRUE(game.enterBattle(harness));
    PlayForm* const form = PlayForm::getInstance();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isGivenUp());
    EXPECT_FALSE(form->hasLevelEnded());
    const auto count = [&sent](const char* name) { return std::count(sent.begin(), sent.end(), name); };
    EXPECT_EQ(count("req_battle_main_start"), 1);
    EXPECT_EQ(count("req_battle_giveup"), 1);
    stepSeconds(0.8f);
    EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_PLAY);
    stepSeconds(0.1f);
    EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_SELECT);
    EXPECT_EQ(count("req_battle_main_end"), 0);
    EXPECT_EQ(player().nextLevelId, 9);
    EXPECT_EQ(player().getBattle()->getGameChapterLevel(1), progress);
}

// At 60 frames a second: a tick every 60 frames (sixty steps of 1/60 s add up to a hair under 1 s
// in floats, which still counts as the period reached).
TEST_F(PlayFormTest, RageTicksFivePerSecondWhileTicking) {
    PlayForm* const form = enter({0, 3, true}, &kEmptyLevel);
    ASSERT_NE(form, nullptr);
    const float start = player().rage;
    stepSeconds(2.95f);
    EXPECT_FLOAT_EQ(player().rage, start + 10.0f);
    stepSeconds(0.1f);
    EXPECT_FLOAT_EQ(player().rage, start + 15.0f);
    form->setRageTicking(false);
    stepSeconds(2.0f);
    EXPECT_FLOAT_EQ(player().rage, start + 15.0f);
    form->setRageTicking(true);
    stepSeconds(1.0f);
    EXPECT_FLOAT_EQ(player().rage, start + 20.0f);
}

TEST_F(PlayFormTest, RegenerationRollsOnceEveryFiveSeconds) {
    // Chance 100 %: every roll heals 5 % of the maximum blood.
    game.launch(harness, {0, 3, true});
    ASSERT_TRUE(StandaloneBattle::rewriteLevel(0, 3, kEmptyLevel));
    Player& p = player();
    p.totalProperty[35] = 100.0f;
    p.curBlood = p.totalProperty[logic::kPropMaxBlood] / 2.0f;
    ASSERT_TRUE(game.enterBattle(harness));
    const RoleControl* const hero = PlayForm::getInstance()->getRoleControl();
    ASSERT_NE(hero, nullptr);
    const int start = hero->getHP();
    const int heal = static_cast<int>(0.05f * hero->getMaxHP());
    ASSERT_GT(heal, 0);
    stepSeconds(4.95f);
    EXPECT_EQ(hero->getHP(), start) << "no roll before 5 s";
    stepSeconds(0.1f);
    EXPECT_EQ(hero->getHP(), start + heal);
    stepSeconds(4.8f);
    EXPECT_EQ(hero->getHP(), start + heal) << "at most one roll in 5 s";
    stepSeconds(0.3f);
    EXPECT_EQ(hero->getHP(), start + 2 * heal);
}

TEST_F(PlayFormTest, TheNetworkAndTheBackKeyPauseTheMapUnlessAScreenOwnsThePause) {
    PlayForm* const form = enter({1, 2, true});
    ASSERT_NE(form, nullptr);
    harness.stepFrame();
    int stops = 0;
    int starts = 0;
    NotificationObservers observers;
    observers.observe(NOTIFY_STOPUPDATE, [&stops] { ++stops; });
    observers.observe(NOTIFY_STARTUPDATE, [&starts] { ++starts; });

    notify::post(NOTIFY_NETWORK_FAIL);
    EXPECT_TRUE(mapPaused(*form));
    notify::post(NOTIFY_NETWORK_OK);
    EXPECT_FALSE(mapPaused(*form));
    notify::post(Not_Pause_Game);
    EXPECT_TRUE(mapPaused(*form));
    notify::post(Not_Resume_Game);
    EXPECT_FALSE(mapPaused(*form));
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(starts, 2);

    // A screen (the pause screen) holds the pause: a network drop and its return change nothing.
    player().getBattle()->playPaused = true;
    notify::post(NOTIFY_NETWORK_FAIL);
    notify::post(NOTIFY_NETWORK_OK);
    EXPECT_FALSE(mapPaused(*form));
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(starts, 2);
}

// The network's and the back key's pauses are owners like a screen: each resume gives back only its
// own hold, so neither a reconnect nor a screen closing over the other sets the battle running.
TEST_F(PlayFormTest, TheNetworkAndTheBackKeyHoldThePauseLikeAScreen) {
    PlayForm* const form = enter({1, 2, true});
    ASSERT_NE(form, nullptr);
    harness.stepFrame();
    BattlePauseHold screen;  // the pause screen, the portrait or the revive screen
    const auto post = [](const Notification<void>& n) { return [&n](BattlePauseHold&) { notify::post(n); }; };
    const auto take = [](BattlePauseHold& hold) { hold.take(); };
    const auto release = [](BattlePauseHold& hold) { hold.release(); };
    struct Step {
        const char* what;
        std::function<void(BattlePauseHold&)> act;
        bool pausedAfter;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"network drop during the pause screen",
         {{"screen opens", take, true},
          {"network lost", post(NOTIFY_NETWORK_FAIL), true},
          {"network back", post(NOTIFY_NETWORK_OK), true},
          {"screen closes", release, false}}},
        {"pause screen during a network drop",
         {{"network lost", post(NOTIFY_NETWORK_FAIL), true},
          {"screen opens", take, true},
          {"screen closes", release, true},
          {"network back", post(NOTIFY_NETWORK_OK), false}}},
        {"back key over the portrait",
         {{"portrait", take, true},
          {"back key", post(Not_Pause_Game), true},
          {"back key closed", post(Not_Resume_Game), true},
          {"portrait ends", release, false}}},
        {"portrait after the back key",
         {{"back key", post(Not_Pause_Game), true},
          {"portrait", take, true},
          {"portrait ends", release, true},
          {"back key closed", post(Not_Resume_Game), false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int stops = 0;
        int starts = 0;
        NotificationObservers observers;
        observers.observe(NOTIFY_STOPUPDATE, [&stops] { ++stops; });
        observers.observe(NOTIFY_STARTUPDATE, [&starts] { ++starts; });
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.what);
            s.act(screen);
            EXPECT_EQ(mapPaused(*form), s.pausedAfter);
            EXPECT_EQ(player().getBattle()->playPaused, s.pausedAfter);
        }
        EXPECT_EQ(stops, 1);
        EXPECT_EQ(starts, 1);
    }
}
