#include "GUI/Play/Skill/SkillHuochan.h"

bool SkillHuochan::init() { return SkillBase::init(); }
void SkillHuochan::showSkillEffect() {}
bool SkillHuochan::isHitEvent(const std::string& name) const {
    return name == "attack1" || name == "attack2" || name == "attack3";
}
