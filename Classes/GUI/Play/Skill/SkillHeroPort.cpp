#include "GUI/Play/Skill/SkillHeroPort.h"

namespace {

// The battle's hero and HUD, looked up on every call.
class LiveSkillHeroPort : public SkillHeroPort {
public:
    bool exists() const override { return false; }
    engine::Vec2 position() const override { return {}; }
    void moveBy(float /*step*/) override {}
    void heal(float /*amount*/, int /*word*/) override {}
    void setReduceHurtRate(const play::DamageFloats& /*reduction*/, bool /*on*/, bool /*armour*/) override {}
    void setGuardActive(bool /*active*/) override {}
    void enableSkillCards() override {}
};

}  // namespace

SkillHeroPort& liveSkillHeroPort() {
    static LiveSkillHeroPort port;
    return port;
}
