// The hero on the sample data in a running scene: the hurt order as a table over scripted draws
// (the dash, the shield below and above the hit, the dodge, defences and their floors, heal on
// hit with its chance and share at their ends, death at exactly 0, the emergency shield once),
// the state table with its animations and hit-lock, running, contact and the attack timer, the
// basic hit on the attack events, stuns, knock-backs and debuffs on their timers, healing and
// food ticks, death and the revives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Logic/ServiceFixture.h"
#include "Engine/Director.h"
#include "Engine/Label.h"
#include "Engine/Scene.h"
#include "Engine/System.h"
#include "GUI/Notifications.h"
#include "GUI/Play/Monster/MonsterBase.h"
#include "GUI/Play/Monster/MonsterGeneral.h"
#include "GUI/Play/Monster/MonsterHeroPort.h"
#include "Config/ConfigDataCenter.h"
#include "Logic/EntityMgr.h"
#include "Engine/UILayout.h"
#include "GUI/Play/MapControl.h"
#include "GUI/Play/ObjectList.h"
#include "GUI/Play/RoleControl.h"
#include "GUI/Play/Skill/SkillGuinu.h"
#include "GUI/Play/Rules/DamageInputs.h"
#include "Logic/Achieve.h"
#include "Logic/Battle.h"
#include "Logic/BattleResultInfo.h"
#include "Logic/HeroProperties.h"
#include "Spine/mySpine.h"

using play::DamageInts;

namespace {

// The fixed step handed to the main loop. The waits below are whole numbers of these frames, so a
// time bound in a test is exact to about one frame and does not depend on the machine's clock.
constexpr float kFrame = 1.0f / 60;
// A round maximum keeps the percentages readable: 10 % is 100 HP, a 20 % shield is 200 and a 30 %
// revive is 300.
constexpr float kMaxHp = 1000.0f;
// Seconds between two strikes while the hero stays in contact. SetUp writes it to the
// attack-interval property, and the contact test measures the idle time against it.
constexpr float kAttackInterval = 0.8f;

// A monster that only stands where it is put and records the hits it takes.
class TargetMonster : public MonsterBase {
public:
    // The monster comes back autoreleased, so the caller has to add it to a node before the
    // frame's pool is drained. `dealt` is the damage it will report for each hit, whatever the
    // hero struck with.
    static TargetMonster* make(float x, float y, float dealt) {
        auto* monster = new TargetMonster();
        monster->init();
        monster->autorelease();
        monster->setPosition(x, y);
        monster->bodySize_ = engine::Size(60, 100);
        monster->dealt_ = dealt;
        return monster;
    }
    // Goes straight to BaseControl's init. The row behind this monster is an empty object, so
    // there are no fields for a fuller setup to read.
    bool init() override { return BaseControl::init(); }
    // Keeps the physical slot, the attacker's state and the critical flag, then returns the fixed
    // amount instead of taking HP. The hero's life steal works from that return value, so a test
    // picks the damage "dealt" independently of the attack.
    float onHitComplete(const play::DamageFloats& vector, int attackerState, bool critical) override {
        hits.push_back({vector[0], attackerState, critical});
        return dealt_;
    }
    // Sets the flag and nothing else: the monster stays in the layer and in the object list. That
    // lets a test show that a dead body within reach is passed over, which removing it would not
    // prove.
    void kill() { dead_ = true; }

    struct Hit {
        float physical;
        int state;
        bool critical;
    };
    // One entry per strike, in order. The size tells how often the hero struck, which the contact
    // test uses to show that an attack animation lands a single hit.
    std::vector<Hit> hits;

private:
    // The base class gets the address of the row, so the row has to outlive every monster. The
    // function-local static in row() guarantees that.
    TargetMonster() : MonsterBase(&row()) {}
    static const rapidjson::Value& row() {
        static const rapidjson::Value empty(rapidjson::kObjectType);
        return empty;
    }
    float dealt_ = 0.0f;
};

}  // namespace

class RoleControlTest : public ServiceFixture {
protected:
    // The player's values come first, because the hero is built over them. The scene then runs for
    // one frame before the hero is created and added, so the hero enters a scene that is already
    // running. With every property at 0 there is no dodge, defence or life steal, and a test
    // switches on just what it examines.
    void SetUp() override {
        ServiceFixture::SetUp();
        Player& p = player();
        p.totalProperty.assign(logic::kHeroPropertyCount, 0.0f);
        p.totalProperty[logic::kPropMaxBlood] = kMaxHp;
        p.totalProperty[logic::kPropAttack] = 100;
        p.totalProperty[logic::kPropAttackInterval] = kAttackInterval;
        // A percentage of the animation's normal speed: 100 gives a time scale of 1.0, 150 gives
        // 1.5.
        p.totalProperty[logic::kPropAttackSpeed] = 100;
        p.setBonusProperty.assign(logic::kSetBonusCount, 0.0f);
        p.curBlood = kMaxHp;
        p.getBattle()->saveCurrGameChapter(1);  // not the tutorial level
        // Contact, strikes and skill effects look for their objects in this list, so it has to
        // exist before the hero starts to act. One test clears it again to show what a skill does
        // without it.
        list = ObjectMgr::instance()->createObjectList();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        layer = engine::Node::create();
        scene->addChild(layer);
        frames(1);
        // Without a map the hero still runs and moves in its layer, but nothing scrolls. The
        // scrolling test builds a second hero over a real map.
        hero = RoleControl::createPlayerWithMap(nullptr);
        ASSERT_NE(hero, nullptr);
        layer->addChild(hero, 1);
    }

    // The object list goes before its manager, and the base fixture is torn down last because it
    // was set up first.
    void TearDown() override {
        ObjectMgr::instance()->clearObjectList();
        ObjectMgr::destroyInstance();
        ServiceFixture::TearDown();
    }

    // Runs whole main-loop passes, so updates, actions, animation events and the release of
    // removed nodes happen in their normal order.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(kFrame);
    }
    // Rounds to the nearest frame, because the float division can land a hair under the whole
    // number: 0.45 s is 27 frames and 1.05 s is 63.
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Past the entrance delay and jump: the hero runs with its per-frame update.
    void enterBattle() {
        // Has to run before any test of movement, contact or timers, as the hero's per-frame
        // update starts after the entrance. The assertion catches an entrance that has grown
        // longer than the 0.6 s allowed for the jump.
        seconds(RoleControl::kEntranceDelay + 0.6f);
        ASSERT_EQ(hero->getRoleState(), kRoleRun);
    }
    // `dx` counts from where the hero stands now, so call this after enterBattle(), not before.
    // The monster goes into the layer, which keeps it alive, and into the object list, through
    // which the hero finds it.
    TargetMonster* monsterAt(float dx, float dealt = 0.0f) {
        TargetMonster* const monster =
            TargetMonster::make(hero->getPositionX() + dx, hero->getPositionY() + 50, dealt);
        layer->addChild(monster);
        list->addMonsterWidget(monster);
        return monster;
    }
    // The state's number is also its track, so a caller can pass a state such as kRoleAttack. A
    // track with nothing on it gives an empty string, which the state table uses to show that no
    // other animation plays.
    std::string animationOn(int track) const {
        const engine::skel::TrackEntry* const entry = hero->getSkeleton()->getCurrent(track);
        return entry != nullptr ? entry->getAnimationName() : "";
    }
    // The first of the five slots is physical damage and the last is poison. With the others at 0
    // a test sees the physical rules alone.
    DamageInts physical(int value) const { return DamageInts{value, 0, 0, 0, 0}; }
    // A new hero over the player's values, at `hp`.
    void rebuildHero(float hp) {
        // Written before the hero is made, since the new hero takes its HP from here. A new hero
        // also starts without the old one's death, buffs, timers and used-up emergency shield,
        // which is why table tests call this for every case. Pointers to the former hero are stale
        // afterwards.
        player().curBlood = hp;
        hero->removeFromParent();
        engine::Director::getInstance()->mainLoop(0.0f);  // the old hero goes with the frame
        hero = RoleControl::createPlayerWithMap(nullptr);
        ASSERT_NE(hero, nullptr);
        layer->addChild(hero, 1);
    }

    ObjectList* list = nullptr;
    engine::Scene* scene = nullptr;
    engine::Node* layer = nullptr;
    // A plain pointer: the node tree owns the hero. rebuildHero() replaces it, so code that must
    // follow the current hero holds a reference to this field, as HeroAsSeen does.
    RoleControl* hero = nullptr;
};

