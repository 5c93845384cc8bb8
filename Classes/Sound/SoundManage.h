// Plays every sound of the game by its name in the sound table (`TabSound`): one background
// music track at a time and any number of effects, under the player's two switches, "Music" and
// "Effect", which persist in the user-default store. It remembers the effects it started so that
// they can be stopped by name or all at once, and the music it was asked for so that switching
// music back on restarts it. Effects asked for while effects are off are remembered with id 0
// and start when effects come back on. It sits on the engine's audio engine; main thread only.
//
// A looped effect started twice by name keeps both ids, so stopping it by name stops both (a
// second loop would otherwise play on with no way to stop it). A one-shot effect keeps the id of
// its first play. Entries leave only through stopSound and stopAllSound.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Common/Singleton.h"

class SoundManage : public qel::Singleton<SoundManage, engine::Ref> {
public:
    ~SoundManage() override;

    // The effect id (0 for music, for an unknown name and while effects are off). The
    // completion callback is accepted and never called.
    unsigned playSound(const std::string& name, const std::function<void()>& completion = nullptr);
    void stopSound(const std::string& name);
    // Stops every recorded effect; the music goes on.
    void stopAllSound();
    bool findPlaySound(const std::string& name) const;  // a looped effect of that name is recorded

    void setMusicOn(bool on);
    void setEffectOn(bool on);
    bool isMusicOn() const { return musicOn_; }
    bool isEffectOn() const { return effectOn_; }

    // The application goes to the background / comes back.
    void pauseSound();
    void resumeSound();

    float getBackgroundMusicVolume() const { return 1.f; }
    float getEffectsVolume() const { return 1.f; }
    void setBackgroundMusicVolume(float) {}
    void setEffectsVolume(float) {}

    const std::string& currentMusic() const { return currentMusic_; }

private:
    friend class qel::Singleton<SoundManage, engine::Ref>;
    SoundManage();

    struct Row {
        std::string fileName;
        bool music = false;
        bool loop = false;
    };
    // The table row of a sound name; false (logged once per bad row) when there is none.
    bool findRow(const std::string& name, Row& row) const;
    static std::string effectPath(const std::string& fileName);
    static std::string musicPath(const std::string& fileName);
    unsigned startEffect(const Row& row) const;

    bool musicOn_ = true;
    bool effectOn_ = true;
    std::string currentMusic_;
    std::map<std::string, std::vector<unsigned>> loopedEffects_;
    std::map<std::string, unsigned> oneShotEffects_;
};
