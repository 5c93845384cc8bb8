// Ice body (skill 4): a buff on the hero. For ten seconds the hero takes E[0] % (x R) less physical
// damage, and it is healed at once and every second after, eleven heals in all; then the end
// animation plays and the skill leaves. Removed early, it takes the reduction back.
#pragma once

#include <string>
#include <vector>

#include "GUI/Play/Skill/SkillBase.h"

class SkillBinghunti : public SkillBase {
public:
    static constexpr float kTickSeconds = 1.0f;
    static constexpr int kLastTick = 10;  // the tick after which the buff ends (ticks 0-10 heal)

    SkillBinghunti() : SkillBase(kSkillBinghunti) {}

    bool init() override;
    void showSkillEffect() override;
    void delSkillEffect() override;
    void destroySkillEffect() override;

    int getTickCount() const { return ticks_; }
    int getHealPerTick() const { return healPerTick_; }

protected:
    void onTick();
    void onEffectComplete(int track) override;
    void takeReductionBack();

    std::vector<float> rates_;        // "EffectRate"
    std::vector<float> perLevel_;     // "AddValuePer"
    std::vector<std::string> names_;  // active, end
    int ticks_ = 0;
    int healPerTick_ = 0;
    bool ending_ = false;
};
