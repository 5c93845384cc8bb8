// The pause screen and the owners' holds on the battle pause: the battle runs again only when the
// last owner gives its hold back, a battle that goes or ends takes its holds with it, the sound
// switches, and giving up by game model.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EndScreenFixture.h"
#include "GUI/BattlePauseHold.h"
#include "GUI/Play/PauseForm.h"
#include "Config/TextIds.h"
#include "Sound/SoundManage.h"

using PauseFormTest = EndScreenTest;

// A single hold: it pauses a running battle and resumes it, once each; a second take or release
// does nothing; a pause set outside the holds (the exit window's) is neither set again nor
// resumed; without a battle map nothing is held.
TEST_F(PauseFormTest, AHoldPausesAndResumesTheBattleOnce) {
    struct Case {
        const char* what;
        bool mapExists;
        bool pausedBefore;  // outside the holds
        bool mapRunsAfterRelease;
        std::vector<std::string> posts;
    };
    const std::vector<Case> cases = {
        {"running battle", true, false, true, {"NOTIFY_STOPUPDATE", "NOTIFY_STARTUPDATE"}},
        {"paused outside the holds", true, true, false, {}},
        {"no battle map", false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattlePauseHold::startBattle();
        BaseControl* const map = c.mapExists ? addMap() : nullptr;
        if (c.pausedBefore) {
            Form::operateAllSchedulerAndActions(map, OPERATE_PAUSE);
        }
        PostRecorder recorder({NOTIFY_STOPUPDATE, NOTIFY_STARTUPDATE});
        BattlePauseHold hold([map] { return map; });
        hold.take();
        hold.take();  // a second take does nothing
        EXPECT_EQ(hold.holds(), c.mapExists);
        EXPECT_EQ(BattlePauseHold::holdCount(), c.mapExists ? 1 : 0);
        EXPECT_EQ(battle().playPaused, c.mapExists);
        mapTicks = 0;
        step(3);
        EXPECT_EQ(mapTicks, 0) << "the map is paused while the hold is taken";
        hold.release();
        hold.release();  // a second release does nothing
        step(3);
        EXPECT_EQ(mapTicks > 0, c.mapRunsAfterRelease);
        EXPECT_EQ(battle().playPaused, c.pausedBefore);
        EXPECT_EQ(BattlePauseHold::holdCount(), 0);
        EXPECT_EQ(recorder.posts, c.posts);
        if (map != nullptr) {
            map->removeFromParent();
        }
    }
}

// The owners of the battle pause in the orders they meet: the battle stays paused while any of
// them holds it, and the map stops and starts once (one "NOTIFY_STOPUPDATE", one
// "NOTIFY_STARTUPDATE") whatever the order.
TEST_F(PauseFormTest, TheBattleStaysPausedWhileAnyOwnerHoldsIt) {
    struct Step {
        const char* owner;
        bool take;
        bool runsAfter;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"portrait, pause screen over it, portrait ends, pause screen closes",
         {{"portrait", true, false}, {"pause", true, false}, {"portrait", false, false}, {"pause", false, true}}},
        {"guide over the pause screen, pause screen closes first",
         {{"pause", true, false}, {"guide", true, false}, {"pause", false, false}, {"guide", false, true}}},
        {"revive screen over the portrait",
         {{"portrait", true, false}, {"revive", true, false}, {"portrait", false, false}, {"revive", false, true}}},
        {"an owner giving its hold back twice",
         {{"portrait", true, false},
          {"pause", true, false},
          {"portrait", false, false},
          {"portrait", false, false},
          {"pause", false, true}}},
        {"an owner taking twice",
         {{"pause", true, false}, {"pause", true, false}, {"pause", false, true}}},
        {"closed in the order opened",
         {{"guide", true, false}, {"pause", true, false}, {"guide", false, false}, {"pause", false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BaseControl* const map = addMap();
        std::map<std::string, BattlePauseHold> owners;
        PostRecorder recorder({NOTIFY_STOPUPDATE, NOTIFY_STARTUPDATE});
        for (const Step& s : c.steps) {
            SCOPED_TRACE(std::string(s.take ? "take " : "release ") + s.owner);
            BattlePauseHold& hold = owners.try_emplace(s.owner, [map] { return map; }).first->second;
            if (s.take) {
                hold.take();
            } else {
                hold.release();
            }
            mapTicks = 0;
            step(2);
            EXPECT_EQ(mapTicks > 0, s.runsAfter);
            EXPECT_EQ(battle().playPaused, !s.runsAfter);
        }
        EXPECT_EQ(recorder.posts, (std::vector<std::string>{"NOTIFY_STOPUPDATE", "NOTIFY_STARTUPDATE"}));
        map->removeFromParent();
    }
}

// A battle that goes while held: the next battle starts running with no holds, and the old
// battle's hold, given back late, neither resumes the new battle's pause nor posts anything.
TEST_F(PauseFormTest, AHoldFromAnEarlierBattleLeavesTheNextOneAlone) {
    BaseControl* map = addMap();
    BattlePauseHold old([&map] { return map; });
    old.take();
    ASSERT_TRUE(battle().playPaused);
    map->removeFromParent();

    BattlePauseHold::startBattle();
    map = addMap();
    EXPECT_FALSE(battle().playPaused);
    EXPECT_FALSE(old.holds());
    EXPECT_EQ(BattlePauseHold::holdCount(), 0);
    BattlePauseHold guide([&map] { return map; });
    guide.take();

    PostRecorder recorder({NOTIFY_STOPUPDATE, NOTIFY_STARTUPDATE});
    old.release();
    mapTicks = 0;
    step(2);
    EXPECT_EQ(mapTicks, 0) << "the new battle's guide still holds the pause";
    EXPECT_TRUE(battle().playPaused);
    EXPECT_TRUE(recorder.posts.empty());
    guide.release();
    step(2);
    EXPECT_GT(mapTicks, 0);
    EXPECT_EQ(recorder.posts, (std::vector<std::string>{"NOTIFY_STARTUPDATE"}));
    map->removeFromParent();
}

// Ending a battle forgets its holds and touches nothing: a hold given back or destroyed afterwards
// never asks for the map, posts nothing and leaves the paused flag and the map as they were. An
// end of an earlier battle leaves the current one's holds alone.
TEST_F(PauseFormTest, EndingABattleForgetsItsHoldsUntouched) {
    BaseControl* const map = addMap();
    int mapAsked = 0;
    const auto source = [map, &mapAsked] {
        ++mapAsked;
        return map;
    };
    const unsigned earlier = BattlePauseHold::startBattle();
    const unsigned current = BattlePauseHold::startBattle();
    auto kept = std::make_unique<BattlePauseHold>(source);
    BattlePauseHold released(source);
    kept->take();
    released.take();
    BattlePauseHold::endBattle(earlier);
    EXPECT_EQ(BattlePauseHold::holdCount(), 2) << "an earlier battle's end leaves this one alone";

    BattlePauseHold::endBattle(current);
    EXPECT_EQ(BattlePauseHold::holdCount(), 0);
    EXPECT_FALSE(kept->holds());
    PostRecorder recorder({NOTIFY_STOPUPDATE, NOTIFY_STARTUPDATE});
    mapAsked = 0;
    released.release();
    kept.reset();
    mapTicks = 0;
    step(2);
    EXPECT_EQ(mapAsked, 0);
    EXPECT_TRUE(recorder.posts.empty());
    EXPECT_TRUE(battle().playPaused);
    EXPECT_EQ(mapTicks, 0);
    map->removeFromParent();
}

TEST_F(PauseFormTest, OpensWithTheSwitchesAsTheyStandAndTwoTapsRestoreThem) {
    for (const bool musicOn : {false, true}) {
        for (const bool effectOn : {false, true}) {
            SCOPED_TRACE(std::to_string(musicOn) + std::to_string(effectOn));
            SoundManage::instance()->setMusicOn(musicOn);
            SoundManage::instance()->setEffectOn(effectOn);
            ASSERT_NE(UIFactory::instance()->showPauseForm(), nullptr);
            step(30);
            const std::string music = musicOn ? "Image_music_on" : "Image_music_off";
            const std::string musicOther = musicOn ? "Image_music_off" : "Image_music_on";
            const std::string sound = effectOn ? "Image_sound_on" : "Image_sound_off";
            const std::string soundOther = effectOn ? "Image_sound_off" : "Image_sound_on";
            EXPECT_TRUE(widget(WINDOW_PAUSE, music)->isVisible());
            EXPECT_FALSE(widget(WINDOW_PAUSE, musicOther)->isVisible());
            EXPECT_TRUE(widget(WINDOW_PAUSE, sound)->isVisible());
            EXPECT_FALSE(widget(WINDOW_PAUSE, soundOther)->isVisible());

            ASSERT_TRUE(tap(WINDOW_PAUSE, music));
            EXPECT_EQ(SoundManage::instance()->isMusicOn(), !musicOn);
            EXPECT_TRUE(widget(WINDOW_PAUSE, musicOther)->isVisible());
            ASSERT_TRUE(tap(WINDOW_PAUSE, sound));
            EXPECT_EQ(SoundManage::instance()->isEffectOn(), !effectOn);
            ASSERT_TRUE(tap(WINDOW_PAUSE, musicOther));
            ASSERT_TRUE(tap(WINDOW_PAUSE, soundOther));
            EXPECT_EQ(SoundManage::instance()->isMusicOn(), musicOn);
            EXPECT_EQ(SoundManage::instance()->isEffectOn(), effectOn);
            EXPECT_TRUE(widget(WINDOW_PAUSE, music)->isVisible());
            EXPECT_TRUE(widget(WINDOW_PAUSE, sound)->isVisible());

            ASSERT_TRUE(tap(WINDOW_PAUSE, "Button_resume"));
            step(30);
            EXPECT_EQ(open(WINDOW_PAUSE), nullptr);
        }
    }
}

TEST_F(PauseFormTest, ResumeActsOnceAndNoKeepsTheScreen) {
    ASSERT_NE(UIFactory::instance()->showPauseForm(), nullptr);
    step(30);
    ASSERT_TRUE(tap(WINDOW_PAUSE, "Button_select"));
    step(30);
    ASSERT_TRUE(answerBox(false));
    step(30);
    EXPECT_NE(open(WINDOW_PAUSE), nullptr);
    EXPECT_EQ(sentCount("req_battle_giveup"), 0);

    engine::ui::Widget* const resume = widget(WINDOW_PAUSE, "Button_resume");
    ASSERT_TRUE(tapNode(resume));
    EXPECT_FALSE(resume->isTouchEnabled());
    step(30);
    EXPECT_EQ(open(WINDOW_PAUSE), nullptr);
}

// Yes to the give-up question leaves the run once and returns to the lobby from the martial
// trial, to the town from every other mode, 0.8 s after the transition starts.
TEST_F(PauseFormTest, GivingUpByGameModel) {
    struct Case {
        int model;
        const char* question;
        int scene;
    };
    const std::vector<Case> cases = {
        {0, textid::Dialog12, SCENE_SELECT}, {1, textid::Dialog36, SCENE_SELECT}, {2, textid::Dialog36, SCENE_SELECT},
        {3, textid::Dialog36, SCENE_SELECT}, {4, textid::Dialog36, SCENE_WUSHENJIE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        enterScene(SCENE_PLAY);
        sent.clear();
        player().gameModel = c.model;
        battle().setInChapterSaveLevelId(battle().getCurrGameChapter(), 7);
        ASSERT_NE(UIFactory::instance()->showPauseForm(), nullptr);
        step(30);
        ASSERT_TRUE(tap(WINDOW_PAUSE, "Button_select"));
        step(30);
        EXPECT_EQ(boxText(), getMessageStringID(c.question));
        ASSERT_TRUE(answerBox(true));
        step(30);  // the box's closing pop
        EXPECT_EQ(sentCount("req_battle_giveup"), 1);
        EXPECT_EQ(battle().getInChapterSaveLevelId(battle().getCurrGameChapter()), -1);
        EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_PLAY);
        stepSeconds(PauseForm::kSceneSwitchDelay + 0.1f);
        EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), c.scene);
        EXPECT_EQ(sentCount("req_battle_giveup"), 1);
    }
}