// --- the hurt order ------------------------------------------------------------------------------

TEST_F(RoleControlTest, HurtOrderOnScriptedDraws) {
    struct Case {
        const char* name;
        bool dash;           // the hero dashes (hit-lock 4)
        int formation;       // the ultimate of this formation runs its effect (-1: none)
        float dodge;         // property 3
        float defence;       // property 2 (physical) and 13 (poison)
        float reductionPct;  // properties 26 and 30
        float hp;
        DamageInts hit;
        // Used in the order the hit asks for them: first the dodge, then the heal on hit. The
        // dodge draw is taken even at a chance of 0 %, so the heal cases need a leading 0.9 to
        // fill it.
        std::vector<float> draws;
        // What hurtLogic returns. It is not the HP lost: a hit of 100 on a hero with 50 HP returns
        // 100 although the HP stops at 0.
        float taken;
        int hpAfter;
        bool dead;
    };
    // Physical damage has a floor of a tenth of the incoming hit: 100 against a defence of 500
    // still takes 10. Poison has none: 40 against 30 takes 10, against 50 nothing. In the heal
    // case a share of 200 % is held to the hit of 100, so the hero takes 0 and goes from 500 to
    // 600.
    const Case cases[] = {
        {"the dash takes nothing", true, -1, 0, 0, 0, 500, {100, 0, 0, 0, 0}, {}, 0, 500, false},
        {"dodge on a draw below the chance", false, -1, 30, 0, 0, 500, {100, 0, 0, 0, 0}, {0.29f}, 0, 500, false},
        {"no dodge on a draw at the chance", false, -1, 30, 0, 0, 500, {100, 0, 0, 0, 0}, {0.3f}, 100, 400, false},
        {"a dodge of 100 % on a draw of 1", false, -1, 100, 0, 0, 500, {100, 0, 0, 0, 0}, {1.0f}, 0, 500, false},
        {"a dodge of 0 % on a draw of 0", false, -1, 0, 0, 0, 500, {100, 0, 0, 0, 0}, {0.0f}, 100, 400, false},
        {"defence comes off", false, -1, 0, 30, 0, 500, {100, 0, 0, 0, 0}, {0.9f}, 70, 430, false},
        {"physical never below 10 %", false, -1, 0, 500, 0, 500, {100, 0, 0, 0, 0}, {0.9f}, 10, 490, false},
        {"reduction of 100 % still lets 10 % physical through", false, -1, 0, 0, 100, 500, {100, 0, 0, 0, 0}, {0.9f},
         10, 490, false},
        {"poison above its defence", false, -1, 0, 30, 0, 500, {0, 0, 0, 0, 40}, {0.9f}, 10, 490, false},
        {"poison below its defence is 0", false, -1, 0, 50, 0, 500, {0, 0, 0, 0, 40}, {0.9f}, 0, 500, false},
        {"poison with reduction of 100 % is 0", false, -1, 0, 0, 100, 500, {0, 0, 0, 0, 40}, {0.9f}, 0, 500, false},
        // Formation 1 heals on 1 % of the hits a share of 200 %: held to the whole hit.
        {"heal on hit fires on a draw within its chance", false, 1, 0, 0, 0, 500, {100, 0, 0, 0, 0}, {0.9f, 0.01f}, 0,
         600, false},
        {"heal on hit misses above its chance", false, 1, 0, 0, 0, 500, {100, 0, 0, 0, 0}, {0.9f, 0.02f}, 100, 400,
         false},
        // Formation 0 has a chance of 0 %: it never heals, not even on a draw of exactly 0.
        {"a chance of 0 % never heals", false, 0, 0, 0, 0, 500, {100, 0, 0, 0, 0}, {0.9f, 0.0f}, 100, 400, false},
        {"death at exactly 0", false, -1, 0, 0, 0, 100, {100, 0, 0, 0, 0}, {0.9f}, 100, 0, true},
        {"one HP left lives", false, -1, 0, 0, 0, 101, {100, 0, 0, 0, 0}, {0.9f}, 100, 1, false},
        {"an overkill stops at 0", false, -1, 0, 0, 0, 50, {100, 0, 0, 0, 0}, {0.9f}, 100, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player& p = player();
        p.totalProperty[logic::kPropDodge] = c.dodge;
        p.totalProperty[logic::kPropDefence] = c.defence;
        // The same figure serves both defences, so one column covers the physical and the poison
        // cases. The hit of each case fills a single slot, which keeps the two apart.
        p.totalProperty[13] = c.defence;
        p.totalProperty[26] = c.reductionPct;
        p.totalProperty[30] = c.reductionPct;
        // Comes after the properties, so that the hero is built over them, and replaces the hero
        // that an earlier case may have left dead.
        rebuildHero(c.hp);
        if (c.dash) {
            hero->skillLogic(1);
            ASSERT_EQ(hero->getHitLock(), kHitLockDash);
        }
        if (c.formation >= 0) {
            hero->aoyiLogic(c.formation);
            seconds(0.45f);  // the ultimate's "effect" starts its effect
            // The pair is filled while the ultimate's effect runs and is empty otherwise. Without
            // this check a hit landing before the effect event would pass as "no heal" for the
            // wrong reason.
            ASSERT_EQ(hero->getUltimateEffectPair().size(), 2u);
        }
        // Queued right before the hit, after the frames above have run, so that nothing in those
        // frames can use up a draw meant for the hit.
        for (const float r : c.draws) engine::sys::queueRandom01({r});
        // The arguments are the skin, the damage slots, the attacker's state, the critical flag
        // and the attacker's type.
        EXPECT_FLOAT_EQ(hero->hurtLogic(1, c.hit, 2, false, 0), c.taken);
        EXPECT_EQ(hero->getHP(), c.hpAfter);
        // The player's blood has to follow the hero's HP after every hit, because the next hero is
        // built from the player's value.
        EXPECT_FLOAT_EQ(p.curBlood, static_cast<float>(c.hpAfter));
        EXPECT_EQ(hero->isDead(), c.dead);
        EXPECT_EQ(hero->getRoleState() == kRoleDie, c.dead);
        // A second hit meets a dead hero with nothing.
        if (c.dead) {
            // No draw is queued here: a dead hero turns the hit away before any roll.
            EXPECT_FLOAT_EQ(hero->hurtLogic(1, c.hit, 2, false, 0), 0.0f);
        }
    }
}

// The shield comes after the hit that brings the hero below 10 %, so that hit still costs its full
// 50 HP. From then on a hit is swallowed whole as long as any shield is left: 80 against the last
// 50 takes no HP and leaves the shield at 0.
TEST_F(RoleControlTest, EmergencyShieldIsGivenOnceAndSwallowsWholeHits) {
    player().setBonusProperty[play::kSetBonusEmergencyShield] = 20;  // 20 % of 1000
    rebuildHero(300);
    struct Step {
        int hit;
        float draw;
        float taken;
        int hp;
        float shield;
    };
    // One hero goes through all the steps, so each row starts from the HP and shield of the row
    // above. The order matters.
    const Step steps[] = {
        {200, 0.9f, 200, 100, 0},      // exactly 10 % left: not below it, no shield yet
        {50, 0.9f, 50, 50, 200},       // below 10 %: the shield of 200
        {150, 0.9f, 0, 50, 50},        // a hit below the shield comes off it
        {80, 0.9f, 0, 50, 0},          // a hit above the shield is still swallowed whole
        {10, 0.9f, 10, 40, 0},         // no second shield in this battle
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.hit);
        engine::sys::queueRandom01({step.draw});
        EXPECT_FLOAT_EQ(hero->hurtLogic(1, physical(step.hit), 2, false, 0), step.taken);
        EXPECT_EQ(hero->getHP(), step.hp);
        EXPECT_FLOAT_EQ(hero->getShield(), step.shield);
    }
    // The flag outlives the shield. It is what leaves the last hit unshielded although 50 HP is
    // still below 10 %.
    EXPECT_TRUE(hero->isEmergencyShieldUsed());
}

