// Demon body (skill 7): a buff on the hero. For 10 s the hero takes E[0] % (x R) less ice, fire,
// thunder and poison damage and has super armour; then both end, the end animation plays and the
// skill leaves. Removed early, it takes both back.
#pragma once

#include <string>
#include <vector>

#include "GUI/Play/Skill/SkillBase.h"

class SkillXieshenti : public SkillBase {
public:
    static constexpr float kBuffSeconds = 10.0f;

    SkillXieshenti() : SkillBase(kSkillXieshenti) {}

    bool init() override;
    void showSkillEffect() override;
    void delSkillEffect() override;
    void destroySkillEffect() override;

protected:
    void onTimeUp();
    void onEffectComplete(int track) override;
    void takeBuffBack();

    std::vector<float> rates_;        // "EffectRate"
    std::vector<float> perLevel_;     // "AddValuePer"
    std::vector<std::string> names_;  // active, end
    bool ending_ = false;
};
