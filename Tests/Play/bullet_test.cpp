// Monsters' projectiles at a fixed step: the flight and its end, the tall hit band, one hit only,
// no damage to a dead hero, and a firing monster removed while its shot is still flying.

#include <gtest/gtest.h>

#include <vector>

#include "Config/ConfigDataCenter.h"
#include "GUI/Play/Bullet/BulletGeneral.h"
#include "GUI/Play/Monster/MonsterGeneral.h"
#include "GUI/Play/Monster/MonsterHeroPort.h"
#include "GUI/Play/ObjectList.h"
#include "Play/EffectsTestScene.h"
#include "Spine/mySpine.h"

namespace {

// A hero standing still: records every hit it takes.
class StillHero final : public MonsterHeroPort {
public:
    struct Hit {
        int skinId;
        play::DamageInts vector;
        int attackerState;
        bool critical;
        int monsterType;
    };

    StillHero() { properties_[kReflectProperty] = 100.0f; }  // every hit taken is reflected

    static constexpr int kReflectProperty = 25;

    bool exists() const override { return present; }
    bool isAlive() const override { return alive; }
    engine::Vec2 position() const override { return at; }
    engine::Size bodySize() const override { return body; }
    const std::vector<float>& properties() const override { return properties_; }
    const std::vector<float>& setBonus() const override { return setBonus_; }
    float hp() const override { return 100.0f; }
    float hurt(int skinId, const play::DamageInts& vector, int attackerState, bool critical, int monsterType) override {
        hits.push_back({skinId, vector, attackerState, critical, monsterType});
        return taken;
    }
    void reduceAttack(float, float) override {}
    void reduceDefence(int, float, float) override {}
    void stun(float) override {}
    void knockBack() override {}

    bool present = true;
    bool alive = true;
    engine::Vec2 at;
    engine::Size body{80, 160};
    float taken = 25.0f;
    std::vector<Hit> hits;

private:
    std::vector<float> properties_ = std::vector<float>(36, 0.0f);
    std::vector<float> setBonus_ = std::vector<float>(22, 0.0f);
};

// Skin 2: a ranged monster's skin, "BulletMoveSpeed" 420, "BulletWidth" 40.
constexpr int kSkin = 2;
constexpr float kSpeed = 420.0f;
constexpr float kWidth = 40.0f;
const engine::Vec2 kFiredAt{500, 300};

class BulletTest : public EffectsTestScene {
protected:
    void SetUp() override {
        EffectsTestScene::SetUp();
        MonsterBase::useHeroPort(&hero);
        list = ObjectMgr::instance()->createObjectList();
        offStage = engine::Node::create();
        hero.at = engine::Vec2(-5000, 300);  // far behind: no hit
    }
    void TearDown() override {
        MonsterBase::useHeroPort(nullptr);
        ObjectMgr::destroyInstance();  // the list lets go of its nodes while their parents hold them
        offStage.reset();
        EffectsTestScene::TearDown();
    }

    // A ranged monster (row 102, skin 2), listed and held by a parent as in a battle, but outside
    // the running scene, so only the projectile acts.
    MonsterGeneral* makeOwner() {
        const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->monsters(), 102);
        MonsterGeneral* const monster = new MonsterGeneral(row);
        EXPECT_TRUE(monster->init());
        monster->autorelease();
        offStage->addChild(monster);
        list->addMonsterWidget(monster);
        return monster;
    }

    // Fires as a monster does: built, added to the role layer at z 10 and to the bullet list.
    BulletGeneral* fire(MonsterBase* owner, const play::DamageInts& damage = {60, 0, 0, 0, 0}, bool critical = true,
                        int monsterType = 1, int skin = kSkin) {
        BulletGeneral* const bullet = new BulletGeneral(owner, skin, damage, critical, monsterType);
        if (!bullet->init()) {
            delete bullet;
            return nullptr;
        }
        bullet->autorelease();
        bullet->setPosition(kFiredAt);
        stage->addChild(bullet, BulletBase::kBulletZOrder);
        list->addBulletWidget(bullet);
        return bullet;
    }

    bool listed(BulletBase* bullet) const {
        const std::vector<BulletBase*> bullets = list->getBulletList();
        return std::find(bullets.begin(), bullets.end(), bullet) != bullets.end();
    }

