// The dash on a fixed step: it carries the hero from its "move" event on, hits every monster of
// its sweep once however long they stay in it (also one met late), stops at a boss (monsters met
// before it in the same frame were pushed already), loses speed per second rather than per
// frame, bursts over twice its width on "chuxian" (living monsters only, state 20), and at its
// end, or when it is taken away early, gives the HUD's skill cards back.
#include <gtest/gtest.h>

#include <numeric>

#include "GUI/Play/Rules/SkillValues.h"
#include "GUI/Play/Skill/SkillHuben.h"
#include "SkillFixture.h"

namespace {

// Row 1: "AttackDistance" {600,260}: base speed 600, sweep 260 wide; "move" at 0.1 s of its start.
class SkillDashTest : public SkillFixture {
protected:
    SkillHuben* dash() { return dynamic_cast<SkillHuben*>(place(kSkillHuben)); }
    float heroMoved() const { return std::accumulate(port.moves.begin(), port.moves.end(), 0.0f); }
};

TEST_F(SkillDashTest, CarriesTheHeroFromItsMoveEventOn) {
    SkillHuben* const skill = dash();
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->getParent(), heroNode);
    step(3);
    EXPECT_FALSE(skill->isMoving());
    EXPECT_TRUE(port.moves.empty());
    stepSeconds(0.2f);
    EXPECT_TRUE(skill->isMoving());
    ASSERT_FALSE(port.moves.empty());
    // The first step is 600 x 4.5 / 60 = 45 px; each later one 600 x 0.1 / 60 = 1 px less.
    EXPECT_NEAR(port.moves[0], 45.0f, 1e-3f);
    EXPECT_NEAR(port.moves[1], 44.0f, 1e-3f);
    EXPECT_NEAR(heroNode->getPositionX(), kHeroX + heroMoved(), 1e-3f);
    EXPECT_NEAR(skill->getMoveDistance(), heroMoved(), 1e-3f);
}

TEST_F(SkillDashTest, EachMonsterInTheSweepIsHitOnceAlsoWhenMetLate) {
    RecordingMonster* const near = addMonster(kHeroX + 100, kHeroY);
    RecordingMonster* const late = addMonster(kHeroX + 700, kHeroY + 50);  // body 640-700: reached after ~380 px
    RecordingMonster* const above = addMonster(kHeroX + 100, kHeroY + 200);  // never in the 20 px band
    dash();
    std::size_t lateHitFrame = 0;
    for (std::size_t frame = 0; frame < 50; ++frame) {
        step(1);
        if (lateHitFrame == 0 && !late->hits.empty()) lateHitFrame = frame;
    }
    ASSERT_EQ(near->hits.size(), 1u);
    ASSERT_EQ(late->hits.size(), 1u);
    EXPECT_GT(lateHitFrame, 10u);
    EXPECT_TRUE(above->hits.empty());
    for (RecordingMonster* const monster : {near, late}) {
        EXPECT_EQ(monster->hits[0].attackerState, 9);
        EXPECT_FLOAT_EQ(monster->hits[0].vector[play::kDamageFire], 1235.0f);  // (1000 x 1.2 + 0.5 x 70)
    }
    // Pushed along with the hero while it moved.
    EXPECT_GT(near->getPositionX(), kHeroX + 100 + 200);
}

TEST_F(SkillDashTest, ABossStopsTheHeroAndThePushingAtOnce) {
    RecordingMonster* const first = addMonster(kHeroX + 100, kHeroY);                  // in the sweep at once
    RecordingMonster* const boss = addMonster(kHeroX + 500, kHeroY, 60, 100, kMonsterBoss);  // body 440-500
    SkillHuben* const skill = dash();
    const float firstStart = first->getPositionX();
    int framesToBoss = 0;
    while (boss->hits.empty() && framesToBoss < 60) {
        step(1);
        ++framesToBoss;
    }
    ASSERT_EQ(boss->hits.size(), 1u);
    EXPECT_FALSE(skill->isMoving());
    const float heroAtBoss = heroNode->getPositionX();
    const float pushed = first->getPositionX() - firstStart;
    // The first monster, listed before the boss, took the boss frame's step too; the hero did not.
    EXPECT_GT(pushed, heroAtBoss - kHeroX);
    EXPECT_NEAR(pushed - (heroAtBoss - kHeroX), skill->getMoveDistance() - (heroAtBoss - kHeroX), 1e-3f);
    EXPECT_FLOAT_EQ(boss->getPositionX(), kHeroX + 500);
    stepSeconds(0.3f);
    EXPECT_FLOAT_EQ(heroNode->getPositionX(), heroAtBoss);
    EXPECT_FLOAT_EQ(first->getPositionX(), firstStart + pushed);
    EXPECT_FLOAT_EQ(boss->getPositionX(), kHeroX + 500);
    EXPECT_EQ(first->hits.size(), 1u);
    EXPECT_EQ(boss->hits.size(), 1u);
}

