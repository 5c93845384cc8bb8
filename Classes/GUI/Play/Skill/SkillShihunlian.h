// Soul chain (skill 2): "attack1" hits with fire, "attack2" with steel and then heals the hero by
// R x 3 % of the damage that second hit dealt.
#pragma once

#include <string>
#include <vector>

#include "GUI/Play/Skill/SkillStrike.h"

class SkillShihunlian : public SkillStrike {
public:
    static constexpr float kDrainPercent = 3.0f;

    SkillShihunlian() : SkillStrike(kSkillShihunlian) {}
    bool init() override;
    // Builds the fire and the steel vectors, then plays the effect.
    void showSkillEffect() override;
    // Each hit starts its drain sum at 0.
    void skillAttackCallback(const play::DamageFloats& vector) override;

    const play::DamageFloats& getFireVector() const { return fireVector_; }
    const play::DamageFloats& getSteelVector() const { return steelVector_; }
    float getDrainSum() const { return drained_; }

protected:
    void onEffectEvent(const std::string& name) override;
    void onMonsterStruck(MonsterBase& monster, float dealt) override;

    std::vector<float> rates_;     // "EffectRate"
    std::vector<float> perLevel_;  // "AddValuePer"
    float drained_ = 0.0f;
    play::DamageFloats fireVector_{};
    play::DamageFloats steelVector_{};
};
