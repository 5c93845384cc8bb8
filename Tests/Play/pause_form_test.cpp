// The pause screen and a screen's hold on the battle pause: who paused the battle is who resumes
// it, the sound switches, and giving up by game model.
#include <string>
#include <vector>

#include "EndScreenFixture.h"
#include "GUI/Play/BattlePauseHold.h"
#include "GUI/Play/PauseForm.h"
#include "Config/TextIds.h"
#include "Sound/SoundManage.h"

using PauseFormTest = EndScreenTest;

// The hold resumes only the pause it set itself: over a pause that the story or the ultimate's
// portrait set (the battle already marked paused), taking and releasing the hold leaves the map
// paused and sends no update notifications.
TEST_F(PauseFormTest, AHoldResumesOnlyThePauseItSet) {
    struct Case {
        const char* what;
        bool mapExists;
        bool pausedBefore;  // by another owner
        bool heldAfterTake;
        bool mapRunsAfterRelease;
        std::vector<std::string> posts;
    };
    const std::vector<Case> cases = {
        {"running battle", true, false, true, true, {"NOTIFY_STOPUPDATE", "NOTIFY_STARTUPDATE"}},
        {"story or portrait pause", true, true, false, false, {}},
        {"no battle map", false, false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        battle().playPaused = false;
        BaseControl* const map = c.mapExists ? addMap() : nullptr;
        if (c.pausedBefore) {
            Form::operateAllSchedulerAndActions(map, OPERATE_PAUSE);  // the story's own pause
        }
        PostRecorder recorder({NOTIFY_STOPUPDATE, NOTIFY_STARTUPDATE});
        BattlePauseHold hold([map] { return map; });
        hold.take();
        EXPECT_EQ(hold.holds(), c.heldAfterTake);
        mapTicks = 0;
        step(3);
        EXPECT_EQ(mapTicks, 0) << "the map is paused while the hold is taken";
        hold.release();
        hold.release();  // a second release does nothing
        step(3);
        EXPECT_EQ(mapTicks > 0, c.mapRunsAfterRelease);
        EXPECT_EQ(battle().playPaused, c.pausedBefore);
        EXPECT_EQ(recorder.posts, c.posts);
        if (map != nullptr) {
            map->removeFromParent();
        }
    }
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