TEST_F(RoleControlTest, HitsTakenGoToTheBattleRecordAndDeathCounts) {
    // 150 HP survives the first hit of 50 + 20 with 80 left, so the record is read from a living
    // hero, and the second hit of 100 kills.
    rebuildHero(150);
    BattleResultInfo& record = *player().getBattleResultInfo();
    engine::sys::queueRandom01({0.9f, 0.9f});
    // The last argument, 2, marks the attacker as an elite. The hit is then counted twice: slot by
    // slot in the damage taken, and again in the share that came from elites.
    hero->hurtLogic(1, DamageInts{50, 0, 20, 0, 0}, 2, false, 2);
    EXPECT_FLOAT_EQ(record.damageTaken[0], 50);
    EXPECT_FLOAT_EQ(record.damageTaken[2], 20);
    EXPECT_FLOAT_EQ(record.damageTakenFromElites[0], 50);
    // Read just before the fatal hit, so the check holds whatever the count was when the test
    // began.
    const int deaths = player().getAchieve()->getChengjiuCount(0);
    hero->hurtLogic(1, physical(100), 2, false, 0);
    EXPECT_TRUE(hero->isDead());
    EXPECT_EQ(player().getAchieve()->getChengjiuCount(0), deaths + 1);
}

// --- the state table -----------------------------------------------------------------------------

