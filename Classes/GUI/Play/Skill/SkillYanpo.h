// Flame burst (skill 0): one hit of fire and steel that stuns every monster it reaches for 2 s.
#pragma once

#include "GUI/Play/Skill/SkillStrike.h"

class SkillYanpo : public SkillStrike {
public:
    static constexpr float kStunSeconds = 2.0f;

    SkillYanpo() : SkillStrike(kSkillYanpo) {}
    bool init() override;

protected:
    void onMonsterStruck(MonsterBase& monster, float dealt) override;
};
