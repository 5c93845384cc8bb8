/*
 * Answers a monster's questions about the hero and passes its hits on, looking the target up
 * afresh through two singletons. Position, hit points, properties and hits go to the battle's
 * role, while body size and set bonuses come from the player. Without a target a read gives false,
 * zero or an empty vector and an effect does nothing, so a monster can call the port at any moment
 * of the battle.
 */
#include "GUI/Play/Monster/MonsterHeroPort.h"

#include "GUI/Play/RoleControl.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"
#include "SceneManager.h"

namespace {

// The battle's hero as the scene manager hands it out, and the player for what the hero reads
// from it (set bonuses, body size). Every call finds the hero again, so a hero that left the
// battle is never reached.
class LiveHeroPort final : public MonsterHeroPort {
public:
    bool exists() const override { return role() != nullptr; }
    bool isAlive() const override {
        const RoleControl* const hero = role();
        // A missing hero gives the same answer as a dead one; `exists` tells the two apart.
        return hero != nullptr && !hero->isDead();
    }
    engine::Vec2 position() const override {
        const RoleControl* const hero = role();
        return hero != nullptr ? hero->getPosition() : engine::Vec2();
    }
    engine::Size bodySize() const override {
        const Player* const p = player();
        return p != nullptr ? p->heroBodySize : engine::Size();
    }
    // With no hero the vector is empty, not a row of zeros, so its size must be checked before
    // indexing. The result is a reference and should be read at once, not kept.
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

private:
    static RoleControl* role() {
        SceneManager* const scenes = SceneManager::instance();
        return scenes != nullptr ? scenes->getGameRole() : nullptr;
    }
    static const Player* player() {
        EntityMgr* const entities = EntityMgr::instance();
        return entities != nullptr ? entities->getPlayer() : nullptr;
    }

    // A member and not a local, because both vector getters return a reference to it that must
    // outlive the call.
    std::vector<float> empty_;
};

}  // namespace

MonsterHeroPort& liveHeroPort() {
    // Built on the first call and shared by all later ones. It stores no hero, so it stays usable
    // from one battle to the next.
    static LiveHeroPort port;
    return port;
}