TEST_F(RoleControlTest, StateTableAnimationsAndHitLock) {
    struct Case {
        int state;
        int skill;        // current skill for the skill states
        int lockBefore;   // 5: super armour from a buff
        // Equal to the state's number: a skill state is kRoleSkillFirst plus the skill's id, so
        // skill 7 plays on track 8 + 7 = 15.
        int track;
        const char* animation;
        int lockAfter;
    };
    // Idle and running clear the locks of a hit or a stun but leave a buff's super armour in
    // place. Being hit, knocked back or stunned sets a lock of its own, even over super armour.
    // Keeping control effects away from an armoured hero is therefore the work of setHeroXuanyun
    // and setHeroJitui, not of setRoleState.
    const Case cases[] = {
        {kRoleIdle, -1, kHitLockHit, 0, "idle", kHitLockFree},
        {kRoleIdle, -1, kHitLockSuperArmour, 0, "idle", kHitLockSuperArmour},
        {kRoleRun, -1, kHitLockSuperArmour, 1, "run", kHitLockSuperArmour},
        {kRoleRun, -1, kHitLockControlled, 1, "run", kHitLockFree},
        {kRoleHit, -1, kHitLockSuperArmour, 3, "gethit", kHitLockHit},
        {kRoleKnockBack, -1, kHitLockFree, 4, "jitui1", kHitLockControlled},
        {kRoleKnockedDown, -1, kHitLockFree, 5, "daodi", kHitLockControlled},
        {kRoleStunned, -1, kHitLockFree, 7, "xuanyun", kHitLockControlled},
        {kRoleSkillFirst, 0, kHitLockFree, 8, "skill0", kHitLockSkill},
        {kRoleSkillDash, 1, kHitLockFree, 9, "skill1", kHitLockDash},
        {kRoleSkillFirst + 4, 4, kHitLockFree, 12, "skill4", kHitLockSkill},
        {kRoleSkillArmour, 7, kHitLockFree, 15, "skill7", kHitLockSuperArmour},
        {kRoleSkillLast, 10, kHitLockFree, 18, "skill10", kHitLockSkill},
        {kRoleUltimate, -1, kHitLockFree, 19, "aoyi", kHitLockSuperArmour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The second argument switches the buff's super armour on or off. This has to come before
        // the two lines below, because entering the hit or the stunned state overwrites the lock.
        hero->setReduceHurtRate({}, c.lockBefore == kHitLockSuperArmour, true);
        if (c.lockBefore == kHitLockHit) hero->setRoleState(kRoleHit);
        if (c.lockBefore == kHitLockControlled) hero->setRoleState(kRoleStunned);
        if (c.skill >= 0) {
            // Skill states go through skillLogic, which also sets the current skill that the
            // state's animation depends on.
            hero->skillLogic(c.skill);
        } else {
            hero->setRoleState(c.state);
        }
        EXPECT_EQ(hero->getRoleState(), c.state);
        EXPECT_EQ(animationOn(c.track), c.animation);
        EXPECT_EQ(hero->getHitLock(), c.lockAfter);
        // Every state restarts the skeleton: no other track plays.
        for (int track = 0; track <= 19; ++track) {
            if (track != c.track) {
                EXPECT_EQ(animationOn(track), "") << track;
            }
        }
    }
    // State 20 and -1 only record the state; the running animation stays.
    hero->setRoleState(kRoleRun);
    hero->setRoleState(kRoleUltimateRecord);
    EXPECT_EQ(hero->getRoleState(), kRoleUltimateRecord);
    EXPECT_EQ(animationOn(1), "run");
}

TEST_F(RoleControlTest, AttackAnimationIsDrawnFromThreeAndSpeedFollowsProperty16) {
    struct Case {
        float r;
        const char* animation;
    };
    // The animation number is int(r x 3 + 1): 0.33 gives 1.99 and so 1, 0.34 gives 2.02 and so 2,
    // 0.67 gives 3.01 and so 3.
    const Case cases[] = {{0.0f, "attack1"}, {0.33f, "attack1"}, {0.34f, "attack2"}, {0.67f, "attack3"},
                          {1.0f, "attack3"}};  // int(1 x 3 + 1) = 4 is held to 3
    for (const Case& c : cases) {
        // The hero has to leave the attack state first, since a call to attackLogic during an
        // attack draws nothing and restarts nothing.
        hero->setRoleState(kRoleRun);
        engine::sys::queueRandom01({c.r});
        hero->attackLogic();
        EXPECT_EQ(animationOn(kRoleAttack), c.animation) << c.r;
        EXPECT_FLOAT_EQ(hero->getSkeleton()->getTimeScale(), 1.0f) << c.r;
    }
    // Already attacking: no new draw, no restart.
    hero->attackLogic();
    EXPECT_EQ(animationOn(kRoleAttack), "attack3");
    player().totalProperty[logic::kPropAttackSpeed] = 150;
    player().totalProperty[logic::kPropMaxBlood] = 400;
    // The hero takes over changed properties when this is posted. Its HP is cut to the new
    // maximum, here from 1000 to 400, while the new speed shows from the next attack on.
    notify::post(NOTIFY_HEROPROPERTYREFRESH);
    EXPECT_EQ(hero->getHP(), 400);
    hero->setRoleState(kRoleRun);
    hero->attackLogic();
    EXPECT_FLOAT_EQ(hero->getSkeleton()->getTimeScale(), 1.5f);
}

TEST_F(RoleControlTest, DeadHeroTakesOnlyTheDeathState) {
    rebuildHero(10);
    engine::sys::queueRandom01({0.9f});
    hero->hurtLogic(1, physical(50), 2, false, 0);
    ASSERT_TRUE(hero->isDead());
    // One state of each kind: standing, running, attacking, controlled and a skill. If a single
    // one got through, a late timer or event could set a dead hero moving again.
    for (const int state : {kRoleIdle, kRoleRun, kRoleAttack, kRoleStunned, kRoleSkillFirst}) {
        hero->setRoleState(state);
        EXPECT_EQ(hero->getRoleState(), kRoleDie) << state;
    }
    // The skill, the stun and the heal have entry points of their own, so each must turn a dead
    // hero away itself and not rely on setRoleState alone. The heal matters most: HP above 0 on a
    // dead hero would contradict its state.
    hero->skillLogic(0);
    hero->setHeroXuanyun(2);
    hero->addBloodCallFunc(100, 0);
    EXPECT_EQ(hero->getRoleState(), kRoleDie);
    EXPECT_EQ(hero->getHP(), 0);
    // Tells whether a skill may start: false while a skill or the ultimate plays, true once the
    // hero runs again, and false for a dead hero.
    EXPECT_FALSE(hero->isPlaySkill());
}

// --- running, contact and the attack timer -------------------------------------------------------

TEST_F(RoleControlTest, RunsAndScrollsUntilItTouchesAMonster) {
    enterBattle();
    const float x = hero->getPositionX();
    // Six frames at 240 points a second are 24 points.
    frames(6);
    EXPECT_NEAR(hero->getPositionX() - x, 240 * 6 * kFrame, 0.01);  // "MoveSpeed" points per second
    EXPECT_FALSE(player().getBattle()->heroTouchesMonster);
    // A dead monster is no contact.
    monsterAt(40)->kill();
    // The monster stands 40 points ahead, well inside the distance at which a living one stops the
    // hero, so its death is the only thing that lets the hero run on.
    frames(1);
    EXPECT_EQ(hero->getRoleState(), kRoleRun);
    EXPECT_FALSE(hero->collLogic());
}

TEST_F(RoleControlTest, FirstContactStrikesAtOnceThenTheTimerPacesTheStrikes) {
    enterBattle();
    // 60 points away is already contact, so no approach has to be waited for. It reports 0 damage
    // dealt, which keeps life steal out of the test.
    TargetMonster* const monster = monsterAt(60, 0);
    ASSERT_TRUE(hero->collLogic());
    frames(1);
    EXPECT_EQ(hero->getRoleState(), kRoleAttack);  // the timer starts at 10 s
    EXPECT_TRUE(player().getBattle()->heroTouchesMonster);
    // While attacking the timer stays 0 and the hero does not move.
    const float x = hero->getPositionX();
    int attackFrames = 0;
    // The bound of 120 frames makes an attack that does not end fail in the checks below instead
    // of hanging the test.
    while (hero->getRoleState() == kRoleAttack && attackFrames < 120) {
        frames(1);
        ++attackFrames;
        // Asked again because the frame just run may have ended the attack, and from then on the
        // timer is free to count.
        if (hero->getRoleState() == kRoleAttack) {
            EXPECT_FLOAT_EQ(hero->getAttackTimer(), 0.0f);
        }
    }
    EXPECT_FLOAT_EQ(hero->getPositionX(), x);
    ASSERT_EQ(monster->hits.size(), 1u);  // the attack event struck once
    // Still in contact: idle until the timer reaches property 15, then run and strike again.
    EXPECT_EQ(hero->getRoleState(), kRoleIdle);
    int idleFrames = 0;
    while (hero->getRoleState() == kRoleIdle && idleFrames < 120) {
        frames(1);
        ++idleFrames;
    }
    // 0.8 s is 48 frames. Two frames of tolerance cover the frame in which the state changes and
    // the rounding of the summed steps.
    EXPECT_NEAR(idleFrames * kFrame, kAttackInterval, 2 * kFrame);
    // The end of the wait puts the hero into running, and the contact check of the next frame
    // turns that into the strike.
    frames(1);
    EXPECT_EQ(hero->getRoleState(), kRoleAttack);
    // The monster goes: the strike ends in running.
    list->removeAllMonsters();
    seconds(0.7f);
    EXPECT_EQ(hero->getRoleState(), kRoleRun);
    EXPECT_FALSE(player().getBattle()->heroTouchesMonster);
}

TEST_F(RoleControlTest, BasicHitStrikesEveryTouchedMonsterAndStealsLife) {
    Player& p = player();
    p.totalProperty[logic::kPropCritRate] = 100;
    // A critical hit multiplies by this percentage, so 200 doubles the damage. At a critical rate
    // of 100 no particular draw has to be queued for it.
    p.totalProperty[logic::kPropCritDamage] = 200;
    p.totalProperty[logic::kPropLifeSteal] = 10;
    rebuildHero(500);
    enterBattle();
    // The debuff belongs to this hero and runs on its timers, so it is set after rebuildHero().
    // Its 5 s easily outlast the strike that follows.
    hero->reduceHeroAttack_physical(-0.5f, 5);
    TargetMonster* const near = monsterAt(40, 100);
    TargetMonster* const alsoNear = monsterAt(70, 50);
    TargetMonster* const far = monsterAt(600, 100);
    engine::sys::queueRandom01({0.0f});  // the attack animation
    // Enters the attack state, which each hit then carries as the attacker's state. The next line
    // strikes directly, without waiting for the animation's event, so each touched monster has
    // exactly one hit to check.
    hero->attackLogic();
    hero->baseAttackLogic();
    ASSERT_EQ(near->hits.size(), 1u);
    ASSERT_EQ(alsoNear->hits.size(), 1u);
    EXPECT_TRUE(far->hits.empty());
    // 2 x 100 x ((-0.5 + 1) + 0): purely physical, critical, the basic-hit state.
    EXPECT_FLOAT_EQ(near->hits[0].physical, 100.0f);
    EXPECT_TRUE(near->hits[0].critical);
    EXPECT_EQ(near->hits[0].state, kRoleAttack);
    // Life is stolen from what each monster reports, not from the hero's attack: 10 % of 100 and
    // 10 % of 50.
    EXPECT_EQ(hero->getHP(), 500 + 10 + 5);  // 10 % of the 150 dealt
}

// --- effects on the hero -------------------------------------------------------------------------

TEST_F(RoleControlTest, StunsAndKnockBacksKeepAwayFromSkillsDashAndArmour) {
    struct Case {
        const char* name;
        int skill;  // the hero is in this skill's state (-1: running)
        bool armour;
        bool stunned;
        bool knocked;
    };
    // The lock decides in each row: a strike skill, the dash and both kinds of super armour all
    // turn away the stun and the knock-back.
    const Case cases[] = {
        {"running", -1, false, true, true},
        {"a strike skill", 0, false, false, false},
        {"the dash", 1, false, false, false},
        {"super armour of a buff", -1, true, false, false},
        {"the armour skill", 7, false, false, false},
    };
    enterBattle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero->setRoleState(kRoleRun);
        hero->setReduceHurtRate({}, c.armour, true);
        if (c.skill >= 0) hero->skillLogic(c.skill);
        // Read after the skill has started, so the check below shows that a refused stun leaves
        // that very skill state standing.
        const int before = hero->getRoleState();
        hero->setHeroXuanyun(1.0f);
        EXPECT_EQ(hero->getRoleState() == kRoleStunned, c.stunned);
        if (!c.stunned) {
            EXPECT_EQ(hero->getRoleState(), before);
        }
        // Ends the stun the first half may have set. The state is then put back, so the knock-back
        // meets the same situation as the stun did.
        hero->cleanHeroStatus();
        hero->setRoleState(c.skill >= 0 ? kRoleSkillFirst + c.skill : kRoleRun);
        hero->setHeroJitui();
        EXPECT_EQ(hero->getRoleState() == kRoleKnockBack, c.knocked);
        // Cuts off a knock-back that is still under way, so that its movement and its end in
        // running do not reach into the next case.
        hero->stopAllActions();
        hero->setReduceHurtRate({}, false, true);
    }
}

