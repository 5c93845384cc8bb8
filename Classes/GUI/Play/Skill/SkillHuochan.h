// Fire chant (skill 8): three fire hits ("attack1".."attack3"). Two skeletons play together: the
// second file entry is the effect node (its events hit, its end removes the skill), the first plays
// beside it.
#pragma once

#include <string>

#include "GUI/Play/Skill/SkillStrike.h"

class SkillHuochan : public SkillStrike {
public:
    SkillHuochan() : SkillStrike(kSkillHuochan) {}
    bool init() override;
    void showSkillEffect() override;

protected:
    bool isHitEvent(const std::string& name) const override;

    float grownRate_ = 0.0f;  // E[0]
};
