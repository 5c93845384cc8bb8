// The recording audio engine: music and effect state and the record of requests.
#include <gtest/gtest.h>

#include "Engine/Audio.h"
#include "Engine/FileUtils.h"
#include "Engine/support/ServiceTestSupport.h"

namespace {

using engine::AudioCall;
using engine::AudioEngine;

// Both the audio engine and the file lookup are process-wide singletons, so each test starts and
// ends with a reset. Without it, volumes, effect ids and recorded events would leak into the next
// test.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setResourceRoot(dir.path());
        dir.write("Sound/music_town.ogg", "ogg");
        dir.write("Sound/sound_click.ogg", "ogg");
        audio()->reset();
    }
    void TearDown() override {
        audio()->reset();
        engine::FileUtils::getInstance()->reset();
    }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }

    // Reduces the record to the kind of each request, so a whole sequence is compared in one
    // expectation. Other fields are checked through events() by index.
    std::vector<AudioCall> calls() const {
        std::vector<AudioCall> out;
        for (const auto& event : audio()->events()) out.push_back(event.call);
        return out;
    }

    // Destroyed only after TearDown has run, since it is a member of the fixture.
    testsupport::TempDir dir;
};

TEST_F(AudioTest, MusicPlaysPausesResumesAndStops) {
    audio()->preloadBackgroundMusic("Sound/music_town.ogg");
    EXPECT_TRUE(audio()->isMusicPreloaded("Sound/music_town.ogg"));
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();  // nothing to resume
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    audio()->playBackgroundMusic("Sound/music_town.ogg", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio()->isMusicLooping());
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic(true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(audio()->isMusicPreloaded("Sound/music_town.ogg"));
    audio()->pauseBackgroundMusic();
    audio()->resumeBackgroundMusic();  // a stopped track stays stopped
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    // Requests that change nothing, such as the early resume and the last pause and resume, are
    // recorded too, while the state queries add no entry.
    EXPECT_EQ(calls(), (std::vector<AudioCall>{AudioCall::PreloadMusic, AudioCall::ResumeMusic, AudioCall::PlayMusic,
                                               AudioCall::PauseMusic, AudioCall::ResumeMusic, AudioCall::StopMusic,
                                               AudioCall::PauseMusic, AudioCall::ResumeMusic}));
    // Indexes follow the list above: 2 is the play request with looping on, 5 the stop request
    // that drops the preloaded data.
    EXPECT_TRUE(audio()->events()[2].loop);
    EXPECT_TRUE(audio()->events()[5].releaseData);
}

TEST_F(AudioTest, EffectsGetDistinctNonZeroIdsAndFollowPauseAndStop) {
    const unsigned click = audio()->playEffect("Sound/sound_click.ogg");
    const unsigned loop = audio()->playEffect("Sound/sound_click.ogg", true, 1.f, 0.f, 0.5f);
    EXPECT_NE(click, 0u);
    EXPECT_NE(loop, 0u);
    EXPECT_NE(click, loop);
    EXPECT_TRUE(audio()->events()[1].loop);
    // The last argument of playEffect comes back as the event's value. 0.5 is exact in binary, so
    // plain equality works.
    EXPECT_EQ(audio()->events()[1].value, 0.5f);

    audio()->pauseAllEffects();
    EXPECT_FALSE(audio()->isEffectPlaying(click));
    audio()->resumeAllEffects();
    EXPECT_TRUE(audio()->isEffectPlaying(loop));
    audio()->stopEffect(click);
    audio()->stopEffect(click);  // stopping twice is harmless
    EXPECT_FALSE(audio()->isEffectPlaying(click));
    // Two effects were started and click was stopped twice, yet the count drops only from 2 to 1.
    EXPECT_EQ(audio()->activeEffectCount(), 1u);
    audio()->playBackgroundMusic("Sound/music_town.ogg");
    audio()->stopAllEffects();
    EXPECT_EQ(audio()->activeEffectCount(), 0u);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());  // stopping effects leaves the music
}

TEST_F(AudioTest, MissingFilesAreRecordedAndWarnedVolumesClamped) {
    // Must exist before the play request, or the warning would go by uncaptured.
    testsupport::LogCapture log;
    const unsigned id = audio()->playEffect("Sound/none.ogg");
    // A missing file still yields a usable-looking id, so only the event's found flag and the log
    // tell it apart.
    EXPECT_NE(id, 0u);
    EXPECT_FALSE(audio()->events().back().found);
    EXPECT_TRUE(log.contains("Sound/none.ogg"));

    audio()->setEffectsVolume(1.5f);
    audio()->setBackgroundMusicVolume(-1.f);
    EXPECT_EQ(audio()->getEffectsVolume(), 1.f);
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 0.f);

    audio()->clearEvents();
    EXPECT_TRUE(audio()->events().empty());
    audio()->reset();
    // The first id was also handed out right after a reset, the one in SetUp, so the two must
    // match.
    EXPECT_EQ(audio()->playEffect("Sound/sound_click.ogg"), id);  // ids start again after a reset
}

}  // namespace
