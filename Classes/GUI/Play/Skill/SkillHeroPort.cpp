/*
 * Forwards each port call to whatever hero or HUD the scene manager holds at that moment. Commands
 * do nothing when the target is absent, and the queries return false or the zero vector. A zero
 * position can also be a real one, so callers that depend on it ask exists first.
 */
#include "GUI/Play/Skill/SkillHeroPort.h"

#include "GUI/Play/MenuControl.h"
#include "GUI/Play/RoleControl.h"
#include "SceneManager.h"

namespace {

RoleControl* liveHero() { return SceneManager::instance()->getGameRole(); }

// The battle's hero and HUD, looked up on every call; an absent one is skipped.
class LiveSkillHeroPort : public SkillHeroPort {
public:
    bool exists() const override { return liveHero() != nullptr; }
    engine::Vec2 position() const override {
        const RoleControl* const hero = liveHero();
        return hero != nullptr ? hero->getPosition() : engine::Vec2();
    }
    void moveBy(float step) override {
        if (RoleControl* const hero = liveHero()) hero->setRolePosition(step);
    }
    void heal(float amount, int word) override {
        if (RoleControl* const hero = liveHero()) hero->addBloodCallFunc(amount, word);
    }
    void setReduceHurtRate(const play::DamageFloats& reduction, bool on, bool armour) override {
        if (RoleControl* const hero = liveHero()) hero->setReduceHurtRate(reduction, on, armour);
    }
    void setGuardActive(bool active) override {
        if (RoleControl* const hero = liveHero()) hero->setGuardActive(active);
    }
    void setSkillCardsEnabled(bool enabled) override {
        if (MenuControl* const hud = SceneManager::instance()->getMenuCtrl()) hud->setSkillsEnabled(enabled);
    }
};

}  // namespace

SkillHeroPort& liveSkillHeroPort() {
    // One shared object is built on the first call. It caches no hero or HUD pointer, so it stays
    // usable when the battle changes.
    static LiveSkillHeroPort port;
    return port;
}
