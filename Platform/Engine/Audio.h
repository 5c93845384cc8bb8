// The audio engine, headless: it keeps the state a real player would (one music track, many
// effects with their ids, pause states, volumes) and records every request in order, so tests
// and the host's trace can see what would be heard. Nothing is decoded or played. A path that
// the file layer cannot find is still recorded (marked as not found) and logged as a warning.
// One-shot effects count as playing until they are stopped, since no sound has a length here.
// Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

enum class AudioCall {
    PreloadMusic,
    PlayMusic,
    StopMusic,
    PauseMusic,
    ResumeMusic,
    PreloadEffect,
    UnloadEffect,
    PlayEffect,
    StopEffect,
    PauseEffect,
    ResumeEffect,
    PauseAllEffects,
    ResumeAllEffects,
    StopAllEffects,
    MusicVolume,
    EffectsVolume,
};

// One recorded request. Fields that do not apply to the call keep their defaults.
struct AudioEvent {
    AudioCall call;
    std::string path;
    unsigned id = 0;
    bool loop = false;
    float value = 0.f;     // volume for the volume calls, gain for PlayEffect
    bool found = true;     // the file layer found the path (play and preload calls)
    bool releaseData = false;  // StopMusic: the music's data is released too
};

const char* audioCallName(AudioCall call);

class AudioEngine {
public:
    static AudioEngine* getInstance();

    // Music: one track at a time; playing a new track replaces the old one.
    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = true);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Playing and not paused.
    bool isBackgroundMusicPlaying() const;
    const std::string& currentMusic() const { return musicPath_; }
    bool isMusicLooping() const { return musicLoop_; }
    bool isMusicPreloaded(const std::string& path) const;

    // Effects: each play gets a new non-zero id.
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.f, float pan = 0.f,
                        float gain = 1.f);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    bool isEffectPlaying(unsigned id) const;  // started, not stopped and not paused
    std::size_t activeEffectCount() const { return effects_.size(); }

    // Volumes in [0, 1]; values outside are clamped.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    // The record of requests, oldest first.
    const std::vector<AudioEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }

    // Silence, no preloads, full volumes, empty record, ids from 1 again (tests).
    void reset();

private:
    struct Effect {
        std::string path;
        bool paused = false;
    };

    AudioEngine() = default;
    AudioEvent& record(AudioCall call, const std::string& path = std::string(), unsigned id = 0);
    // True when the file layer finds the path; logs a warning otherwise.
    static bool findFile(const std::string& path, const char* what);

    std::string musicPath_;
    bool musicLoop_ = false;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    std::vector<std::string> preloadedMusic_;
    std::vector<std::string> preloadedEffects_;
    std::map<unsigned, Effect> effects_;
    unsigned nextEffectId_ = 1;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
    std::vector<AudioEvent> events_;
};

}  // namespace engine
