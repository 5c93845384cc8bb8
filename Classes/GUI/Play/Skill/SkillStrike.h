// What the seven strike skills share: their effect skeleton plays its animation once (the skill
// node mirrored), each hit event of the skeleton hits the monsters in the skill's band, the end of
// the animation fades the skill out over 0.2 s and takes it out of the battle. Each strike says
// which events hit and what a hit does to a monster beyond its damage.
#pragma once

#include <string>
#include <vector>

#include "GUI/Play/Skill/SkillBase.h"

class SkillStrike : public SkillBase {
public:
    void showSkillEffect() override;
    void skillAttackCallback(const play::DamageFloats& vector) override;
    void delSkillEffect() override;

protected:
    explicit SkillStrike(EGameSkillID id) : SkillBase(id) {}

    // The vector of a strike of `element` and steel: E[0] and "ElementalRate" for the element
    // (with the hero's attack of that element), E[1] for the steel.
    play::DamageFloats elementAndSteel(play::EAttackAndDefenseType element, const std::vector<float>& e) const;
    void onEffectComplete(int track) override;
    // "attack" (and the skills with several hits their "attack1".."attack3") hits with the damage vector.
    void onEffectEvent(const std::string& name) override;
    virtual bool isHitEvent(const std::string& name) const;
    // What a hit does to each monster beyond its damage.
    virtual void onMonsterStruck(MonsterBase& monster, float dealt);
};
