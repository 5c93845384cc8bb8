// What the skills see of, and do to, the hero and its HUD. The skills reach them only through this
// port: the live one (`liveSkillHeroPort`) goes to the battle's hero (`SceneManager::getGameRole`)
// and HUD (`SceneManager::getMenuCtrl`) each time and skips whatever is absent; a test may install
// its own (`SkillBase::useHeroPort`) to watch a skill without a whole battle. The player model
// (skill levels, properties, the empowered flag, the hero's body size) is read directly. The
// monsters' view of the same hero is `MonsterHeroPort`; one live object (GUI/Play/LiveHeroPort.cpp)
// serves both.
#pragma once

#include "Engine/Types.h"
#include "GUI/Play/Rules/DamageModel.h"

class SkillHeroPort {
public:
    virtual ~SkillHeroPort() = default;

    // A hero is on the battlefield.
    virtual bool exists() const = 0;
    // Its position in its parent (the role layer).
    virtual engine::Vec2 position() const = 0;
    // The dash: x += step and the map scrolls with it (`RoleControl::setRolePosition`).
    virtual void moveBy(float step) = 0;
    // `RoleControl::addBloodCallFunc(amount, word)`.
    virtual void heal(float amount, int word) = 0;
    // `RoleControl::setReduceHurtRate(reduction, on, armour)`.
    virtual void setReduceHurtRate(const play::DamageFloats& reduction, bool on, bool armour) = 0;
    // The hero's guard flag: while set, the guard takes the hero's damage.
    virtual void setGuardActive(bool active) = 0;
    // The HUD's skills-enabled flag: held off while the dash runs, set again when it ends.
    virtual void setSkillCardsEnabled(bool enabled) = 0;
};

// The port to the battle's hero and HUD.
SkillHeroPort& liveSkillHeroPort();
