// Demon body (skill 7): a buff on the hero. For 10 s the hero takes E[0] % (x R) less ice, fire,
// thunder and poison damage and has super armour; then both end, the end animation plays and the
// skill leaves. Removed early, it takes both back.
#pragma once

#include "GUI/Play/Skill/SkillBuff.h"

class SkillXieshenti : public SkillBuff {
public:
    static constexpr float kBuffSeconds = 10.0f;

    SkillXieshenti();

    bool init() override;
    void showSkillEffect() override;
};
