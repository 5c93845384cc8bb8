/*
 * Builds one fire vector at initialisation and reuses it in full for each of the three hit events;
 * the damage is not divided among them.
 */
#include "GUI/Play/Skill/SkillHuochan.h"

#include <vector>

#include "GUI/Play/Rules/SkillValues.h"
#include "Spine/mySpine.h"

namespace {

constexpr std::size_t kEffectEntry = 1;  // the entry whose skeleton hits and ends the skill
constexpr std::size_t kBesideEntry = 0;

}  // namespace

bool SkillHuochan::init() {
    if (!SkillBase::init()) return false;
    grownRate_ = grownEffectRates(1)[0];
    damage_ = play::singleElement(play::kDamageFire, heroAttack()[play::kDamagePhysical], grownRate_, rage_);
    return finishInit();
}

void SkillHuochan::showSkillEffect() {
    const std::vector<std::string> files = effectFiles();
    const std::vector<std::string> names = animationNames();
    // The companion skeleton is added only once the effect node exists, since that node's events
    // and ending drive the skill.
    if (playEffect(entryAt(files, kEffectEntry), entryAt(names, kEffectEntry), false, true) == nullptr) return;
    if (mySpine* const beside = addSkeleton(entryAt(files, kBesideEntry))) {
        beside->setAnimation(0, entryAt(names, kBesideEntry), false);
    }
}

// This replaces the inherited test, so a plain "attack" event does not hit here.
bool SkillHuochan::isHitEvent(const std::string& name) const {
    return name == "attack1" || name == "attack2" || name == "attack3";
}
