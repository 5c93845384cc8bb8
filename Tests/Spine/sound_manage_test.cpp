// The sound manager against the recording audio engine and the game's sound table: names, the
// music and effect switches and their persistence, loops started twice, stop-all, background.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Common/QelActions.h"
#include "Config/ConfigDataCenter.h"
#include "Engine/Audio.h"
#include "Engine/Director.h"
#include "Engine/FileUtils.h"
#include "Engine/Node.h"
#include "Engine/UserDefault.h"
#include "Engine/support/ServiceTestSupport.h"
#include "Sound/SoundManage.h"

namespace {

using engine::AudioCall;
using engine::AudioEngine;

// The manager is created by the first sound() call in a test, and its construction already reads
// the sound table and preloads music. Whatever it should see, such as another resource root,
// therefore has to be in place before that call.
class SoundManageTest : public ::testing::Test {
protected:
    void SetUp() override {
        SoundManage::destroyInstance();
        ConfigDataCenter::destroyInstance();
        testsupport::useGameData();
        engine::UserDefault::getInstance()->reset();
        // Switches are saved under the test's own folder, so no test sees what another one stored.
        engine::UserDefault::getInstance()->setFilePath(dir.file("UserDefault.json"));
        // Comes last, so that nothing the earlier resets make the engine record is left in the
        // event list.
        audio()->reset();
    }
    void TearDown() override {
        // The manager goes first, while the settings and the audio engine it works with are still
        // in their test state.
        SoundManage::destroyInstance();
        ConfigDataCenter::destroyInstance();
        engine::UserDefault::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
        audio()->reset();
    }

    static AudioEngine* audio() { return AudioEngine::getInstance(); }
    static SoundManage* sound() { return SoundManage::instance(); }
    // The calls recorded since the last clear, by kind.
    static std::vector<AudioCall> calls() {
        std::vector<AudioCall> result;
        for (const auto& event : audio()->events()) result.push_back(event.call);
        return result;
    }
    // Preloaded and current music is compared by its full path, whereas effect events carry the
    // short path, as in "Sound/sound_click.ogg".
    static std::string musicPath(const std::string& file) { return QEL_SOURCE_DIR "/Data/Sound/" + file + ".ogg"; }

    // A member of the fixture is destroyed after TearDown, so the folder still exists while the
    // services that point into it are reset.
    testsupport::TempDir dir;
};

TEST_F(SoundManageTest, ConstructionPreloadsEveryMusicRow) {
    sound();
    EXPECT_TRUE(audio()->isMusicPreloaded(musicPath("music_main")));
    EXPECT_TRUE(audio()->isMusicPreloaded(musicPath("music_battle_boss")));
    const std::vector<AudioCall> made = calls();
    // Effects are not preloaded at all; the eight calls are the music rows of the game's table.
    EXPECT_EQ(std::count(made.begin(), made.end(), AudioCall::PreloadMusic), 8);
    EXPECT_EQ(std::count(made.begin(), made.end(), AudioCall::PreloadEffect), 0);
}

TEST_F(SoundManageTest, UnknownNamePlaysNothing) {
    sound();
    // Removes the preload calls made by construction, so an empty list afterwards speaks for
    // playSound alone.
    audio()->clearEvents();
    EXPECT_EQ(sound()->playSound("sound_nothing"), 0u);
    EXPECT_TRUE(audio()->events().empty());
}

TEST_F(SoundManageTest, ARowThatIsNoObjectOrLacksAColumnIsLoggedAndPlaysNothing) {
    dir.write("Config/TabSound.json", R"({
        "music_logo": 1,
        "sound_list": [{"fileName": "sound_click", "type": 1, "isLoop": 0}],
        "sound_nameless": {"type": 1, "isLoop": 0},
        "sound_huge_type": {"fileName": "sound_click", "type": 1e308, "isLoop": 1e308},
        "sound_click": {"fileName": "sound_click", "type": 1, "isLoop": 0, "Volume": 1}})");
    // Replaces the game's data before the manager exists; SetUp has dropped the loaded
    // configuration, so the table above is the one read.
    engine::FileUtils::getInstance()->setResourceRoot(dir.path());
    testsupport::LogCapture log;
    sound();  // construction walks every row
    for (const char* name : {"music_logo", "sound_list", "sound_nameless"}) {
        SCOPED_TRACE(name);
        // Construction and the previous name may have logged too. Clearing here ties the message
        // to this very playSound call.
        log.clear();
        audio()->clearEvents();
        EXPECT_EQ(sound()->playSound(name), 0u);
        EXPECT_TRUE(audio()->events().empty());
        EXPECT_TRUE(log.contains(std::string("sound ") + name + " has a malformed row"));
    }
    // The huge numbers make the row odd but not malformed: it still gets an effect id, and the
    // loop is found under its name.
    EXPECT_NE(sound()->playSound("sound_huge_type"), 0u);  // an effect, looped
    EXPECT_TRUE(sound()->findPlaySound("sound_huge_type"));
    EXPECT_NE(sound()->playSound("sound_click"), 0u);
}

