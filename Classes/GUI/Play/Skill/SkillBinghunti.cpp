/*
 * Computes the buff's reduction and heal once at init, then lets a one-second timer drive onTick
 * until endBuff, inherited from SkillBuff, stops it.
 */
#include "GUI/Play/Skill/SkillBinghunti.h"

#include "GUI/Play/Rules/SkillValues.h"
#include "GUI/Play/Skill/SkillHeroPort.h"

namespace {

const char* const kTickKey = "binghunti_tick";
constexpr int kHealOverTimeWord = 1;

}  // namespace

SkillBinghunti::SkillBinghunti() : SkillBuff(kSkillBinghunti, kTickKey, false) {}

bool SkillBinghunti::init() {
    if (!SkillBase::init()) return false;
    readBuffRow();
    std::vector<float> e = play::grownRates(rates_, perLevel_, skillLevel(), 2);
    // Rage scales the reduction here, while the heal gets it inside iceBodyHealPerTick, so e[1]
    // must stay unscaled.
    e[0] *= rage_;
    reduction_ = play::DamageFloats{};
    reduction_[play::kDamagePhysical] = e[0] / 100.0f;
    const std::vector<float> p = heroProperties();
    healPerTick_ = play::iceBodyHealPerTick(p[0], e[1], elementalRate(), p[6], rage_);
    return finishInit();
}

void SkillBinghunti::showSkillEffect() {
    if (!startBuff()) return;
    ticks_ = 0;
    onTick();
    schedule([this](float /*dt*/) { onTick(); }, kTickSeconds, kTickKey);
}

void SkillBinghunti::onTick() {
    ++ticks_;
    // The direct call makes ticks_ 1, so the tenth timer tick brings it to 11: the buff ends and
    // that tick still heals.
    if (ticks_ > kLastTick) endBuff(true);
    if (hero().exists()) hero().heal(static_cast<float>(healPerTick_), kHealOverTimeWord);
}