TEST_F(SkillDashTest, SpeedFallsPerSecondWhateverTheFrameLength) {
    struct Case {
        const char* name;
        float dt;
    };
    const Case cases[] = {{"60 fps", 1.0f / 60}, {"30 fps", 1.0f / 30}, {"20 fps", 1.0f / 20}};
    for (const Case& c : cases) {
        list->removeAllSkills();
        SkillHuben* const skill = dash();
        // Until "move" (0.1 s) nothing runs; then 0.6 s of dashing.
        while (!skill->isMoving()) step(1, c.dt);
        const float before = skill->getSpeedFactor();
        EXPECT_FLOAT_EQ(before, play::kDashStartSpeed) << c.name;
        stepSeconds(0.6f, c.dt);
        EXPECT_NEAR(skill->getSpeedFactor(), 4.5f - 6.0f * 0.6f, 1e-3f) << c.name;
    }
}

TEST_F(SkillDashTest, TheBurstHitsLivingMonstersWithinTwiceTheSweepOnce) {
    RecordingMonster* const inside = addMonster(kHeroX + 500, kHeroY);   // body 440-500: beyond 260, within 520
    RecordingMonster* const edge = addMonster(kHeroX + 580, kHeroY);     // body 520-580: touches the end
    RecordingMonster* const beyond = addMonster(kHeroX + 590, kHeroY);   // body 530-590
    RecordingMonster* const dead = addMonster(kHeroX + 450, kHeroY);
    dead->markDead();
    SkillHuben* const skill = dash();
    skill->changeSkillEffect();  // before "move", so the hero stays; "chuxian" at 0.1 s of the end
    stepSeconds(0.2f);
    for (RecordingMonster* const monster : {inside, edge}) {
        ASSERT_EQ(monster->hits.size(), 1u);
        EXPECT_EQ(monster->hits[0].attackerState, kDashBurstHitState);
        // E[1] = 2: 1000 x 2 / 100 + 0.5 x 70.
        EXPECT_FLOAT_EQ(monster->hits[0].vector[play::kDamageFire], 55.0f);
        EXPECT_EQ(monster->getMonsterState(), kMonsterWalk);
    }
    EXPECT_TRUE(beyond->hits.empty());
    EXPECT_TRUE(dead->hits.empty());
}

TEST_F(SkillDashTest, TheEndGivesTheCardsBackAndLeaves) {
    SkillHuben* const skill = dash();
    EXPECT_FALSE(port.cardsOn);  // held off from the start
    stepSeconds(0.5f);
    skill->changeSkillEffect();  // the hero's "changeeffect"
    const float heroAtEnd = heroNode->getPositionX();
    stepSeconds(0.3f);
    EXPECT_FLOAT_EQ(heroNode->getPositionX(), heroAtEnd);  // no more moving
    EXPECT_EQ(port.cardsEnabled, 0);
    stepSeconds(0.2f);  // the end animation (0.4 s) has completed
    EXPECT_EQ(port.cardsEnabled, 1);
    EXPECT_TRUE(port.cardsOn);
    stepSeconds(0.35f);  // and the 0.3 s fade
    EXPECT_EQ(list->skillCount(), 0u);
    EXPECT_EQ(skill->getParent(), nullptr);
    EXPECT_EQ(port.cardsEnabled, 1);
}

TEST_F(SkillDashTest, TakenAwayEarlyItStopsAndGivesTheCardsBack) {
    dash();
    stepSeconds(0.3f);
    const std::size_t moves = port.moves.size();
    ASSERT_GT(moves, 0u);
    EXPECT_FALSE(port.cardsOn);
    list->removeAllSkills();  // the hero was stopped
    EXPECT_EQ(port.cardsEnabled, 1);
    EXPECT_TRUE(port.cardsOn);
    stepSeconds(1.0f);
    EXPECT_EQ(port.moves.size(), moves);
    EXPECT_EQ(heroNode->getChildrenCount(), 0u);
}

TEST_F(SkillDashTest, ASkillThatGoesWithTheHerosNodeLeavesTheList) {
    dash();
    place(kSkillXieshenti);
    stepSeconds(0.3f);
    ASSERT_EQ(list->skillCount(), 2u);
    kept.clear();
    heroNode->removeFromParent();  // the hero's node goes, and its children with it
    heroNode = nullptr;
    port.node = nullptr;
    step(1);
    EXPECT_EQ(list->skillCount(), 0u);
    list->removeAllSkills();  // nothing left to reach
    step(1);
}

}  // namespace