TEST_F(RoleControlTest, StunRunsItsDurationOnceAndEndsInRunning) {
    enterBattle();
    hero->setHeroXuanyun(0.0f);  // no duration: no stun that never ends
    EXPECT_EQ(hero->getRoleState(), kRoleRun);
    // Runs from here to 1.0 s. The checks fall at 0.95 s and 1.05 s, so the end is pinned to
    // within a few frames.
    hero->setHeroXuanyun(1.0f);
    ASSERT_EQ(hero->getRoleState(), kRoleStunned);
    EXPECT_EQ(hero->getHitLock(), kHitLockControlled);
    seconds(0.5f);
    // Had it replaced the first stun, the hero would still be stunned at 1.05 s; had it been added
    // or queued, also.
    hero->setHeroXuanyun(5.0f);  // a second stun while one runs is ignored
    seconds(0.45f);
    EXPECT_EQ(hero->getRoleState(), kRoleStunned);
    seconds(0.1f);
    EXPECT_EQ(hero->getRoleState(), kRoleRun);
    EXPECT_EQ(hero->getHitLock(), kHitLockFree);
}

TEST_F(RoleControlTest, KnockBackPlaysAllItsPartsMovesBackAndRuns) {
    enterBattle();
    const float x = hero->getPositionX();
    hero->setHeroJitui();
    ASSERT_EQ(hero->getRoleState(), kRoleKnockBack);
    EXPECT_EQ(animationOn(kRoleKnockBack), "jitui1");
    // The first part lasts 0.2 s and the middle parts run until 0.65 s, so at 0.45 s the middle
    // animation plays. The whole way back of 200 points is already covered by then.
    seconds(0.45f);
    EXPECT_EQ(hero->getRoleState(), kRoleKnockBack);  // the middle parts still play
    EXPECT_EQ(animationOn(kRoleKnockBack), "jitui2");
    EXPECT_NEAR(hero->getPositionX(), x - 200, 0.01);
    // Makes 1.0 s in all, just past the 0.95 s the parts add up to.
    seconds(0.55f);  // 0.2 + 3 x 0.15 + 0.3 s in all
    EXPECT_EQ(hero->getRoleState(), kRoleRun);
}

TEST_F(RoleControlTest, DebuffsRunTheirTimeAndASecondIsIgnored) {
    enterBattle();
    hero->reduceHeroAttack_physical(-0.3f, 0.0f);  // no duration: nothing that never ends
    EXPECT_FLOAT_EQ(hero->getAttackModifier()[0], 0.0f);
    // A running debuff shuts out the next one even if that is stronger or longer: -0.9 for 5 s
    // leaves both the value and the end of the first alone.
    hero->reduceHeroAttack_physical(-0.3f, 1.0f);
    hero->reduceHeroAttack_physical(-0.9f, 5.0f);
    EXPECT_FLOAT_EQ(hero->getAttackModifier()[0], -0.3f);
    hero->reduceHeroDefense(7, -0.5f, 1.0f);  // no such type
    EXPECT_EQ(hero->getDefenceModifier(), (play::DamageFloats{}));
    // The type is the index of the damage slot it weakens. One timer serves all five, so while
    // this runs a debuff on slot 0 is refused as well. The attack debuff has a timer of its own.
    hero->reduceHeroDefense(2, -0.5f, 2.0f);
    hero->reduceHeroDefense(0, -0.9f, 5.0f);  // a second one, of another type
    EXPECT_EQ(hero->getDefenceModifier(), (play::DamageFloats{0, 0, -0.5f, 0, 0}));
    // Past the attack debuff's 1 s but not the defence debuff's 2 s: each takes back its own
    // modifier and leaves the other.
    seconds(1.05f);
    EXPECT_FLOAT_EQ(hero->getAttackModifier()[0], 0.0f);
    EXPECT_FLOAT_EQ(hero->getDefenceModifier()[2], -0.5f);
    seconds(1.0f);
    EXPECT_EQ(hero->getDefenceModifier(), (play::DamageFloats{}));
    hero->reduceHeroDefense(0, -0.9f, 1.0f);  // the next one after the first ended
    EXPECT_FLOAT_EQ(hero->getDefenceModifier()[0], -0.9f);
}

// --- healing and food ----------------------------------------------------------------------------

TEST_F(RoleControlTest, HealsAreCappedAndFollowedByThePlayer) {
    rebuildHero(900);
    struct Case {
        float amount;
        int hp;
    };
    // The cases build on each other. Nothing and a negative amount change nothing, 50.9 is cut to
    // 50 and gives 950, and 500 on top of that stops at the maximum of 1000.
    const Case cases[] = {{0, 900}, {-50, 900}, {50.9f, 950}, {500, 1000}};
    for (const Case& c : cases) {
        hero->addBloodCallFunc(c.amount, 0);
        EXPECT_EQ(hero->getHP(), c.hp) << c.amount;
        EXPECT_FLOAT_EQ(player().curBlood, static_cast<float>(c.hp)) << c.amount;
    }
}