TEST_F(SoundManageTest, EffectPlaysItsFileAndMusicReturnsZero) {
    const unsigned id = sound()->playSound("sound_click");
    EXPECT_NE(id, 0u);
    EXPECT_EQ(audio()->events().back().path, "Sound/sound_click.ogg");
    EXPECT_TRUE(audio()->events().back().found);
    // Music has no effect id, so playSound gives 0 here just as it does when nothing is played. A
    // caller cannot tell the two apart by the return value.
    EXPECT_EQ(sound()->playSound("music_main"), 0u);
    EXPECT_EQ(audio()->currentMusic(), musicPath("music_main"));
    EXPECT_TRUE(audio()->isMusicLooping());
}

TEST_F(SoundManageTest, MusicOffRecordsTheTrackAndSwitchingOnPlaysItFromTheStart) {
    sound()->setMusicOn(false);
    audio()->clearEvents();
    sound()->playSound("music_main");
    EXPECT_EQ(calls(), (std::vector<AudioCall>{}));  // nothing was playing, nothing plays
    // The name is remembered although the music is off; that is what lets the switch start it
    // later.
    EXPECT_EQ(sound()->currentMusic(), "music_main");
    sound()->setMusicOn(true);
    EXPECT_EQ(calls(), (std::vector<AudioCall>{AudioCall::StopMusic, AudioCall::PlayMusic}));
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());

    audio()->clearEvents();
    sound()->setMusicOn(false);
    EXPECT_EQ(calls(), (std::vector<AudioCall>{AudioCall::PauseMusic}));
    sound()->setMusicOn(true);  // restarted, not resumed
    // The list was not cleared after switching off, so it still begins with PauseMusic. StopMusic
    // before PlayMusic is what makes the track begin again instead of going on from the pause.
    EXPECT_EQ(calls(), (std::vector<AudioCall>{AudioCall::PauseMusic, AudioCall::StopMusic, AudioCall::PlayMusic}));
}

TEST_F(SoundManageTest, MusicOnWithoutATrackPlaysNothing) {
    sound()->setMusicOn(false);
    audio()->clearEvents();
    // With no remembered track the switch makes no engine call, not even StopMusic.
    sound()->setMusicOn(true);
    EXPECT_TRUE(calls().empty());
}

TEST_F(SoundManageTest, LoopStartedTwiceIsStoppedWhole) {
    const unsigned first = sound()->playSound("role_sound_run");
    // Each start of a loop gets its own id and both have to be kept under the name. If the second
    // replaced the first, the first loop would play on with no id left to stop it.
    const unsigned second = sound()->playSound("role_sound_run");
    EXPECT_NE(first, second);
    EXPECT_TRUE(sound()->findPlaySound("role_sound_run"));
    sound()->stopSound("role_sound_run");
    EXPECT_FALSE(audio()->isEffectPlaying(first));
    EXPECT_FALSE(audio()->isEffectPlaying(second));
    EXPECT_FALSE(sound()->findPlaySound("role_sound_run"));
}

TEST_F(SoundManageTest, OneShotKeepsTheIdOfItsFirstPlay) {
    const unsigned first = sound()->playSound("sound_click");
    const unsigned second = sound()->playSound("sound_click");
    sound()->stopSound("sound_click");
    EXPECT_FALSE(audio()->isEffectPlaying(first));
    // Only the first id is kept for a one-shot, so stopSound cannot reach the second play. A loop
    // differs, because it would never end without being stopped.
    EXPECT_TRUE(audio()->isEffectPlaying(second));  // one-shots end by themselves on a device
}

