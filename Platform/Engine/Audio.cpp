/*
 * Turns each audio request into a change of in-memory state plus an AudioEvent appended to
 * events_. Play and preload requests first look the path up through findFile, which just warns, so
 * a missing file still starts its music or effect and shows up in the event's found flag. Music is
 * one set of fields, while effects live in a map keyed by the id that playEffect returns. Pausing
 * sets a flag and stopping an effect erases its entry, so the playing queries read that state
 * alone.
 */
#include "Engine/Audio.h"

#include <algorithm>

#include "Engine/FileUtils.h"
#include "Engine/Log.h"

namespace engine {
namespace {

float clampVolume(float volume) {
    if (!(volume >= 0.f)) return 0.f;  // also catches NaN
    return volume > 1.f ? 1.f : volume;
}

// A linear search keeps the list free of duplicates, so preloading a path twice leaves one entry.
void addOnce(std::vector<std::string>& list, const std::string& path) {
    if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
}

}  // namespace

// There is no default label, so a compiler that checks enum switches can point out a new call
// without a name. The final return is reached just for a value outside the enum.
const char* audioCallName(AudioCall call) {
    switch (call) {
        case AudioCall::PreloadMusic: return "PreloadMusic";
        case AudioCall::PlayMusic: return "PlayMusic";
        case AudioCall::StopMusic: return "StopMusic";
        case AudioCall::PauseMusic: return "PauseMusic";
        case AudioCall::ResumeMusic: return "ResumeMusic";
        case AudioCall::PreloadEffect: return "PreloadEffect";
        case AudioCall::UnloadEffect: return "UnloadEffect";
        case AudioCall::PlayEffect: return "PlayEffect";
        case AudioCall::StopEffect: return "StopEffect";
        case AudioCall::PauseEffect: return "PauseEffect";
        case AudioCall::ResumeEffect: return "ResumeEffect";
        case AudioCall::PauseAllEffects: return "PauseAllEffects";
        case AudioCall::ResumeAllEffects: return "ResumeAllEffects";
        case AudioCall::StopAllEffects: return "StopAllEffects";
        case AudioCall::MusicVolume: return "MusicVolume";
        case AudioCall::EffectsVolume: return "EffectsVolume";
    }
    return "?";
}

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

// The reference points into events_ and is valid until the next append or clear, so callers fill
// in the remaining fields right away. Fields they leave alone keep the AudioEvent defaults,
// including found = true.
AudioEvent& AudioEngine::record(AudioCall call, const std::string& path, unsigned id) {
    AudioEvent event;
    event.call = call;
    event.path = path;
    event.id = id;
    events_.push_back(event);
    return events_.back();
}

bool AudioEngine::findFile(const std::string& path, const char* what) {
    if (FileUtils::getInstance()->isFileExist(path)) return true;
    QEL_LOGW("%s not found: %s", what, path.c_str());
    return false;
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    const bool found = findFile(path, "music");
    // A missing file is recorded but does not count as preloaded.
    if (found) addOnce(preloadedMusic_, path);
    record(AudioCall::PreloadMusic, path).found = found;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    const bool found = findFile(path, "music");
    musicPath_ = path;
    musicLoop_ = loop;
    // Set even when the file was not found. A new track also starts unpaused, whatever the state
    // of the one it replaces.
    musicPlaying_ = true;
    musicPaused_ = false;
    AudioEvent& event = record(AudioCall::PlayMusic, path);
    event.loop = loop;
    event.found = found;
}

// musicPath_ is kept after the stop, so currentMusic still names the stopped track and a repeated
// stop records the same path.
void AudioEngine::stopBackgroundMusic(bool releaseData) {
    AudioEvent& event = record(AudioCall::StopMusic, musicPath_);
    event.releaseData = releaseData;
    if (releaseData) {
        preloadedMusic_.erase(std::remove(preloadedMusic_.begin(), preloadedMusic_.end(), musicPath_),
                              preloadedMusic_.end());
    }
    musicPlaying_ = false;
    musicPaused_ = false;
}

void AudioEngine::pauseBackgroundMusic() {
    record(AudioCall::PauseMusic, musicPath_);
    // With no music playing the request is recorded but the flag stays false.
    if (musicPlaying_) musicPaused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
    record(AudioCall::ResumeMusic, musicPath_);
    if (musicPlaying_) musicPaused_ = false;
}

bool AudioEngine::isBackgroundMusicPlaying() const { return musicPlaying_ && !musicPaused_; }

bool AudioEngine::isMusicPreloaded(const std::string& path) const {
    return std::find(preloadedMusic_.begin(), preloadedMusic_.end(), path) != preloadedMusic_.end();
}

void AudioEngine::preloadEffect(const std::string& path) {
    const bool found = findFile(path, "effect");
    if (found) addOnce(preloadedEffects_, path);
    record(AudioCall::PreloadEffect, path).found = found;
}

// Touches the preload list alone; running effects with this path stay in effects_.
void AudioEngine::unloadEffect(const std::string& path) {
    preloadedEffects_.erase(std::remove(preloadedEffects_.begin(), preloadedEffects_.end(), path),
                            preloadedEffects_.end());
    record(AudioCall::UnloadEffect, path);
}

// Pitch and pan are ignored. The gain goes into the event as given, neither clamped nor combined
// with effectsVolume_.
unsigned AudioEngine::playEffect(const std::string& path, bool loop, float /*pitch*/, float /*pan*/, float gain) {
    const bool found = findFile(path, "effect");
    const unsigned id = nextEffectId_++;
    // The unsigned counter wraps to 0 after its largest value, and numbering then restarts at 1.
    if (nextEffectId_ == 0) nextEffectId_ = 1;  // ids are never 0
    effects_[id] = Effect{path, false};
    AudioEvent& event = record(AudioCall::PlayEffect, path, id);
    event.loop = loop;
    event.value = gain;
    event.found = found;
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    const auto it = effects_.find(id);
    // Must come before the erase, because the event copies the path out of the map entry. An
    // unknown id is still recorded, with an empty path, and changes nothing else.
    record(AudioCall::StopEffect, it == effects_.end() ? std::string() : it->second.path, id);
    if (it != effects_.end()) effects_.erase(it);
}

void AudioEngine::pauseEffect(unsigned id) {
    const auto it = effects_.find(id);
    record(AudioCall::PauseEffect, it == effects_.end() ? std::string() : it->second.path, id);
    if (it != effects_.end()) it->second.paused = true;
}

void AudioEngine::resumeEffect(unsigned id) {
    const auto it = effects_.find(id);
    record(AudioCall::ResumeEffect, it == effects_.end() ? std::string() : it->second.path, id);
    if (it != effects_.end()) it->second.paused = false;
}

void AudioEngine::pauseAllEffects() {
    record(AudioCall::PauseAllEffects);
    // The flag belongs to each effect, not to the engine, so an effect started after this call
    // plays unpaused.
    for (auto& [id, effect] : effects_) effect.paused = true;
}

void AudioEngine::resumeAllEffects() {
    record(AudioCall::ResumeAllEffects);
    // Also resumes effects that were paused one by one through pauseEffect.
    for (auto& [id, effect] : effects_) effect.paused = false;
}

void AudioEngine::stopAllEffects() {
    record(AudioCall::StopAllEffects);
    effects_.clear();
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
    const auto it = effects_.find(id);
    return it != effects_.end() && !it->second.paused;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    // The event carries the clamped volume, not the requested one.
    record(AudioCall::MusicVolume).value = musicVolume_;
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    record(AudioCall::EffectsVolume).value = effectsVolume_;
}

// Adds no event of its own. Because numbering restarts, an id kept from before the reset may later
// name a different effect.
void AudioEngine::reset() {
    musicPath_.clear();
    musicLoop_ = false;
    musicPlaying_ = false;
    musicPaused_ = false;
    preloadedMusic_.clear();
    preloadedEffects_.clear();
    effects_.clear();
    nextEffectId_ = 1;
    musicVolume_ = 1.f;
    effectsVolume_ = 1.f;
    events_.clear();
}

}  // namespace engine