TEST_F(RoleControlTest, FoodHealsAtOnceOrTickByTick) {
    // Dish 0 by cooking rank: "0,20,50" heals 20 % + 50 at once, "3,30,100" 30 % + 100 in 3 ticks.
    player().cookGrades = {1, 3, 1};
    rebuildHero(500);
    enterBattle();
    // This count adds up the HP that food restores, so it grows by the 250 healed and not by one
    // per meal.
    const int firstAid = player().getAchieve()->getChengjiuCount(7);
    hero->huifuLogic(0);
    EXPECT_EQ(hero->getHP(), 750);
    EXPECT_EQ(player().getAchieve()->getChengjiuCount(7), firstAid + 250);
    player().cookGrades = {3, 3, 1};
    hero->huifuLogic(0);
    EXPECT_EQ(hero->getHP(), 750);  // nothing at once
    EXPECT_EQ(hero->getFoodTicksLeft(), 3);
    // 30 % of 1000 plus 100 is 400, so a tick is 133.3: 750 becomes 883, and the second tick would
    // reach 1016 but stops at the maximum. The third tick is still used up at full HP.
    const int expected[] = {883, 1000, 1000};
    for (const int hp : expected) {
        // One frame more than a second, so that sixty float steps adding up to slightly under 1 s
        // cannot push a tick into the next round.
        frames(61);  // one tick a second
        EXPECT_EQ(hero->getHP(), hp);
    }
    EXPECT_EQ(hero->getFoodTicksLeft(), 0);
    hero->huifuLogic(9);  // no such dish
    EXPECT_EQ(hero->getFoodTicksLeft(), 0);
}

// --- skills and the ultimate ---------------------------------------------------------------------

TEST_F(RoleControlTest, SkillsEnterTheirStateAndClearTheStun) {
    enterBattle();
    // Just below the valid ids 0 to 10, just above them, and far outside.
    for (const int id : {-1, 11, 40}) {
        hero->skillLogic(id);
        EXPECT_EQ(hero->getRoleState(), kRoleRun) << id;
    }
    // Half a second of stun would run out during the 0.6 s waited below. If starting the skill did
    // not cancel that timer, its end would throw the hero out of the skill into running.
    hero->setHeroXuanyun(0.5f);
    ASSERT_EQ(hero->getRoleState(), kRoleStunned);
    hero->skillLogic(3);
    EXPECT_EQ(hero->getRoleState(), kRoleSkillFirst + 3);
    EXPECT_EQ(hero->getCurrentSkill(), 3);
    EXPECT_FALSE(hero->isPlaySkill());
    seconds(0.6f);  // the cleared stun does not end the skill
    EXPECT_EQ(hero->getRoleState(), kRoleSkillFirst + 3);
    // 0.9 s since the skill began, past its 0.8 s of animation.
    seconds(0.3f);  // the skill's animation (0.8 s) ends in running
    EXPECT_EQ(hero->getRoleState(), kRoleRun);
    EXPECT_TRUE(hero->isPlaySkill());
}

TEST_F(RoleControlTest, UltimateLineFollowsTheCarriedArtifactsLevels) {
    struct Case {
        int a;
        int b;
        int share;  // formation 0 lines: 300, 350, 400, 450, 500
    };
    const Case cases[] = {{0, 0, 300}, {1, 1, 300}, {1, 2, 350}, {2, 2, 350}, {4, 5, 500}, {10, 10, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "+" << c.b);
        Player& p = player();
        p.shenqiSlots = {0, 2, 5};
        // Indexed by the artifact's id. The slots above carry artifacts 2 and 5, so `a` and `b`
        // stand at those positions.
        p.shenqiStars = {0, 0, c.a, 0, 0, c.b, 0};
        rebuildHero(500);
        hero->aoyiLogic(0);
        ASSERT_EQ(hero->getRoleState(), kRoleUltimate);
        // Past the effect event at 0.4 s. The pair is empty until then, and reading its entries
        // earlier would go out of bounds.
        seconds(0.45f);
        ASSERT_EQ(hero->getUltimateEffectPair().size(), 2u);
        EXPECT_EQ(hero->getUltimateEffectPair()[0], 0);
        EXPECT_EQ(hero->getUltimateEffectPair()[1], c.share);
    }
}

TEST_F(RoleControlTest, UltimateKeepsSuperArmourForItsTimeThenEnds) {
    enterBattle();
    hero->aoyiLogic(7);  // no such formation
    EXPECT_EQ(hero->getRoleState(), kRoleRun);
    hero->aoyiLogic(0);
    EXPECT_EQ(hero->getHitLock(), kHitLockSuperArmour);
    EXPECT_FALSE(hero->isPlaySkill());
    seconds(1.1f);  // the animation ends, the effect (3 s from its event at 0.4 s) goes on
    EXPECT_EQ(hero->getRoleState(), kRoleRun);
    EXPECT_EQ(hero->getHitLock(), kHitLockSuperArmour);
    // The hero is running, not in the ultimate's state, so it is the lock that outlasts the
    // animation which has to refuse this stun.
    hero->setHeroXuanyun(1.0f);
    EXPECT_EQ(hero->getRoleState(), kRoleRun);
    EXPECT_EQ(hero->getUltimateEffectPair().size(), 2u);
    // 3.5 s since the ultimate began. The effect started at 0.4 s and lasts 3 s, so it ended at
    // 3.4 s and took the super armour with it.
    seconds(2.4f);
    EXPECT_EQ(hero->getHitLock(), kHitLockFree);
    EXPECT_TRUE(hero->getUltimateEffectPair().empty());
}

// --- death and the revives -----------------------------------------------------------------------

TEST_F(RoleControlTest, FreeReviveAtEveryDeathWhileTheSetBonusHolds) {
    // The share of the maximum blood a free revive gives back: 30 % of 1000 is the 300 HP checked
    // below.
    player().setBonusProperty[13] = 30;
    rebuildHero(100);
    // More than one death, because the bonus is not used up, unlike the emergency shield.
    for (int death = 0; death < 3; ++death) {
        SCOPED_TRACE(death);
        engine::sys::queueRandom01({0.9f});
        hero->hurtLogic(1, physical(5000), 2, false, 0);
        ASSERT_TRUE(hero->isDead());
        seconds(1.05f);  // the death animation
        EXPECT_FALSE(hero->isDead());
        EXPECT_EQ(hero->getRoleState(), kRoleIdle);
        EXPECT_EQ(hero->getHP(), 300);
        EXPECT_FLOAT_EQ(player().curBlood, 300.0f);
        // Free revives stay out of the paid count, so they neither raise the price of the next
        // paid revive nor bring the limit of three nearer.
        EXPECT_EQ(player().getBattle()->revivesUsed, 0);
    }
}

TEST_F(RoleControlTest, PaidReviveRefillsOnlyADeadHero) {
    rebuildHero(100);
    notify::post(NOTIFY_HEROFUHUO);  // alive: nothing
    EXPECT_EQ(hero->getHP(), 100);
    engine::sys::queueRandom01({0.9f});
    hero->hurtLogic(1, physical(5000), 2, false, 0);
    // Lets the death animation finish. Without the set bonus nothing brings the hero back on its
    // own, so it is still dead when the paid revive arrives.
    seconds(1.05f);
    ASSERT_TRUE(hero->isDead());
    notify::post(NOTIFY_HEROFUHUO);
    EXPECT_FALSE(hero->isDead());
    // A paid revive refills to the maximum, while the free one gives back just the share of its
    // set bonus.
    EXPECT_EQ(hero->getHP(), 1000);
    EXPECT_FLOAT_EQ(player().curBlood, 1000.0f);
    EXPECT_EQ(hero->getRoleState(), kRoleIdle);
}

