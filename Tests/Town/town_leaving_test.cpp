// The ways out of the town: the greeting of a chapter run left unfinished (healed, offered, given
// up at once) and the answers to the offer, and the jump into battle, which reaches the battle
// scene 1.3 s after it begins, once however often it is asked for.
#include <string>
#include <vector>

#include "TownFixture.h"
#include "Config/TextIds.h"
#include "GUI/Dialogs.h"
#include "GUI/GameText.h"

namespace {

constexpr float kJumpSeconds = SelectForm::kJumpToTransition + SelectForm::kTransitionToScene;
constexpr float kBoxCloseSeconds = 0.5f;  // a box answers once it has popped out

class TownLeavingTest : public TownTest {
protected:
    // The saved level of chapter 1, the level the chapter reached and the run's flag at login.
    void saveRun(int savedLevel, int reachedInChapter, bool afterLogin) {
        battle().setInChapterSaveLevelId(1, savedLevel);
        std::vector<int> levels = {12, reachedInChapter};
        battle().initGameChapterLevel(levels);
        player().townEntryAfterLogin = afterLogin;
    }
    static std::string dialogText() {
        auto* const box = dynamic_cast<DialogBase*>(open(WINDOW_DIALOG));
        return box != nullptr ? box->getContent() : std::string();
    }
    void expectHealed() {
        EXPECT_FLOAT_EQ(player().curBlood, player().totalProperty.front());
        EXPECT_FLOAT_EQ(player().rage, 0.f);
    }
};

TEST_F(TownLeavingTest, AChapterRunLeftUnfinishedIsHealedOfferedOrGivenUp) {
    struct Case {
        const char* what;
        bool afterLogin;
        int savedLevel;
        int reachedInChapter;
        bool offered;
        bool givenUp;
        bool healed;
        bool autoBattle;
    };
    const std::vector<Case> cases = {
        {"no run left: healed", false, 3, 0, false, false, true, false},
        {"after the login with a saved level: offered, not healed", true, 3, 0, true, false, false, false},
        {"offered with the part cleared: auto-battle allowed", true, 3, 8, true, false, false, true},
        {"after the login without a saved level: given up and healed", true, -1, 0, false, true, true, false},
        {"saved level 0: given up and healed", true, 0, 0, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        saveRun(c.savedLevel, c.reachedInChapter, c.afterLogin);
        player().curBlood = 300.f;
        player().rage = 40.f;
        enterScene(SCENE_SELECT);
        EXPECT_EQ(open(WINDOW_DIALOG) != nullptr, c.offered);
        EXPECT_EQ(sentCount("req_battle_giveup"), c.givenUp ? 1 : 0);
        if (c.healed) {
            expectHealed();
        } else {
            EXPECT_FLOAT_EQ(player().rage, 40.f);
        }
        EXPECT_EQ(player().autoBattleAllowed, c.autoBattle);
        EXPECT_FALSE(player().chapterRunInterrupted);
        EXPECT_FALSE(player().townEntryAfterLogin);
        if (Form* const box = open(WINDOW_DIALOG)) {
            box->removeFromParent();
        }
        enterScene(SCENE_PLAY);
        sent.clear();
    }
}

// Chapter 1's first part holds levels 1 to 3 in the data set.
TEST_F(TownLeavingTest, TheOfferNamesTheChapterThePartAndThePlace) {
    for (const int level : {1, 2, 3}) {
        saveRun(level, 0, true);
        enterScene(SCENE_SELECT);
        EXPECT_EQ(dialogText(), "Continue Bamboo Village - Bamboo Village 1 at level " + std::to_string(level) + "/3?");
        enterScene(SCENE_PLAY);
    }
}

TEST_F(TownLeavingTest, AnsweringTheOfferJumpsIntoBattleOrGivesUp) {
    struct Case {
        const char* what;
        bool yes;
        int scene;
        int nextLevel;
        bool givenUp;
        int modelAfter;
    };
    // The last battle was the martial trial's (model 4): a yes plays the main chapters again.
    const std::vector<Case> cases = {
        {"yes: the saved level in the battle", true, SCENE_PLAY, 3, false, 0},
        {"no: given up, healed, still in the town", false, SCENE_SELECT, -7, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        saveRun(3, 0, true);
        player().nextLevelId = -7;
        player().gameModel = 4;
        enterTown();  // past the transition's curtain, which takes every touch meanwhile
        ASSERT_TRUE(answerBox(c.yes));
        stepSeconds(kBoxCloseSeconds + kJumpSeconds + 0.1f);
        EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), c.scene);
        EXPECT_EQ(player().nextLevelId, c.nextLevel);
        EXPECT_EQ(player().gameModel, c.modelAfter);
        EXPECT_EQ(sentCount("req_battle_giveup"), c.givenUp ? 1 : 0);
        if (c.givenUp) {
            expectHealed();
            EXPECT_FALSE(player().autoBattleAllowed);
        }
        enterScene(SCENE_PLAY);
    }
}

TEST_F(TownLeavingTest, TheJumpReachesTheBattleOnceHoweverOftenItIsAsked) {
    enterTown();
    std::vector<int> switches;
    SceneManager::instance()->setSceneObserver([&switches](int id) { switches.push_back(id); });
    notify::post(NOTIFY_PLAYJUMPACTION);
    EXPECT_TRUE(town()->isLeaving());
    EXPECT_EQ(playing(town()->getHero()), "jump_jinchang1");
    stepSeconds(SelectForm::kJumpToTransition + 0.05f);
    EXPECT_NE(scene()->getChildByName("transition_skeleton"), nullptr) << "the first half of the transition";
    notify::post(NOTIFY_PLAYJUMPACTION);  // a second tap on the go button meanwhile
    const std::size_t opened = requested().size();
    ASSERT_TRUE(tapNode(place(2)));       // and on an NPC
    EXPECT_EQ(requested().size(), opened) << "no screen opens while the town is left";
    EXPECT_EQ(switches, std::vector<int>{});
    stepSeconds(SelectForm::kTransitionToScene);
    EXPECT_EQ(switches, std::vector<int>{SCENE_PLAY});
    stepSeconds(1.f);
    EXPECT_EQ(switches, std::vector<int>{SCENE_PLAY});
    SceneManager::instance()->setSceneObserver(nullptr);
}

}  // namespace

