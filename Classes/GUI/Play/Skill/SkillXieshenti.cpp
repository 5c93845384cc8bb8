/*
 * Sets up a timed damage reduction and lets a scheduled callback end it.
 */
#include "GUI/Play/Skill/SkillXieshenti.h"

#include "GUI/Play/Rules/SkillValues.h"

namespace {

const char* const kTimeKey = "xieshenti_time";

}  // namespace

SkillXieshenti::SkillXieshenti() : SkillBuff(kSkillXieshenti, kTimeKey, true) {}

bool SkillXieshenti::init() {
    if (!SkillBase::init()) return false;
    readBuffRow();
    const float rate = play::grownRates(rates_, perLevel_, skillLevel(), 1)[0] * rage_;
    reduction_ = play::DamageFloats{};
    // Starting at ice leaves the physical entry at 0. A grown rate of 20 with rage 1.5 gives 30,
    // stored as 0.3.
    for (int type = play::kDamageIce; type < play::kDamageTypeCount; ++type) reduction_[type] = rate / 100.0f;
    return finishInit();
}

void SkillXieshenti::showSkillEffect() {
    // No timer is set for a buff that did not start.
    if (!startBuff()) return;
    schedule([this](float /*dt*/) { endBuff(false); }, kBuffSeconds, kTimeKey);
}
