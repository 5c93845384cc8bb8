// Ice body (skill 4): a buff on the hero. For ten seconds the hero takes E[0] % (x R) less physical
// damage, and it is healed at once and every second after, eleven heals in all; then the end
// animation plays and the skill leaves. Removed early, it takes the reduction back.
#pragma once

#include "GUI/Play/Skill/SkillBuff.h"

class SkillBinghunti : public SkillBuff {
public:
    static constexpr float kTickSeconds = 1.0f;
    static constexpr int kLastTick = 10;  // the tick after which the buff ends (ticks 0-10 heal)

    SkillBinghunti();

    bool init() override;
    void showSkillEffect() override;

    int getTickCount() const { return ticks_; }
    int getHealPerTick() const { return healPerTick_; }

protected:
    void onTick();

    int ticks_ = 0;
    int healPerTick_ = 0;
};
