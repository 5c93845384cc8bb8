// The skill road in a real battle of the data set: the hero, asked for a skill, makes its effect
// on its "effect" event, and the effect acts on the live hero and HUD through the scene manager:
// the ice body lowers the hero's physical damage and heals it, the demon body gives super armour
// for its time, the guard takes the hero's damage in its place, the dash carries the hero and gives
// the HUD's cards back at its end, and a strike hurts the level's monsters.
#include <gtest/gtest.h>

#include <memory>

#include "BattleHarness.h"
#include "GUI/Play/MenuControl.h"
#include "GUI/Play/Monster/MonsterBase.h"
#include "GUI/Play/ObjectList.h"
#include "GUI/Play/RoleControl.h"
#include "GUI/Play/Skill/SkillBase.h"
#include "GUI/Play/Skill/SkillGuinu.h"
#include "Logic/Battle.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"
#include "SceneManager.h"

namespace {

class SkillRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        battle_ = std::make_unique<StandaloneBattle>(QEL_SOURCE_DIR "/Data");
        ASSERT_TRUE(battle_->enter(harness_, LevelChoice{}));
        for (int frame = 0; frame < 60 * 20 && !heroRuns(); ++frame) harness_.stepFrame();
        ASSERT_TRUE(heroRuns()) << harness_.watch().describe();
        EntityMgr::instance()->getPlayer()->skillLevels.assign(11, 1);
    }
    void TearDown() override { battle_->leave(); }

    static RoleControl* hero() { return SceneManager::instance()->getGameRole(); }
    static MenuControl* hud() { return SceneManager::instance()->getMenuCtrl(); }
    bool heroRuns() const { return hero() != nullptr && hero()->getRoleState() == kRoleRun; }
    void seconds(float s) {
        for (int frame = 0; frame < static_cast<int>(s * 60.0f + 0.5f); ++frame) harness_.stepFrame();
    }
    // The hero's skill `id`, once its "effect" event made it (0.3 s into the skill; the dash 0.1 s).
    SkillBase* release(EGameSkillID id) {
        hero()->skillLogic(id);
        seconds(0.35f);
        return id == kSkillGuinu ? hero()->getGuard() : hero()->getSkillEffect();
    }

    BattleHarness harness_;
    std::unique_ptr<StandaloneBattle> battle_;
};

TEST_F(SkillRoadTest, TheIceBodyReducesTheHerosPhysicalDamageAndHealsIt) {
    SkillBase* const skill = release(kSkillBinghunti);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->getParent(), hero());
    EXPECT_FLOAT_EQ(hero()->getDamageReduction()[play::kDamagePhysical], 0.2f);
    const play::DamageInts hit{200, 0, 0, 0, 0};
    const int before = hero()->getHP();
    hero()->hurtLogic(-1, hit, 2, false, 0);
    const int taken = before - hero()->getHP();
    EXPECT_GT(taken, 0);
    seconds(1.05f);  // a tick heals
    EXPECT_GT(hero()->getHP(), before - taken);
    seconds(10.5f);  // over: the reduction is gone, and so is the skill
    EXPECT_FLOAT_EQ(hero()->getDamageReduction()[play::kDamagePhysical], 0.0f);
    EXPECT_EQ(hero()->getSkillEffect(), nullptr);
}

TEST_F(SkillRoadTest, TheDemonBodyGivesSuperArmourForItsTime) {
    ASSERT_NE(release(kSkillXieshenti), nullptr);
    EXPECT_EQ(hero()->getHitLock(), kHitLockSuperArmour);
    EXPECT_FLOAT_EQ(hero()->getDamageReduction()[play::kDamageFire], 0.25f);
    seconds(10.0f);
    EXPECT_NE(hero()->getHitLock(), kHitLockSuperArmour);
    EXPECT_FLOAT_EQ(hero()->getDamageReduction()[play::kDamageFire], 0.0f);
}

TEST_F(SkillRoadTest, TheGuardTakesTheHerosDamage) {
    auto* const guard = dynamic_cast<SkillGuinu*>(release(kSkillGuinu));
    ASSERT_NE(guard, nullptr);
    seconds(0.9f);  // appeared and jumped
    ASSERT_TRUE(hero()->isGuardActive());
    const int hp = hero()->getHP();
    const int guardHp = guard->getGuardHp();
    hero()->hurtLogic(-1, play::DamageInts{50, 0, 0, 0, 0}, 2, false, 0);
    EXPECT_EQ(hero()->getHP(), hp);
    EXPECT_EQ(guard->getGuardHp(), guardHp - 50);
}

TEST_F(SkillRoadTest, TheDashCarriesTheHeroAndGivesTheCardsBackAtItsEnd) {
    const float startX = hero()->getPositionX();
    hero()->skillLogic(kSkillHuben);
    EXPECT_FALSE(hud()->isSkillsEnabled());
    seconds(0.5f);
    ASSERT_NE(hero()->getSkillEffect(), nullptr);
    EXPECT_GT(hero()->getPositionX(), startX + 100.0f);
    EXPECT_FALSE(hud()->isSkillsEnabled());
    seconds(1.5f);  // "changeeffect" at 1.0 s, the end animation and the fade
    EXPECT_TRUE(hud()->isSkillsEnabled());
    EXPECT_EQ(hero()->getSkillEffect(), nullptr);
}

TEST_F(SkillRoadTest, AStrikeHurtsTheLevelsMonsters) {
    ObjectList* const list = ObjectMgr::instance()->getObjectList();
    ASSERT_NE(list, nullptr);
    for (int frame = 0; frame < 60 * 30 && !EntityMgr::instance()->getPlayer()->getBattle()->heroTouchesMonster; ++frame) {
        harness_.stepFrame();
    }
    ASSERT_FALSE(list->getMonsterList().empty()) << harness_.watch().describe();
    int hpBefore = 0;
    for (const MonsterBase* monster : list->getMonsterList()) hpBefore += monster->getHp();
    ASSERT_NE(release(kSkillYanpo), nullptr);
    seconds(0.35f);  // its "attack", 0.3 s after it was made
    int hpAfter = 0;
    for (const MonsterBase* monster : list->getMonsterList()) hpAfter += monster->getHp();
    EXPECT_LT(hpAfter, hpBefore);
}

}  // namespace
