/*
 * Prepares the thunder and steel vector once; the inherited hit event delivers it.
 */
#include "GUI/Play/Skill/SkillLeizang.h"

bool SkillLeizang::init() {
    if (!SkillBase::init()) return false;
    damage_ = elementAndSteel(play::kDamageThunder, grownEffectRates(2));
    return finishInit();
}