    StillHero hero;
    ObjectList* list = nullptr;
    engine::RefPtr<engine::Node> offStage;
};

TEST_F(BulletTest, ItTakesItsLookAndWidthFromTheSkinAndFliesAThousandToTheLeftAtItsSpeed) {
    BulletGeneral* const bullet = fire(nullptr);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->getWidth(), kWidth);
    ASSERT_NE(bullet->getSkeleton(), nullptr);
    EXPECT_EQ(bullet->getSkeleton()->getParent(), bullet->getHolder());
    EXPECT_EQ(bullet->getHolder()->getLocalZOrder(), BulletBase::kHolderZOrder);
    EXPECT_EQ(bullet->getSkeleton()->getPosition(), engine::Vec2(0, 0));
    const engine::RefPtr<BulletGeneral> watched(bullet);
    const int flightFrames = static_cast<int>(std::ceil(1000.0f / kSpeed / kStep));  // 24
    step(11);                                                                        // 1 s of flight
    EXPECT_NEAR(bullet->getPositionX(), kFiredAt.x - kSpeed * 1.0f, 0.01f);
    EXPECT_EQ(bullet->getPositionY(), kFiredAt.y);
    step(flightFrames - 11);
    EXPECT_TRUE(listed(bullet));
    EXPECT_FALSE(bullet->isRemoved());
    step(1);
    EXPECT_NEAR(bullet->getPositionX(), kFiredAt.x - 1000.0f, 0.01f);
    EXPECT_TRUE(bullet->isRemoved());
    EXPECT_FALSE(listed(bullet));
    EXPECT_EQ(bullet->getParent(), nullptr);
    EXPECT_TRUE(hero.hits.empty());
}

