// Thunder tomb (skill 6): one hit of thunder and steel.
#pragma once

#include "GUI/Play/Skill/SkillStrike.h"

class SkillLeizang : public SkillStrike {
public:
    SkillLeizang() : SkillStrike(kSkillLeizang) {}
    bool init() override;
};