TEST_F(RoleControlTest, ADeathAfterThreeRevivesGivesTheRunUp) {
    player().getBattle()->revivesUsed = 3;
    rebuildHero(100);
    player().getBattle()->revivesUsed = 3;  // the hero resets it when it is made
    // Drops what was sent earlier, so the count below belongs to this death.
    sent.clear();
    engine::sys::queueRandom01({0.9f});
    hero->hurtLogic(1, physical(5000), 2, false, 0);
    seconds(1.05f);
    EXPECT_TRUE(hero->isDead());
    EXPECT_EQ(sentCount("req_battle_giveup"), 1);
}

// --- level-up, pause, EXP and leaving ------------------------------------------------------------

TEST_F(RoleControlTest, LevelUpRefillsTheHeroAndAsksForTheTips) {
    rebuildHero(100);
    // The counter has to be in place before the post, since the hero asks for the tips while it
    // handles the level-up.
    int* const tips = watch(NOTIFY_SHOWUPLEVELTIPSFORM.name);
    notify::post(NOTIFY_HEROUPLEVEL_EFFECT);
    EXPECT_EQ(*tips, 1);
    EXPECT_EQ(hero->getHP(), 1000);
    EXPECT_FLOAT_EQ(player().curBlood, 1000.0f);
}

TEST_F(RoleControlTest, PauseMoveStopsTheHeroWhereItStands) {
    enterBattle();
    // Left running on purpose: if pauseMove stopped only the running, the stun would end within
    // the 2 s waited below and put the hero back into running.
    hero->setHeroXuanyun(0.5f);
    hero->pauseMove();
    EXPECT_EQ(hero->getRoleState(), kRoleIdle);
    const float x = hero->getPositionX();
    seconds(2.0f);  // no update: no run, no stun ending, no attack timer
    EXPECT_EQ(hero->getRoleState(), kRoleIdle);
    EXPECT_FLOAT_EQ(hero->getPositionX(), x);
}

TEST_F(RoleControlTest, ExpTextRisesOverTheHeroAndGoes) {
    hero->showEXPAni(25);
    // Searches the hero's children anew at each call. The text removes itself when it has faded,
    // so keeping the first pointer for the last check would read a freed node.
    const auto labelOf = [this]() -> engine::Label* {
        for (engine::Node* child : hero->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
        }
        return nullptr;
    };
    engine::Label* const label = labelOf();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "+25 EXP");
    // Read before any frame has run, so this is the starting height, in the hero's own
    // coordinates.
    EXPECT_FLOAT_EQ(label->getPositionY(), 200.0f);
    seconds(1.6f);  // 1 s, then a 0.5 s fade
    EXPECT_EQ(labelOf(), nullptr);
}

TEST_F(RoleControlTest, LeavingAfterDeathDropsTheSavedLevel) {
    Battle& battle = *player().getBattle();
    // Indexed by chapter, so chapter 1 has level 4 saved; -1 stands for no saved level.
    battle.initInChapterSaveLevelId({-1, 4});
    int* const mask = watch(NOTIFY_SHOWZHEZHAOLAYOUT.name);
    notify::post(NOTIFY_HERODEADRETURN);
    EXPECT_EQ(*mask, 1);
    // The mask is asked for at once, but the saved level is still there at 0.4 s and gone at 0.6
    // s: it is dropped after a delay, not when the notification arrives.
    seconds(0.4f);
    EXPECT_EQ(battle.getInChapterSaveLevelId(1), 4);
    seconds(0.2f);
    EXPECT_EQ(battle.getInChapterSaveLevelId(1), -1);
}

// --- a real monster strikes the hero -------------------------------------------------------------

namespace {

// The monsters' view of the test's hero, recording what each hit took.
class HeroAsSeen final : public MonsterHeroPort {
public:
    // Takes a reference to the fixture's pointer, so the port keeps seeing the current hero after
    // a rebuild.
    explicit HeroAsSeen(RoleControl*& hero) : hero_(hero) {}
    // The other methods use the hero without a check, so this one has to be asked first.
    bool exists() const override { return hero_ != nullptr; }
    bool isAlive() const override { return !hero_->isDead(); }
    engine::Vec2 position() const override { return hero_->getPosition(); }
    engine::Size bodySize() const override { return EntityMgr::instance()->getPlayer()->heroBodySize; }
    const std::vector<float>& properties() const override { return hero_->getPropertyVector(); }
    const std::vector<float>& setBonus() const override { return EntityMgr::instance()->getPlayer()->setBonusProperty; }
    float hp() const override { return static_cast<float>(hero_->getHP()); }
    // Passes on to the monster what hurtLogic returned and keeps a copy. The monster reflects from
    // that value, so the test can work out the expected reflection from the very same numbers.
    float hurt(int skin, const play::DamageInts& vector, int state, bool critical, int type) override {
        const float taken = hero_->hurtLogic(skin, vector, state, critical, type);
        taken_.push_back(taken);
        return taken;
    }
    void reduceAttack(float value, float duration) override { hero_->reduceHeroAttack_physical(value, duration); }
    void reduceDefence(int type, float value, float duration) override {
        hero_->reduceHeroDefense(type, value, duration);
    }
    void stun(float duration) override { hero_->setHeroXuanyun(duration); }
    void knockBack() override { hero_->setHeroJitui(); }

    std::vector<float> taken_;

private:
    RoleControl*& hero_;
};

}  // namespace

TEST_F(RoleControlTest, AMonstersStrikesReflectAThirdOfWhatTheHeroTook) {
    // At 100 every strike is reflected and at 0 none, so neither round depends on a random draw.
    for (const float reflect : {100.0f, 0.0f}) {
        SCOPED_TRACE(reflect);
        player().totalProperty[25] = reflect;
        player().totalProperty[logic::kPropDefence] = 10;  // the reflection reads what was taken, not what came
        rebuildHero(1000);
        enterBattle();
        // Otherwise the hero would strike back, and the monster's HP would no longer show the
        // reflection alone.
        hero->pauseMove();  // the hero stands and takes the strikes
        HeroAsSeen seen(hero);
        // Set before the monster is made and reset to null at the end of the round, because the
        // port is a local object and the monsters hold just its address.
        MonsterBase::useHeroPort(&seen);
        const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->monsters(), 101);
        auto* const monster = new MonsterGeneral(row);
        ASSERT_TRUE(monster->init());
        monster->autorelease();
        monster->setPosition(hero->getPositionX() + 80, hero->getPositionY());
        layer->addChild(monster);
        list->addMonsterWidget(monster);
        const int monsterHp = monster->getHp();
        // Long enough for at least two strikes, so the sums below cover rounding over several
        // hits.
        seconds(6.0f);
        ASSERT_GE(seen.taken_.size(), 2u);
        int reflected = 0;
        float taken = 0;
        for (const float t : seen.taken_) {
            // Each reflection is cut to whole HP by itself: two strikes of 25 reflect 7 + 7 = 14,
            // not 30 % of 50 = 15.
            reflected += reflect > 0 ? static_cast<int>(t * 0.3f) : 0;
            taken += t;
        }
        EXPECT_EQ(hero->getHP(), 1000 - static_cast<int>(taken));
        EXPECT_EQ(monster->getHp(), monsterHp - reflected);
        // The monster goes before the port is unset, so none is left that could still ask for the
        // hero.
        list->removeAllMonsters();
        MonsterBase::useHeroPort(nullptr);
    }
}

