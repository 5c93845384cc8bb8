// What a monster sees of, and does to, the hero it fights. The monsters reach the hero only
// through this port: the live one (`liveHeroPort`) reads the battle's hero and the player, and a
// test may install its own (`MonsterBase::useHeroPort`) to drive a monster's AI and hits without a
// whole battle. The skills have their own view of the same hero (`SkillHeroPort`): a monster only
// reads and hits its target, a skill moves, heals and shields its owner; one live object
// (GUI/Play/LiveHeroPort.cpp) serves both.
#pragma once

#include <vector>

#include "Engine/Types.h"
#include "GUI/Play/Rules/DamageModel.h"

class MonsterHeroPort {
public:
    virtual ~MonsterHeroPort() = default;

    // A hero is on the battlefield.
    virtual bool exists() const = 0;
    virtual bool isAlive() const = 0;
    // Position in the role layer, the parent the monsters share with the hero.
    virtual engine::Vec2 position() const = 0;
    // The hero's body size, centred on its position, for the monsters' hit tests.
    virtual engine::Size bodySize() const = 0;
    // The hero's total property vector (36 values) and the set-bonus vector (22 values).
    virtual const std::vector<float>& properties() const = 0;
    virtual const std::vector<float>& setBonus() const = 0;
    virtual float hp() const = 0;

    // The hero takes a hit; returns the damage it took.
    virtual float hurt(int attackerSkinId, const play::DamageInts& vector, int attackerState, bool critical,
                       int monsterType) = 0;
    virtual void reduceAttack(float value, float duration) = 0;
    virtual void reduceDefence(int type, float value, float duration) = 0;
    virtual void stun(float duration) = 0;
    virtual void knockBack() = 0;
};

// The port to the battle's hero (`SceneManager::getGameRole`) and the player.
MonsterHeroPort& liveHeroPort();
