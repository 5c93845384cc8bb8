// Venom eye (skill 5): one hit of poison and steel that poisons the monsters it reaches: a tick
// every 1.5 s, three times, of E[2] percent.
#pragma once

#include "GUI/Play/Skill/SkillStrike.h"

class SkillDuyan : public SkillStrike {
public:
    static constexpr float kPoisonPeriod = 1.5f;
    static constexpr int kPoisonTicks = 3;

    SkillDuyan() : SkillStrike(kSkillDuyan) {}
    bool init() override;

protected:
    void onMonsterStruck(MonsterBase& monster, float dealt) override;

    float poisonRate_ = 0.0f;  // E[2]
};