// --- skill effects and the guard -----------------------------------------------------------------

TEST_F(RoleControlTest, EffectEventPlacesEachSkillWhereItActs) {
    struct Case {
        int id;
        bool onHero;  // a child of the hero at (0, 0), else in the hero's layer
        int z;
        float dx;     // from the hero's position
        bool listed;  // in the skill list (the guard keeps a slot of its own)
    };
    // Skills 1, 4 and 7 travel with the hero, the others stay where they were placed in the layer.
    // Skill 5 lies behind the hero with order -1, and the guard of skill 9 stands 100 points ahead
    // of it, outside the skill list.
    const Case cases[] = {
        {0, false, 100, 0, true},  {1, true, 100, 0, true},   {2, false, 100, 0, true},  {3, false, 100, 0, true},
        {4, true, 100, 0, true},   {5, false, -1, 0, true},   {6, false, 100, 0, true},  {7, true, 100, 0, true},
        {8, false, 100, 0, true},  {9, false, 0, 100, false}, {10, false, 100, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        rebuildHero(1000);
        hero->skillLogic(c.id);
        // Skills raise their effect at different times of their animation, so the test waits for
        // the object itself, for at most 60 frames.
        int waited = 0;
        while (list->skillCount() == 0 && hero->getGuard() == nullptr && waited++ < 60) frames(1);
        SkillBase* const skill = c.listed ? hero->getSkillEffect() : hero->getGuard();
        ASSERT_NE(skill, nullptr);
        EXPECT_EQ(skill->getSkillID(), c.id);
        EXPECT_EQ(skill->getParent(), c.onHero ? static_cast<engine::Node*>(hero) : layer);
        EXPECT_EQ(skill->getLocalZOrder(), c.z);
        // A child of the hero has positions relative to it, so (0, 0) is the hero itself. In the
        // layer the hero's own position has to be added.
        const engine::Vec2 expected = c.onHero ? engine::Vec2() : hero->getPosition() + engine::Vec2(c.dx, 0);
        EXPECT_FLOAT_EQ(skill->getPositionX(), expected.x);
        EXPECT_FLOAT_EQ(skill->getPositionY(), expected.y);
        EXPECT_EQ(list->skillCount(), c.listed ? 1u : 0u);
        hero->destroySkillEffect();
        list->removeAllSkills();
        // The guard is in no list, so the two calls above leave it standing in the layer and it
        // has to be taken away by itself.
        if (SkillBase* const guard = hero->getGuard()) guard->removeFromParent();
    }
}

TEST_F(RoleControlTest, NoObjectListNoSkillEffect) {
    ObjectMgr::instance()->clearObjectList();
    // Counted after the hero was added, so any effect placed in the layer would show as one child
    // more. Skill 0 is one that goes to the layer.
    const std::size_t children = layer->getChildrenCount();
    hero->skillLogic(0);
    seconds(0.5f);
    EXPECT_EQ(layer->getChildrenCount(), children);
    EXPECT_EQ(hero->getSkillEffect(), nullptr);
}

TEST_F(RoleControlTest, TheStandingGuardTakesTheHitsUntilItLeaves) {
    rebuildHero(500);
    hero->skillLogic(9);
    seconds(0.4f);
    SkillBase* const guard = hero->getGuard();
    ASSERT_NE(guard, nullptr);
    // Removing the registered skills leaves the guard standing.
    hero->destroySkillEffect();
    EXPECT_EQ(hero->getGuard(), guard);
    // Without its flag the guard takes nothing.
    hero->setGuardActive(false);
    // A draw is needed here because the hit reaches the hero's own hurt rules. The hit on the
    // guard further down needs none.
    engine::sys::queueRandom01({0.9f});
    EXPECT_FLOAT_EQ(hero->hurtLogic(1, physical(50), 2, false, 0), 50.0f);
    EXPECT_EQ(hero->getHP(), 450);
    hero->setGuardActive(true);
    const int guardHp = static_cast<SkillGuinu*>(guard)->getGuardHp();
    // The guard takes the hit before the hero's rules: the hero loses nothing, and the same 50
    // comes off the guard's HP instead.
    EXPECT_FLOAT_EQ(hero->hurtLogic(1, physical(50), 2, false, 0), 0.0f);
    EXPECT_EQ(hero->getHP(), 450);
    EXPECT_EQ(static_cast<SkillGuinu*>(guard)->getGuardHp(), guardHp - 50);
    // A guard that has left is never reached again, flag or not.
    guard->removeFromParent();
    // The hero has to forget a guard that leaves by any route. The flag is still set, so a kept
    // pointer would send the next hit to a freed node.
    EXPECT_EQ(hero->getGuard(), nullptr);
    engine::sys::queueRandom01({0.9f});
    EXPECT_FLOAT_EQ(hero->hurtLogic(1, physical(50), 2, false, 0), 50.0f);
    EXPECT_EQ(hero->getHP(), 400);
}

// --- the map scrolls with the hero ---------------------------------------------------------------

TEST_F(RoleControlTest, RunningScrollsTheMapUntilTheScrollStops) {
    // The map reads its chapter and level from the player, so both values are set before it is
    // created.
    player().gameModel = 0;
    player().nextLevelId = 1;
    MapControl* const map = MapControl::create();
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    // The fixture's hero was built without a map and cannot scroll one, so it gives way to a hero
    // made over this map.
    hero->removeFromParent();
    hero = RoleControl::createPlayerWithMap(map);
    ASSERT_NE(hero, nullptr);
    map->addChildforRole(hero);
    enterBattle();
    engine::Node* const roleLayer = map->getRoleLayer();
    // The hero's position is counted inside the role layer, so its place on the screen is that
    // position plus the layer's own offset.
    const auto onScreen = [&] { return hero->getPositionX() + roleLayer->getPositionX(); };
    const float screenX = onScreen();
    const float layerX = roleLayer->getPositionX();
    frames(30);
    // 30 frames at 240 points a second are 120 points: the hero gains them inside the layer and
    // the layer moves left by the same amount.
    EXPECT_NEAR(roleLayer->getPositionX(), layerX - 240 * 30 * kFrame, 0.05);  // the layer scrolls by each step
    EXPECT_NEAR(onScreen(), screenX, 0.05);                                     // so the hero stays put
    // A knock-back moves the hero back and scrolls the map back by as much.
    hero->setHeroJitui();
    seconds(0.45f);
    EXPECT_NEAR(roleLayer->getPositionX(), layerX - 240 * 30 * kFrame + 200, 0.05);
    // Lets the knock-back finish, so the hero is running again when the scroll is stopped.
    seconds(0.6f);
    // The level's end stops the scroll: the hero runs on off the screen.
    hero->setMapScrollStop(true);
    const float stopped = roleLayer->getPositionX();
    const float before = onScreen();
    frames(30);
    EXPECT_FLOAT_EQ(roleLayer->getPositionX(), stopped);
    // With the layer standing still, the 120 points of running show in full on the screen.
    EXPECT_NEAR(onScreen() - before, 240 * 30 * kFrame, 0.05);
    // The level's monsters leave the object list before the map that holds them is removed.
    ObjectMgr::instance()->getObjectList()->removeAllMonsters();
    map->removeFromParent();
}
