// Frost slash (skill 3): one hit of ice and steel that slows the monsters it reaches for 3 s, in
// their walk (factor E[2] / 100) and their attacks (by -E[2] / 100).
#pragma once

#include "GUI/Play/Skill/SkillStrike.h"

class SkillShuangzhan : public SkillStrike {
public:
    static constexpr float kSlowSeconds = 3.0f;

    SkillShuangzhan() : SkillStrike(kSkillShuangzhan) {}
    bool init() override;

protected:
    void onMonsterStruck(MonsterBase& monster, float dealt) override;

    float slowRate_ = 0.0f;  // E[2]
};
