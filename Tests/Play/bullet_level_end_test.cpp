// A projectile still flying when its level ends: in a real battle it reaches the hero, but once the
// battle screen has taken the end of the level it does no damage (so it cannot end the level a
// second time by killing the hero).

#include <gtest/gtest.h>

#include <vector>

#include "BattleHarness.h"
#include "GUI/Play/Bullet/BulletGeneral.h"
#include "GUI/Play/Monster/MonsterBase.h"
#include "GUI/Play/Monster/MonsterHeroPort.h"
#include "GUI/Play/ObjectList.h"
#include "GUI/Play/PlayForm.h"
#include "GUI/Play/RoleControl.h"

namespace {

// The live hero, with a count of the hits that reach it.
class CountingHero final : public MonsterHeroPort {
public:
    bool exists() const override { return liveHeroPort().exists(); }
    bool isAlive() const override { return liveHeroPort().isAlive(); }
    engine::Vec2 position() const override { return liveHeroPort().position(); }
    engine::Size bodySize() const override { return liveHeroPort().bodySize(); }
    const std::vector<float>& properties() const override { return liveHeroPort().properties(); }
    const std::vector<float>& setBonus() const override { return liveHeroPort().setBonus(); }
    float hp() const override { return liveHeroPort().hp(); }
    float hurt(int skinId, const play::DamageInts& vector, int attackerState, bool critical, int monsterType) override {
        ++hits;
        return liveHeroPort().hurt(skinId, vector, attackerState, critical, monsterType);
    }
    void reduceAttack(float value, float duration) override { liveHeroPort().reduceAttack(value, duration); }
    void reduceDefence(int type, float value, float duration) override {
        liveHeroPort().reduceDefence(type, value, duration);
    }
    void stun(float duration) override { liveHeroPort().stun(duration); }
    void knockBack() override { liveHeroPort().knockBack(); }

    int hits = 0;
};

TEST(BulletAtTheLevelEnd, AShotStillFlyingWhenTheLevelEndsDoesNoDamage) {
    struct Case {
        const char* name;
        bool levelEnded;
        int hits;
    };
    const Case cases[] = {
        {"during the level", false, 1},
        {"after the level ended", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandaloneBattle game(QEL_SOURCE_DIR "/Data");
        BattleHarness harness;
        ASSERT_TRUE(game.enter(harness, LevelChoice{1, 1, true}));
        PlayForm* form = PlayForm::getInstance();
        ASSERT_NE(form, nullptr);
        for (int frame = 0; frame < 600 && form->getRoleControl() == nullptr; ++frame) harness.stepFrame();
        RoleControl* const hero = form->getRoleControl();
        ASSERT_NE(hero, nullptr);
        CountingHero counting;
        MonsterBase::useHeroPort(&counting);
        if (c.levelEnded) form->killAllMonster();
        ASSERT_EQ(form->hasLevelEnded(), c.levelEnded);
        ObjectList* const list = ObjectMgr::instance()->getObjectList();
        ASSERT_NE(list, nullptr);
        // Skin 2 is a ranged skin; the shot is fired from just left of the hero, no owner.
        BulletGeneral* const bullet = new BulletGeneral(nullptr, 2, {10, 0, 0, 0, 0}, false, 0);
        ASSERT_TRUE(bullet->init());
        bullet->autorelease();
        bullet->setPosition(hero->getPosition() - engine::Vec2(100, 0));
        hero->getParent()->addChild(bullet, BulletBase::kBulletZOrder);
        list->addBulletWidget(bullet);
        const engine::RefPtr<BulletGeneral> watched(bullet);
        harness.stepFrame();
        EXPECT_EQ(counting.hits, c.hits);
        EXPECT_TRUE(bullet->isRemoved());  // removed on contact either way
        MonsterBase::useHeroPort(nullptr);
        game.leave();
    }
}

}  // namespace
