#include "GUI/Play/Skill/SkillBinghunti.h"

#include "GUI/Play/Rules/SkillValues.h"
#include "GUI/Play/Skill/SkillHeroPort.h"
#include "Spine/mySpine.h"

namespace {

const char* const kTickKey = "binghunti_tick";
constexpr int kHealOverTimeWord = 1;

}  // namespace

bool SkillBinghunti::init() {
    if (!SkillBase::init()) return false;
    rates_ = effectRates();
    perLevel_ = ratesPerLevel();
    names_ = animationNames();
    std::vector<float> e = play::grownRates(rates_, perLevel_, skillLevel(), 2);
    e[0] *= rage_;
    reduction_ = play::DamageFloats{};
    reduction_[play::kDamagePhysical] = e[0] / 100.0f;
    const std::vector<float> p = heroProperties();
    healPerTick_ = play::iceBodyHealPerTick(p[0], e[1], elementalRate(), p[6], rage_);
    return finishInit();
}

void SkillBinghunti::showSkillEffect() {
    if (playEffect(effectFile(), entryAt(names_, 0), true, true) == nullptr) return;
    ticks_ = 0;
    onTick();
    if (hero().exists()) hero().setReduceHurtRate(reduction_, true, false);
    schedule([this](float /*dt*/) { onTick(); }, kTickSeconds, kTickKey);
}

void SkillBinghunti::onTick() {
    ++ticks_;
    if (ticks_ > kLastTick) {
        unschedule(kTickKey);
        ending_ = true;
        if (!replayEffect(0, entryAt(names_, 1), true)) delSkillEffect();
        takeReductionBack();
    }
    if (hero().exists()) hero().heal(static_cast<float>(healPerTick_), kHealOverTimeWord);
}

void SkillBinghunti::onEffectComplete(int /*track*/) {
    if (!ending_) return;
    ending_ = false;  // the end animation loops: only its first completion ends the skill
    delSkillEffect();
}

void SkillBinghunti::takeReductionBack() {
    reduction_ = play::DamageFloats{};
    if (hero().exists()) hero().setReduceHurtRate(reduction_, false, false);
}

void SkillBinghunti::destroySkillEffect() {
    unschedule(kTickKey);
    takeReductionBack();
}

void SkillBinghunti::delSkillEffect() { fadeOutAndLeave(kFadeSeconds); }
