/*
 * Supplies the default path of a strike: play the effect, hit on a matching event, fade out when
 * the animation ends. Subclasses fill damage_ in init, before an event can use it, and override
 * isHitEvent or onMonsterStruck where they differ.
 */
#include "GUI/Play/Skill/SkillStrike.h"

#include <vector>

#include "GUI/Play/Monster/MonsterBase.h"
#include "GUI/Play/Rules/SkillValues.h"
#include "Spine/mySpine.h"

void SkillStrike::showSkillEffect() {
    playEffect(effectFile(), entryAt(animationNames(), 0), false, true);
}

play::DamageFloats SkillStrike::elementAndSteel(play::EAttackAndDefenseType element,
                                                const std::vector<float>& e) const {
    const play::DamageFloats attack = heroAttack();
    return play::elementAndSteel(element, attack[play::kDamagePhysical], attack[element], e[0], e[1], elementalRate(),
                                 rage_);
}

void SkillStrike::skillAttackCallback(const play::DamageFloats& vector) {
    // The callback goes through the virtual onMonsterStruck, so a subclass adds its stun, slow or
    // drain without repeating the band search.
    hitMonstersIn(ownHitBand(), vector, heroStateOfSkill(id_),
                  [this](MonsterBase& monster, float dealt) { onMonsterStruck(monster, dealt); });
}

void SkillStrike::delSkillEffect() { fadeOutAndLeave(kFadeSeconds); }

void SkillStrike::onEffectComplete(int /*track*/) { delSkillEffect(); }

void SkillStrike::onEffectEvent(const std::string& name) {
    if (isHitEvent(name)) skillAttackCallback(damage_);
}

bool SkillStrike::isHitEvent(const std::string& name) const { return name == "attack"; }

void SkillStrike::onMonsterStruck(MonsterBase& /*monster*/, float /*dealt*/) {}
