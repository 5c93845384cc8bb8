// The one live port to the battle's hero, for both views of it: the monsters' (a target to read
// and hit, `MonsterHeroPort`) and the skills' (an owner to move, heal and shield, with its HUD's
// cards, `SkillHeroPort`). Every call finds the hero (`SceneManager::getGameRole`), the HUD and the
// player again and skips whatever is absent, so a hero that left the battle is never reached.
#include "GUI/Play/MenuControl.h"
#include "GUI/Play/Monster/MonsterHeroPort.h"
#include "GUI/Play/RoleControl.h"
#include "GUI/Play/Skill/SkillHeroPort.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"
#include "SceneManager.h"

namespace {

class LiveHeroPort final : public MonsterHeroPort, public SkillHeroPort {
public:
    // --- both views ---
    bool exists() const override { return role() != nullptr; }
    engine::Vec2 position() const override {
        const RoleControl* const hero = role();
        return hero != nullptr ? hero->getPosition() : engine::Vec2();
    }

    // --- the monsters' view ---
    bool isAlive() const override {
        const RoleControl* const hero = role();
        return hero != nullptr && !hero->isDead();
    }
    engine::Size bodySize() const override {
        const Player* const p = player();
        return p != nullptr ? p->heroBodySize : engine::Size();
    }
    const std::vector<float>& properties() const override {
        const RoleControl* const hero = role();
        return hero != nullptr ? hero->getPropertyVector() : empty_;
    }
    const std::vector<float>& setBonus() const override {
        const Player* const p = player();
        return p != nullptr ? p->setBonusProperty : empty_;
    }
    float hp() const override {
        const RoleControl* const hero = role();
        return hero != nullptr ? static_cast<float>(hero->getHP()) : 0.0f;
    }
    float hurt(int attackerSkinId, const play::DamageInts& vector, int attackerState, bool critical,
               int monsterType) override {
        RoleControl* const hero = role();
        return hero != nullptr ? hero->hurtLogic(attackerSkinId, vector, attackerState, critical, monsterType) : 0.0f;
    }
    void reduceAttack(float value, float duration) override {
        if (RoleControl* const hero = role()) hero->reduceHeroAttack_physical(value, duration);
    }
    void reduceDefence(int type, float value, float duration) override {
        if (RoleControl* const hero = role()) hero->reduceHeroDefense(type, value, duration);
    }
    void stun(float duration) override {
        if (RoleControl* const hero = role()) hero->setHeroXuanyun(duration);
    }
    void knockBack() override {
        if (RoleControl* const hero = role()) hero->setHeroJitui();
    }

    // --- the skills' view ---
    void moveBy(float step) override {
        if (RoleControl* const hero = role()) hero->setRolePosition(step);
    }
    void heal(float amount, int word) override {
        if (RoleControl* const hero = role()) hero->addBloodCallFunc(amount, word);
    }
    void setReduceHurtRate(const play::DamageFloats& reduction, bool on, bool armour) override {
        if (RoleControl* const hero = role()) hero->setReduceHurtRate(reduction, on, armour);
    }
    void setGuardActive(bool active) override {
        if (RoleControl* const hero = role()) hero->setGuardActive(active);
    }
    void setSkillCardsEnabled(bool enabled) override {
        SceneManager* const scenes = SceneManager::instance();
        MenuControl* const hud = scenes != nullptr ? scenes->getMenuCtrl() : nullptr;
        if (hud != nullptr) hud->setSkillsEnabled(enabled);
    }

private:
    static RoleControl* role() {
        SceneManager* const scenes = SceneManager::instance();
        return scenes != nullptr ? scenes->getGameRole() : nullptr;
    }
    static const Player* player() { return EntityMgr::currentPlayer(); }

    std::vector<float> empty_;
};

LiveHeroPort& theLivePort() {
    static LiveHeroPort port;
    return port;
}

}  // namespace

MonsterHeroPort& liveHeroPort() { return theLivePort(); }

SkillHeroPort& liveSkillHeroPort() { return theLivePort(); }
