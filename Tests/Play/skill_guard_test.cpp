// The guard: its HP from the hero's maximum, its appear, jump and stand (the hero's guard flag),
// the hero's body reaching it while it stands ahead, the damage it takes in the hero's place with
// its numbers (ranked, zeros left out), death at 0 HP and the hurt animation at 1, its knock-back
// hit, and its leaving when the hero is 640 px past it.
#include <gtest/gtest.h>

#include "Config/HeroProperty.h"
#include "Engine/UIText.h"
#include "GUI/Play/Skill/SkillGuinu.h"
#include "SkillFixture.h"

namespace {

// Row 9: "EffectRate" {150,...}: HP = 5000 x 150 / 100 at level 1. Animations: appear 0.5 s,
// jump 0.3 s, idle 1.0 s looped with "attack" at 0.5 s, hurt 0.3 s, death 0.6 s.
class SkillGuardTest : public SkillFixture {
protected:
    SkillGuinu* guard() { return dynamic_cast<SkillGuinu*>(place(kSkillGuinu)); }
    // Appear, jump and the move of 130 px are over.
    SkillGuinu* standingGuard() {
        SkillGuinu* const skill = guard();
        stepSeconds(0.85f);
        return skill;
    }
    float baseWidth() { return player().getHeroProperty()->bodyRect.width; }
    static int playingTrack(const SkillGuinu& skill) {
        for (int track = 0; track <= SkillGuinu::kDeath; ++track) {
            if (skill.getEffectNode()->getCurrent(track) != nullptr) return track;
        }
        return -1;
    }
};

TEST_F(SkillGuardTest, AppearsJumpsAndStandsAheadOfTheHero) {
    SkillGuinu* const skill = guard();
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->getGuardHp(), 7500);
    EXPECT_EQ(list->skillCount(), 0u);  // kept by the hero alone
    EXPECT_FLOAT_EQ(skill->getEffectNode()->getScaleX(), -0.8f);
    EXPECT_FLOAT_EQ(skill->getEffectNode()->getScaleY(), 0.8f);
    stepSeconds(0.4f);
    EXPECT_EQ(playingTrack(*skill), SkillGuinu::kAppear);
    EXPECT_FALSE(port.guardActive);
    stepSeconds(0.2f);
    EXPECT_EQ(playingTrack(*skill), SkillGuinu::kJump);
    EXPECT_FALSE(port.guardActive);
    stepSeconds(0.3f);
    EXPECT_EQ(playingTrack(*skill), SkillGuinu::kIdle);
    EXPECT_TRUE(port.guardActive);
    EXPECT_FLOAT_EQ(skill->getPositionX(), kHeroX + 100 + 130);
}

TEST_F(SkillGuardTest, BloodAtZeroDiesAtOneIsHurt) {
    struct Case {
        const char* name;
        play::DamageInts damage;
        int hpLeft;
        int track;
        bool guardFlag;
    };
    const Case cases[] = {
        {"exactly to 0", {7000, 0, 500, 0, 0}, 0, SkillGuinu::kDeath, false},
        {"1 left", {7000, 0, 499, 0, 0}, 1, SkillGuinu::kHurt, true},
        {"beyond 0", {9000, 9000, 0, 0, 0}, -10500, SkillGuinu::kDeath, false},
        {"nothing", {0, 0, 0, 0, 0}, 7500, SkillGuinu::kHurt, true},
    };
    SkillGuinu* previous = nullptr;
    for (const Case& c : cases) {
        if (previous != nullptr) previous->removeFromParent();
        SkillGuinu* const skill = standingGuard();
        previous = skill;
        ASSERT_TRUE(port.guardActive) << c.name;
        skill->hurtCallback(c.damage);
        EXPECT_EQ(skill->getGuardHp(), c.hpLeft) << c.name;
        EXPECT_EQ(playingTrack(*skill), c.track) << c.name;
        EXPECT_EQ(port.guardActive, c.guardFlag) << c.name;
    }
}

TEST_F(SkillGuardTest, HurtGoesBackToIdleAndDeathLeaves) {
    SkillGuinu* const skill = standingGuard();
    skill->hurtCallback({100, 0, 0, 0, 0});
    stepSeconds(0.35f);
    EXPECT_EQ(playingTrack(*skill), SkillGuinu::kIdle);
    skill->hurtCallback({7400, 0, 0, 0, 0});
    EXPECT_EQ(playingTrack(*skill), SkillGuinu::kDeath);
    skill->hurtCallback({10, 0, 0, 0, 0});  // a dying guard takes no more
    EXPECT_EQ(skill->getGuardHp(), 0);
    stepSeconds(0.65f);
    EXPECT_LT(skill->getOpacity(), 255);
    stepSeconds(0.25f);
    EXPECT_EQ(skill->getParent(), nullptr);
    EXPECT_FLOAT_EQ(player().heroBodySize.width, baseWidth());
}

