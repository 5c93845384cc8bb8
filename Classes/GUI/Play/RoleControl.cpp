#include "GUI/Play/RoleControl.h"

#include "Engine/Log.h"

bool RoleControl::Timed::advance(float dt) {
    if (!running()) return false;
    elapsed += dt;
    if (elapsed < duration) return false;
    stop();
    return true;
}

RoleControl::RoleControl() = default;

RoleControl::~RoleControl() { unscheduleUpdate(); }

RoleControl* RoleControl::createPlayerWithMap(MapControl* map) {
    auto* role = new RoleControl();
    role->map_ = map;
    if (!role->init()) {
        QEL_LOGE("the hero could not be built");
        role->release();
        return nullptr;
    }
    role->autorelease();
    return role;
}

bool RoleControl::init() { return BaseControl::init(); }

void RoleControl::attackLogic() {}
void RoleControl::setRoleState(int) {}
bool RoleControl::isPlaySkill() const { return !dead_ && (state_ < kRoleSkillFirst || state_ > kRoleUltimate); }
void RoleControl::setRolePosition(float) {}
void RoleControl::mapLogic(bool, float) {}
engine::Rect RoleControl::attackArea() const { return {}; }
bool RoleControl::collLogic() const { return false; }
void RoleControl::setReduceHurtRate(const play::DamageFloats&, bool, bool) {}
void RoleControl::reduceHeroAttack_physical(float, float) {}
void RoleControl::reduceHeroDefense(int, float, float) {}
void RoleControl::setHeroXuanyun(float) {}
void RoleControl::setHeroJitui() {}
void RoleControl::cleanHeroStatus() {}
float RoleControl::hurtLogic(int, const play::DamageInts&, int, bool, int) { return 0.0f; }
void RoleControl::baseAttackLogic() {}
void RoleControl::addBloodCallFunc(float, int) {}
void RoleControl::setBattleInfo(const play::DamageInts&, int) {}
void RoleControl::chengjiujijiu(float) {}
void RoleControl::skillLogic(int) {}
void RoleControl::aoyiLogic(int) {}
void RoleControl::huifuLogic(int) {}
void RoleControl::destroySkillEffect() {}
void RoleControl::clearAoyiEffect() {}
SkillBase* RoleControl::getSkillEffect() { return nullptr; }
SkillBase* RoleControl::getGuard() { return nullptr; }
void RoleControl::pauseMove() {}
void RoleControl::heroUpLevelEffect() {}
void RoleControl::heroPropertyRefresh() {}
void RoleControl::heroFuhuo() {}
void RoleControl::heroDeadReturn() {}
void RoleControl::showEXPAni(int) {}
void RoleControl::update(float) {}
void RoleControl::bossSkillCallFunc(float) {}
void RoleControl::roleLogic(float) {}
float RoleControl::getMaxHP() const { return 0.0f; }