TEST_F(SoundManageTest, StopAllSoundLeavesTheMusic) {
    sound()->playSound("music_battle_1");
    const unsigned loop = sound()->playSound("role_sound_run");
    const unsigned once = sound()->playSound("sound_box1");
    // Stops loops and one-shots alike and forgets the loop's name, so a later findPlaySound does
    // not report a sound that is gone.
    sound()->stopAllSound();
    EXPECT_FALSE(audio()->isEffectPlaying(loop));
    EXPECT_FALSE(audio()->isEffectPlaying(once));
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(sound()->findPlaySound("role_sound_run"));
}

TEST_F(SoundManageTest, EffectsAskedForWhileOffStartOnceWhenSwitchedOn) {
    sound()->setEffectOn(false);
    // Returns 0 because nothing starts now, but the request is kept until effects are switched on.
    EXPECT_EQ(sound()->playSound("sound_click"), 0u);
    EXPECT_EQ(sound()->playSound("role_sound_run"), 0u);
    EXPECT_EQ(sound()->playSound("role_sound_run"), 0u);  // one pending start is enough
    audio()->clearEvents();
    sound()->setEffectOn(true);
    // Three requests give two plays, as the repeated loop counts once. The order is not that of
    // the requests: sound_click was asked for first but starts after the loop.
    EXPECT_EQ(calls(), (std::vector<AudioCall>{AudioCall::ResumeAllEffects, AudioCall::PlayEffect, AudioCall::PlayEffect}));
    EXPECT_TRUE(audio()->events()[1].loop);   // the loop first, with its flag
    EXPECT_FALSE(audio()->events()[2].loop);  // then the one-shot, heard once
    // A pending start records its new id under the name like a direct one, so the loop can be
    // stopped by name.
    sound()->stopSound("role_sound_run");
    EXPECT_FALSE(audio()->isEffectPlaying(audio()->events()[1].id));
}

TEST_F(SoundManageTest, BackgroundWithEffectsOffResumesOnlyTheMusic) {
    sound()->playSound("music_main");
    sound()->setEffectOn(false);
    audio()->clearEvents();
    sound()->pauseSound();
    sound()->resumeSound();
    // Going to the background pauses both kinds whatever the switches say. Coming back leaves out
    // ResumeAllEffects, since it would make effects audible while their switch is off.
    EXPECT_EQ(calls(), (std::vector<AudioCall>{AudioCall::PauseAllEffects, AudioCall::PauseMusic, AudioCall::ResumeMusic}));
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

TEST_F(SoundManageTest, SwitchesPersistAcrossARestart) {
    // With nothing stored yet, both switches count as on.
    EXPECT_TRUE(sound()->isMusicOn());
    EXPECT_TRUE(sound()->isEffectOn());
    sound()->setMusicOn(false);
    sound()->setEffectOn(false);
    SoundManage::destroyInstance();
    // The old manager is gone and the settings are loaded again, so the values below must come
    // from what was saved when the switches changed.
    engine::UserDefault::getInstance()->reload();
    EXPECT_FALSE(sound()->isMusicOn());
    EXPECT_FALSE(sound()->isEffectOn());
    sound()->setMusicOn(true);
    SoundManage::destroyInstance();
    engine::UserDefault::getInstance()->reload();
    EXPECT_TRUE(sound()->isMusicOn());
    // Only the music switch was changed in between; each switch is stored by itself, so the
    // effects stay off.
    EXPECT_FALSE(sound()->isEffectOn());
}

TEST_F(SoundManageTest, ScreenPopInPlaysItsSoundThroughTheManager) {
    engine::Director::getInstance()->reset();
    // BulgeNode is never handed a manager: it reaches the sound through a hook that exists once
    // the manager has been created.
    sound();
    audio()->clearEvents();
    engine::Node* node = engine::Node::create();
    qel::QelActions::BulgeNode(node, 0.5f, 1.f);
    ASSERT_FALSE(audio()->events().empty());
    EXPECT_EQ(audio()->events().back().path, "Sound/sound_ui_show.ogg");
    // If the hook outlived the manager, the next BulgeNode would call into a destroyed object.
    SoundManage::destroyInstance();  // the hook goes with the manager
    audio()->clearEvents();
    qel::QelActions::BulgeNode(node, 0.5f, 1.f);
    EXPECT_TRUE(audio()->events().empty());
    engine::Director::getInstance()->reset();
}

}  // namespace