TEST_F(SkillGuardTest, DamageNumbersAreRankedByAmountWithoutZeros) {
    SkillGuinu* const skill = standingGuard();
    const std::size_t before = skill->getChildrenCount();
    skill->hurtCallback({30, 0, 10, 20, 0});  // physical 30, fire 10, thunder 20
    std::vector<engine::ui::TextAtlas*> words;
    for (engine::Node* const child : skill->getChildren()) {
        if (auto* const word = dynamic_cast<engine::ui::TextAtlas*>(child)) words.push_back(word);
    }
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(skill->getChildrenCount(), before + 3);
    struct Expected {
        std::string text;
        float y;
        float scale;
    };
    const Expected expected[] = {{"10", 250, 0.7f}, {"20", 300, 0.8f}, {"30", 350, 0.9f}};
    for (const Expected& e : expected) {
        bool found = false;
        for (engine::ui::TextAtlas* const word : words) {
            if (word->getString() != e.text) continue;
            found = true;
            EXPECT_FLOAT_EQ(word->getPositionY(), e.y) << e.text;
            EXPECT_FLOAT_EQ(word->getScale(), e.scale) << e.text;
            EXPECT_EQ(word->getLocalZOrder(), 100);
        }
        EXPECT_TRUE(found) << e.text;
    }
    stepSeconds(0.9f);  // risen and faded out
    EXPECT_EQ(skill->getChildrenCount(), before);
}

TEST_F(SkillGuardTest, TheHerosBodyReachesTheGuardAhead) {
    SkillGuinu* const skill = standingGuard();
    const float guardX = skill->getPositionX();
    struct Case {
        const char* name;
        float heroX;
        float width;
        bool guardFlag;
    };
    const Case cases[] = {
        {"100 px ahead", guardX - 100, baseWidth() + 200, true},
        {"1 px ahead", guardX - 1, baseWidth() + 2, true},
        {"level with the hero", guardX, baseWidth(), false},
        {"behind the hero", guardX + 300, baseWidth(), false},
    };
    for (const Case& c : cases) {
        heroNode->setPositionX(c.heroX);
        step(1);
        EXPECT_FLOAT_EQ(player().heroBodySize.width, c.width) << c.name;
        EXPECT_EQ(port.guardActive, c.guardFlag) << c.name;
        port.guardActive = true;  // only the jump sets it; see that the next case clears it again
    }
    EXPECT_EQ(skill->getParent(), roleLayer);
}

TEST_F(SkillGuardTest, LeavesWhenTheHeroIsMoreThan640PxPast) {
    SkillGuinu* const skill = standingGuard();
    heroNode->setPositionX(skill->getPositionX() + 640);
    stepSeconds(0.5f);
    EXPECT_EQ(skill->getParent(), roleLayer);
    heroNode->setPositionX(skill->getPositionX() + 641);
    stepSeconds(0.3f);
    EXPECT_EQ(skill->getParent(), nullptr);
    EXPECT_FLOAT_EQ(player().heroBodySize.width, baseWidth());
}

TEST_F(SkillGuardTest, ItsStrikeKnocksBackWhatIsInItsBand) {
    // Standing at 430 with its band 500 wide: x 430-930.
    RecordingMonster* const near = addMonster(kHeroX + 300, kHeroY);
    RecordingMonster* const boss = addMonster(kHeroX + 600, kHeroY, 60, 100, kMonsterBoss);
    RecordingMonster* const behind = addMonster(kHeroX + 100, kHeroY);
    SkillGuinu* const skill = standingGuard();
    stepSeconds(0.6f);  // "attack" of the idle loop
    ASSERT_EQ(near->hits.size(), 1u);
    EXPECT_EQ(near->hits[0].attackerState, 17);
    EXPECT_FLOAT_EQ(near->hits[0].vector[play::kDamagePhysical], 0.0f);
    EXPECT_EQ(boss->hits.size(), 1u);
    EXPECT_TRUE(behind->hits.empty());
    EXPECT_TRUE(skill->hasHitBoss());
}

}  // namespace