namespace {

// The guide steps the town starts and the dungeon screen it reopens set the group in the centre;
// a guide also takes the place of the offer of an unfinished run (the hero is healed instead).
TEST_F(TownLeavingTest, GuidesAndTheLastDungeonChooseTheGroupAndAGuideSkipsTheOffer) {
    struct Case {
        const char* what;
        std::vector<int> itemsDone;
        int gameModel;
        int group;
        bool offered;
        int reopened;  // the dungeon screen asked for, -1 none
    };
    const std::vector<Case> cases = {
        {"nothing: the offer, group 0", {}, 0, 0, true, -1},
        {"items 19 without 20: group 0, no offer", {19}, 0, 0, false, -1},
        {"items 19 and 20 done: the offer again", {19, 20}, 0, 0, true, -1},
        {"item 35 without 36: group 4", {35}, 0, 4, false, -1},
        {"item 42 without 43: group 4", {42}, 0, 4, false, -1},
        {"the elite dungeon last: group 0 and its screen", {}, 1, 0, true, WINDOW_JY_COPY},
        {"the challenge dungeon last: group 5", {}, 2, 5, true, WINDOW_ZY_COPY},
        {"the XZ dungeon last: group 5", {}, 3, 5, true, WINDOW_YX_COPY},
        {"the dungeon reopened after a guide: its group", {35}, 2, 5, false, WINDOW_ZY_COPY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player().guideItemStatus.assign(50, 0);
        for (const int item : c.itemsDone) {
            player().guideItemStatus[static_cast<std::size_t>(item)] = 1;
        }
        player().gameModel = c.gameModel;
        saveRun(2, 0, true);
        const std::size_t before = requested().size();
        enterScene(SCENE_SELECT);
        EXPECT_EQ(town()->getCurrentGroup(), c.group);
        EXPECT_EQ(open(WINDOW_DIALOG) != nullptr, c.offered);
        EXPECT_EQ(requested().size(), before + (c.reopened >= 0 ? 1 : 0));
        if (c.reopened >= 0) {
            EXPECT_EQ(requested().back(), c.reopened);
        }
        if (Form* const box = open(WINDOW_DIALOG)) {
            box->removeFromParent();
        }
        enterScene(SCENE_PLAY);
    }
}

}  // namespace

namespace {

// The HUD's go button in the town: without a saved level the chapter screen is asked for; with
// one the continue question, whose yes jumps the hero into the battle and whose no clears the
// saved level and asks for the chapter screen.
TEST_F(TownLeavingTest, TheGoButtonContinuesTheSavedLevelOrAsksForTheChapterScreen) {
    struct Case {
        const char* what;
        int savedLevel;
        bool answerYes;
        int scene;
        bool chapterScreen;
    };
    const std::vector<Case> cases = {
        {"no saved level", -1, false, SCENE_SELECT, true},
        {"a saved level, yes", 2, true, SCENE_PLAY, false},
        {"a saved level, no", 2, false, SCENE_SELECT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        saveRun(c.savedLevel, 0, false);
        enterTown();
        const std::size_t before = requested().size();
        ASSERT_TRUE(tapNode(engine::ui::seekNodeByName(town()->getMenuControl(), "Button_go")));
        if (c.savedLevel > 0) {
            EXPECT_EQ(dialogText(), "Continue Bamboo Village - Bamboo Village 1 at level 2/3?");
            stepSeconds(0.5f);
            ASSERT_TRUE(answerBox(c.answerYes));
        }
        stepSeconds(kBoxCloseSeconds + kJumpSeconds + 0.1f);
        EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), c.scene);
        EXPECT_EQ(requested().size(), before + (c.chapterScreen ? 1 : 0));
        if (c.chapterScreen) {
            EXPECT_EQ(requested().back(), WINDOW_CHUANSONGZHEN);
        }
        enterScene(SCENE_PLAY);
    }
}

}  // namespace
