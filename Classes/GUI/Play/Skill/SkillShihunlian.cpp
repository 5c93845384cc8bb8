/*
 * Prepares two damage vectors when the effect is shown, from the hero's attack at that moment, and
 * sends one with each hit event. Struck monsters add to drained_ through onMonsterStruck, and only
 * the second event turns that sum into healing.
 */
#include "GUI/Play/Skill/SkillShihunlian.h"

#include "GUI/Play/Monster/MonsterBase.h"
#include "GUI/Play/Rules/DamageModel.h"
#include "GUI/Play/Rules/SkillValues.h"
#include "GUI/Play/Skill/SkillHeroPort.h"

bool SkillShihunlian::init() {
    if (!SkillBase::init()) return false;
    rates_ = effectRates();
    perLevel_ = ratesPerLevel();
    return finishInit();
}

void SkillShihunlian::showSkillEffect() {
    const std::vector<float> e = play::grownRates(rates_, perLevel_, skillLevel(), 2);
    const play::DamageFloats attack = heroAttack();
    const float a = attack[play::kDamagePhysical];
    fireVector_ = play::DamageFloats{};
    fireVector_[play::kDamageFire] = play::elementalPart(a, e[0], elementalRate(), attack[play::kDamageFire], rage_);
    steelVector_ = play::singleElement(play::kDamagePhysical, a, e[1], rage_);
    SkillStrike::showSkillEffect();
}

void SkillShihunlian::skillAttackCallback(const play::DamageFloats& vector) {
    // Clearing the sum per hit keeps the fire hit's share out of the heal.
    drained_ = 0.0f;
    SkillStrike::skillAttackCallback(vector);
}

void SkillShihunlian::onEffectEvent(const std::string& name) {
    if (name == "attack1") {
        skillAttackCallback(fireVector_);
    } else if (name == "attack2") {
        skillAttackCallback(steelVector_);
        // The heal must follow the hit that fills the sum. Steel damage of 200 and 300 drains 6 +
        // 9 = 15, then multiplied by rage.
        if (hero().exists()) hero().heal(drained_ * rage_, 0);
    }
}

void SkillShihunlian::onMonsterStruck(MonsterBase& /*monster*/, float dealt) {
    drained_ += play::lifeDrainHeal(dealt, kDrainPercent);
}