TEST_F(BulletTest, TheHeroIsHitWhenItsBodyTouchesTheTallBandAroundTheShot) {
    // Band: from the width to the left of the shot to 1000 to its right, 1000 above and below.
    // The hero's body is 80 x 160, centred on its position.
    struct Case {
        const char* name;
        engine::Vec2 offset;  // hero position - shot position
        int hitFrame;         // the frame of the hit, 0 = none during the flight
    };
    const Case cases[] = {
        {"standing within 1000 to the right", {900, 0}, 1},
        {"body edge on the band's right end", {1040, 0}, 1},
        {"just out of reach, and the shot flies away", {1041, 0}, 0},
        {"high above, body inside the band", {300, 1079}, 1},
        {"too high", {300, 1081}, 0},
        {"far below", {300, -1200}, 0},
        {"on the shot", {0, 0}, 1},
        {"touching the band's left end", {-80, 0}, 1},
        // the hit test of frame f sees the shot after f - 2 steps of 42 points
        {"behind the shot, reached on its third frame", {-100, 0}, 3},
        {"far behind the shot, reached on its way", {-500, 0}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero.hits.clear();
        hero.at = kFiredAt + c.offset;
        BulletGeneral* const bullet = fire(nullptr, {60, 0, 7, 0, 0}, true, 2);
        ASSERT_NE(bullet, nullptr);
        const engine::RefPtr<BulletGeneral> watched(bullet);
        int hitAt = 0;
        for (int frame = 1; frame <= 30 && !bullet->isRemoved(); ++frame) {
            step(1);
            if (!hero.hits.empty() && hitAt == 0) hitAt = frame;
        }
        EXPECT_EQ(hitAt, c.hitFrame);
        EXPECT_TRUE(bullet->isRemoved());
        EXPECT_FALSE(listed(bullet));
        EXPECT_EQ(bullet->getParent(), nullptr);
        if (c.hitFrame == 0) continue;
        ASSERT_EQ(hero.hits.size(), 1u);  // never twice: the hit removes it in the same frame
        EXPECT_EQ(hero.hits[0].skinId, kSkin);
        EXPECT_EQ(hero.hits[0].vector, (play::DamageInts{60, 0, 7, 0, 0}));
        EXPECT_EQ(hero.hits[0].attackerState, 2);
        EXPECT_TRUE(hero.hits[0].critical);
        EXPECT_EQ(hero.hits[0].monsterType, 2);
    }
}

TEST_F(BulletTest, AShotReachingADeadOrMissingHeroDoesNoDamage) {
    struct Case {
        const char* name;
        bool present;
        bool alive;
        bool removedOnContact;
    };
    const Case cases[] = {
        {"dead hero: removed on contact", true, false, true},
        {"no hero: flies on to the end", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero.present = c.present;
        hero.alive = c.alive;
        hero.at = kFiredAt + engine::Vec2(200, 0);
        BulletGeneral* const bullet = fire(nullptr);
        ASSERT_NE(bullet, nullptr);
        const engine::RefPtr<BulletGeneral> watched(bullet);
        step(1);
        EXPECT_EQ(bullet->isRemoved(), c.removedOnContact);
        step(30);
        EXPECT_TRUE(bullet->isRemoved());
        EXPECT_TRUE(hero.hits.empty());
    }
}

TEST_F(BulletTest, AFiringMonsterRemovedMidFlightIsNeitherTouchedNorMistakenForANewOne) {
    MonsterGeneral* const owner = makeOwner();
    BulletGeneral* const bullet = fire(owner);
    ASSERT_NE(bullet, nullptr);
    const engine::RefPtr<BulletGeneral> watched(bullet);
    EXPECT_EQ(bullet->liveOwner(), owner);
    step(3);
    list->removeHitMonster(owner);  // killed and taken away while its shot flies
    step(1);                        // the frame's pool has given up its reference
    EXPECT_EQ(bullet->liveOwner(), nullptr);
    EXPECT_GE(owner->getReferenceCount(), 1u);  // still valid memory: held by the shot
    // A new monster cannot take the old one's place in the shot's eyes.
    MonsterGeneral* const next = makeOwner();
    EXPECT_EQ(bullet->liveOwner(), nullptr);
    EXPECT_EQ(list->hasMonster(next), true);
    hero.at = bullet->getPosition() + engine::Vec2(300, 0);
    step(1);
    EXPECT_EQ(hero.hits.size(), 1u);  // the hit still lands; only the reflection is skipped
    EXPECT_TRUE(bullet->isRemoved());
}

TEST_F(BulletTest, TheFiringMonsterReflectsTheDamageTakenOnlyWhileItIsStillListed) {
    struct Case {
        const char* name;
        bool ownerRemoved;
        int hpLost;
    };
    const Case cases[] = {
        {"listed owner: int(25 x 0.3)", false, 7},
        {"owner removed mid-flight: untouched", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero.hits.clear();
        hero.at = engine::Vec2(-5000, 300);
        MonsterGeneral* const owner = makeOwner();
        const engine::RefPtr<MonsterGeneral> watchedOwner(owner);
        const int hp = owner->getHp();
        BulletGeneral* const bullet = fire(owner);
        ASSERT_NE(bullet, nullptr);
        const engine::RefPtr<BulletGeneral> watched(bullet);
        step(2);
        if (c.ownerRemoved) list->removeHitMonster(owner);
        hero.at = bullet->getPosition() + engine::Vec2(300, 0);
        step(1);
        ASSERT_EQ(hero.hits.size(), 1u);
        EXPECT_EQ(hp - owner->getHp(), c.hpLost);
        list->removeHitMonster(owner);
    }
}

TEST_F(BulletTest, ASkinWithoutARowGivesNoShotAndRemovalWithoutAListDoesNothingMore) {
    EXPECT_EQ(fire(nullptr, {1, 0, 0, 0, 0}, false, 0, 999), nullptr);
    BulletGeneral* const bullet = fire(nullptr);
    ASSERT_NE(bullet, nullptr);
    const engine::RefPtr<BulletGeneral> watched(bullet);
    ObjectMgr::instance()->clearObjectList();
    list = nullptr;
    bullet->TriggerShowAni();
    EXPECT_TRUE(bullet->isRemoved());
    EXPECT_EQ(bullet->getNumberOfRunningActions(), 0u);
    const float x = bullet->getPositionX();
    hero.at = bullet->getPosition();
    step(5);
    EXPECT_EQ(bullet->getPositionX(), x);  // stopped
    EXPECT_TRUE(hero.hits.empty());        // and no longer tests for hits
}

}  // namespace
