/*
 * Runs a buff through start, end and early removal, with ending_ telling the end animation's
 * completion from those of the active loop.
 */
#include "GUI/Play/Skill/SkillBuff.h"

#include "GUI/Play/Skill/SkillHeroPort.h"

namespace {

enum BuffAnimation : std::size_t { kActive = 0, kEnd = 1 };

}  // namespace

void SkillBuff::readBuffRow() {
    rates_ = effectRates();
    perLevel_ = ratesPerLevel();
    names_ = animationNames();
}

bool SkillBuff::startBuff() {
    if (playEffect(effectFile(), entryAt(names_, kActive), true, true) == nullptr) return false;
    if (hero().exists()) hero().setReduceHurtRate(reduction_, true, armour_);
    return true;
}

void SkillBuff::endBuff(bool loopEnd) {
    unschedule(timerKey_);
    ending_ = true;
    // Without an end animation no completion would come, so the fade starts directly.
    if (!replayEffect(0, entryAt(names_, kEnd), loopEnd)) delSkillEffect();
    takeBuffBack();
}

void SkillBuff::onEffectComplete(int /*track*/) {
    if (!ending_) return;
    ending_ = false;  // a looping end animation ends the skill at its first completion only
    delSkillEffect();
}

void SkillBuff::takeBuffBack() {
    // Cleared first, because this same vector is what the hero is given next.
    reduction_ = play::DamageFloats{};
    if (hero().exists()) hero().setReduceHurtRate(reduction_, false, armour_);
}

void SkillBuff::destroySkillEffect() {
    // No fade here: the caller takes the skill away itself.
    unschedule(timerKey_);
    takeBuffBack();
}

void SkillBuff::delSkillEffect() { fadeOutAndLeave(kFadeSeconds); }
