// A battle of the hero's skills without the rest of the battle: the player model on the data set
// (known properties, skill levels and the empowered flag), a running scene with a role layer, a
// stand-in hero node behind a recording hero port, the battle's object list, and monsters whose
// hits are recorded (each hit deals a scripted amount). Frames are stepped by hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../Logic/LogicFixture.h"
#include "Config/ConfigDataCenter.h"
#include "Engine/Director.h"
#include "Engine/Log.h"
#include "Engine/Scene.h"
#include "GUI/Play/Monster/MonsterBase.h"
#include "GUI/Play/Monster/MonsterTypes.h"
#include "GUI/Play/ObjectList.h"
#include "GUI/Play/Skill/SkillBase.h"
#include "GUI/Play/Skill/SkillFactory.h"
#include "GUI/Play/Skill/SkillHeroPort.h"
#include "Logic/Battle.h"
#include "Logic/Player.h"
#include "Spine/mySpine.h"

// A monster that records the hits and slows it takes; each hit deals `dealtPerHit`.
class RecordingMonster : public MonsterBase {
public:
    struct Hit {
        play::DamageFloats vector;
        int attackerState;
    };

    static RecordingMonster* make(float x, float y, float w, float h, int type = kMonsterNormal) {
        auto* const monster = new RecordingMonster();
        monster->BaseControl::init();
        monster->autorelease();
        monster->setPosition(x, y);
        monster->bodySize_ = engine::Size(w, h);
        monster->type_ = type;
        return monster;
    }

    float onHitComplete(const play::DamageFloats& vector, int attackerRoleState, bool /*critical*/) override {
        hits.push_back({vector, attackerRoleState});
        return dealtPerHit;
    }
    void setMonsterMoveSpeed(float factor, float duration) override { slows.push_back({factor, duration}); }
    void setMonsterAttackSpeed_Hero(float value, float duration) override { attackSpeeds.push_back({value, duration}); }

    void markDead() { dead_ = true; }

    std::vector<Hit> hits;
    std::vector<std::pair<float, float>> slows;
    std::vector<std::pair<float, float>> attackSpeeds;
    float dealtPerHit = 0.0f;

private:
    RecordingMonster() : MonsterBase(nullptr) {}
};

// The hero as the skills see it: a plain node in the role layer, and a record of what was done to it.
class RecordingHeroPort : public SkillHeroPort {
public:
    struct Reduction {
        play::DamageFloats vector;
        bool on;
        bool armour;
    };

    bool exists() const override { return node != nullptr; }
    engine::Vec2 position() const override { return node->getPosition(); }
    void moveBy(float step) override {
        node->setPositionX(node->getPositionX() + step);
        moves.push_back(step);
    }
    void heal(float amount, int word) override { heals.push_back({amount, word}); }
    void setReduceHurtRate(const play::DamageFloats& reduction, bool on, bool armour) override {
        reductions.push_back({reduction, on, armour});
    }
    void setGuardActive(bool active) override { guardActive = active; }
    void setSkillCardsEnabled(bool enabled) override {
        cardsOn = enabled;
        cardsEnabled += enabled ? 1 : 0;
    }

    engine::Node* node = nullptr;
    std::vector<float> moves;
    std::vector<std::pair<float, int>> heals;
    std::vector<Reduction> reductions;
    bool guardActive = false;
    bool cardsOn = true;
    int cardsEnabled = 0;  // times the cards were given back
};

class SkillFixture : public LogicFixture {
protected:
    static constexpr float kHeroX = 200.0f;
    static constexpr float kHeroY = 450.0f;
    // Hero properties the cases use: max HP, attack, and ice, fire, thunder and poison attack.
    static constexpr float kMaxHp = 5000.0f;
    static constexpr float kAttack = 1000.0f;
    static constexpr float kIce = 60.0f;
    static constexpr float kFire = 70.0f;
    static constexpr float kThunder = 80.0f;
    static constexpr float kPoison = 90.0f;

    void SetUp() override {
        LogicFixture::SetUp();
        Player& hero = player();
        hero.totalProperty.assign(36, 0.0f);
        hero.totalProperty[0] = kMaxHp;
        hero.totalProperty[1] = kAttack;
        hero.totalProperty[6] = kIce;
        hero.totalProperty[7] = kFire;
        hero.totalProperty[8] = kThunder;
        hero.totalProperty[9] = kPoison;
        hero.skillLevels.assign(11, 1);
        hero.getBattle()->skillEmpowered = false;

        engine::Scene* const scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        roleLayer = engine::Node::create();
        scene->addChild(roleLayer);
        heroNode = engine::Node::create();
        heroNode->setPosition(kHeroX, kHeroY);
        roleLayer->addChild(heroNode);
        port.node = heroNode;
        SkillBase::useHeroPort(&port);
        list = ObjectMgr::instance()->createObjectList();
        previousSink_ = engine::setLogSink([this](engine::LogLevel, const std::string&, const std::string& line) {
            logLines.push_back(line);
        });
    }

    void TearDown() override {
        kept.clear();
        engine::setLogSink(previousSink_);
        SkillBase::useHeroPort(nullptr);
        ObjectMgr::destroyInstance();
        LogicFixture::TearDown();
    }

    // The skill of the id (kept alive for the test, so it can be asked about after it left),
    // placed as the hero places it: dash and buffs on the hero at (0, 0),
    // the guard 100 px ahead in the role layer, the others in the role layer at the hero.
    SkillBase* place(EGameSkillID id) {
        SkillBase* const skill = SkillFactory::instance()->Create(id);
        if (skill == nullptr) return nullptr;
        if (id == kSkillHuben || id == kSkillBinghunti || id == kSkillXieshenti) {
            heroNode->addChild(skill, 100);
        } else if (id == kSkillGuinu) {
            skill->setPosition(heroNode->getPositionX() + 100.0f, heroNode->getPositionY());
            roleLayer->addChild(skill);
        } else {
            skill->setPosition(heroNode->getPosition());
            roleLayer->addChild(skill, id == kSkillDuyan ? -1 : 100);
        }
        if (id != kSkillGuinu) list->addSkillWidget(skill);
        kept.emplace_back(skill);
        return skill;
    }

    RecordingMonster* addMonster(float x, float y, float w = 60.0f, float h = 100.0f, int type = kMonsterNormal) {
        RecordingMonster* const monster = RecordingMonster::make(x, y, w, h, type);
        roleLayer->addChild(monster);
        list->addMonsterWidget(monster);
        return monster;
    }

    static void step(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(dt);
    }
    static void stepSeconds(float seconds, float dt = 1.0f / 60.0f) {
        step(static_cast<int>(seconds / dt + 0.5f), dt);
    }

    // The row of a skill in the cached table, for the cases that break it on purpose.
    static rapidjson::Value& skillRow(int id) {
        const rapidjson::Value* const row = ConfigDataCenter::rowAt(ConfigDataCenter::instance()->skillItems(), id);
        return const_cast<rapidjson::Value&>(*row);
    }

    bool logged(const std::string& text) const {
        for (const std::string& line : logLines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    engine::Node* roleLayer = nullptr;
    engine::Node* heroNode = nullptr;
    RecordingHeroPort port;
    ObjectList* list = nullptr;
    std::vector<std::string> logLines;
    std::vector<engine::RefPtr<SkillBase>> kept;

private:
    engine::LogSink previousSink_;
};
