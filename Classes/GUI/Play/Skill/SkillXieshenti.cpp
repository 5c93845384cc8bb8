#include "GUI/Play/Skill/SkillXieshenti.h"

#include "GUI/Play/Rules/SkillValues.h"
#include "GUI/Play/Skill/SkillHeroPort.h"
#include "Spine/mySpine.h"

namespace {

const char* const kTimeKey = "xieshenti_time";

}  // namespace

bool SkillXieshenti::init() {
    if (!SkillBase::init()) return false;
    rates_ = effectRates();
    perLevel_ = ratesPerLevel();
    names_ = animationNames();
    const float rate = play::grownRates(rates_, perLevel_, skillLevel(), 1)[0] * rage_;
    reduction_ = play::DamageFloats{};
    for (int type = play::kDamageIce; type < play::kDamageTypeCount; ++type) reduction_[type] = rate / 100.0f;
    return finishInit();
}

void SkillXieshenti::showSkillEffect() {
    if (playEffect(effectFile(), entryAt(names_, 0), true, true) == nullptr) return;
    if (hero().exists()) hero().setReduceHurtRate(reduction_, true, true);
    schedule([this](float /*dt*/) { onTimeUp(); }, kBuffSeconds, kTimeKey);
}

void SkillXieshenti::onTimeUp() {
    unschedule(kTimeKey);
    ending_ = true;
    if (!replayEffect(0, entryAt(names_, 1), false)) delSkillEffect();
    takeBuffBack();
}

void SkillXieshenti::onEffectComplete(int /*track*/) {
    if (ending_) delSkillEffect();
}

void SkillXieshenti::takeBuffBack() {
    reduction_ = play::DamageFloats{};
    if (hero().exists()) hero().setReduceHurtRate(reduction_, false, true);
}

void SkillXieshenti::destroySkillEffect() {
    unschedule(kTimeKey);
    takeBuffBack();
}

void SkillXieshenti::delSkillEffect() { fadeOutAndLeave(kFadeSeconds); }
