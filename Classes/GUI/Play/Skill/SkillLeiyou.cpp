#include "GUI/Play/Skill/SkillLeiyou.h"

#include "GUI/Play/Rules/SkillValues.h"

bool SkillLeiyou::init() {
    if (!SkillBase::init()) return false;
    grownRate_ = grownEffectRates(1)[0];
    // Rage paid or not, the thunder roam strikes the same.
    damage_ = play::singleElement(play::kDamageThunder, heroAttack()[play::kDamagePhysical], grownRate_, 1.0f);
    return finishInit();
}
