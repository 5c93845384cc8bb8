// What the two buffs share: a child of the hero whose effect loops its first animation while the
// buff lasts; at the start the hero gets the buff's reduction vector, at the end (the buff's own
// timer) it gets all zeros back, the second animation plays and its first completion fades the
// skill out over 0.2 s and takes it out of the battle. Removed early (`removeAllSkills`), the
// buff stops its timer and hands the zeros back at once. The demon body also turns super armour
// on and off with its reduction.
#pragma once

#include <string>
#include <vector>

#include "GUI/Play/Skill/SkillBase.h"

class SkillBuff : public SkillBase {
public:
    void delSkillEffect() override;
    void destroySkillEffect() override;

protected:
    // `timerKey`: the key of the buff's schedule; `armour`: the reduction carries super armour.
    SkillBuff(EGameSkillID id, const char* timerKey, bool armour) : SkillBase(id), timerKey_(timerKey), armour_(armour) {}

    // Reads the lists and names every buff keeps.
    void readBuffRow();
    // The looping effect and the reduction handed to the hero; false without an effect.
    bool startBuff();
    // The end: the timer stops, the end animation plays (looped or once), the zeros go to the hero.
    void endBuff(bool loopEnd);
    void onEffectComplete(int track) override;

    std::vector<float> rates_;        // "EffectRate"
    std::vector<float> perLevel_;     // "AddValuePer"
    std::vector<std::string> names_;  // active, end

private:
    void takeBuffBack();

    const char* timerKey_;
    bool armour_;
    bool ending_ = false;
};
