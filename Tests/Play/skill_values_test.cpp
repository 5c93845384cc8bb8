// The skill rules as tables of cases: the level a skill plays at, growth by level, the rage
// multiplier, the strike vectors, the guard's HP and hit total, the ice body's heal, the dash's
// step and the fall of its speed over time, the hero's body behind a guard and the hit band.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "GUI/Play/Rules/SkillValues.h"

using namespace play;

namespace {

TEST(SkillValues, PlayedLevelIsTheListEntryAndNeverBelowOne) {
    struct Case {
        const char* name;
        std::vector<int> levels;
        int id;
        int expected;
    };
    const Case cases[] = {
        {"entry of the id", {1, 4, 7}, 1, 4},
        {"level 0: a skill never learnt plays at 1", {0, 0, 0}, 2, 1},
        {"a negative level plays at 1", {-3}, 0, 1},
        {"beyond the list", {5}, 3, 1},
        {"negative id", {5}, -1, 1},
        {"empty list", {}, 0, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(playedSkillLevel(c.levels, c.id), c.expected) << c.name;
}

TEST(SkillValues, RatesGrowByTheirStepOncePerLevelAboveOne) {
    struct Case {
        const char* name;
        std::vector<float> rates;
        std::vector<float> perLevel;
        int level;
        int count;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"level 1: the plain rates", {150, 30, 20}, {10, 2, 1}, 1, 3, {150, 30, 20}},
        {"level 2: one step", {150, 30, 20}, {10, 2, 1}, 2, 3, {160, 32, 21}},
        {"level 10: nine steps", {150, 30, 20}, {10, 2, 1}, 10, 2, {240, 48}},
        {"only the values asked for", {150, 30, 20}, {10, 2, 1}, 3, 1, {170}},
        {"missing values count as 0", {150}, {}, 4, 3, {150, 0, 0}},
        {"empty row", {}, {}, 1, 2, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grownRates(c.rates, c.perLevel, c.level, c.count), c.expected) << c.name;
    }
}

TEST(SkillValues, RageMultiplierIsOneUnlessPaidThenTheRowsValueOrZero) {
    EXPECT_FLOAT_EQ(rageMultiplier(false, 1.5f), 1.0f);
    EXPECT_FLOAT_EQ(rageMultiplier(false, std::nullopt), 1.0f);
    EXPECT_FLOAT_EQ(rageMultiplier(true, 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(rageMultiplier(true, std::nullopt), 0.0f);
}

TEST(SkillValues, StrikeVectors) {
    struct Case {
        const char* name;
        DamageFloats vector;
        DamageFloats expected;
    };
    // A = 1000, element attack 70, ER 0.8: element (1000 x 150 / 100 + 0.8 x 70) x R, steel 1000 x 30 / 100 x R.
    const Case cases[] = {
        {"fire and steel, R 1", elementAndSteel(kDamageFire, 1000, 70, 150, 30, 0.8f, 1.0f), {300, 0, 1556, 0, 0}},
        {"ice and steel, R 1.5", elementAndSteel(kDamageIce, 1000, 70, 150, 30, 0.8f, 1.5f), {450, 2334, 0, 0, 0}},
        {"poison and steel, R 0", elementAndSteel(kDamagePoison, 1000, 70, 150, 30, 0.8f, 0.0f), {0, 0, 0, 0, 0}},
        {"steel and steel add up", elementAndSteel(kDamagePhysical, 100, 10, 50, 20, 1.0f, 1.0f), {80, 0, 0, 0, 0}},
        {"single thunder", singleElement(kDamageThunder, 1000, 160, 1.5f), {0, 0, 0, 2400, 0}},
    };
    for (const Case& c : cases) {
        for (int type = 0; type < kDamageTypeCount; ++type) {
            EXPECT_FLOAT_EQ(c.vector[type], c.expected[type]) << c.name << " type " << type;
        }
    }
}

TEST(SkillValues, GuardAndIceBodyNumbersAreTruncated) {
    EXPECT_EQ(guardHp(5000, 150), 7500);
    EXPECT_EQ(guardHp(333, 10), 33);   // 33.3
    EXPECT_EQ(guardHp(5000, 0), 0);
    // int(int((5000 x 30 / 100 + 0.8 x 60) / 10) x R): int(154.8) = 154.
    EXPECT_EQ(iceBodyHealPerTick(5000, 30, 0.8f, 60, 1.0f), 154);
    EXPECT_EQ(iceBodyHealPerTick(5000, 30, 0.8f, 60, 1.5f), 231);
    EXPECT_EQ(iceBodyHealPerTick(5000, 30, 0.8f, 60, 1.25f), 192);  // 192.5
    EXPECT_EQ(iceBodyHealPerTick(5000, 30, 0.8f, 60, 0.0f), 0);
    EXPECT_EQ(guardHitTotal({10, 20, 0, 5, 1}), 36);
    EXPECT_EQ(guardHitTotal({INT_MAX, INT_MAX, 0, 0, 0}), INT_MAX);  // held to the int range
    EXPECT_EQ(guardHitTotal({-30, 0, 0, 0, 0}), 0);                   // a negative entry never heals the guard
    EXPECT_EQ(guardHitTotal({-30, 20, 0, 0, 5}), 25);                 // nor offsets the rest of the hit
}

TEST(SkillValues, DashSpeedFallsBySixPerSecondHoweverTheTimeIsCut) {
    struct Case {
        const char* name;
        float dt;
        int frames;
    };
    // 0.75 s in all: the factor goes from 4.5 to 0 whatever the frame rate.
    const Case cases[] = {{"60 fps", 1.0f / 60, 45}, {"120 fps", 1.0f / 120, 90}, {"4 fps", 0.25f, 3},
                          {"one long frame", 0.75f, 1}};
    for (const Case& c : cases) {
        float factor = kDashStartSpeed;
        float moved = 0.0f;
        for (int i = 0; i < c.frames; ++i) {
            moved += dashStep(600.0f, factor, c.dt);
            factor = dashSpeedAfter(factor, c.dt);
        }
        EXPECT_NEAR(factor, 0.0f, 1e-4f) << c.name;
        // Each step uses the factor at its start, so the distance is at least the exact
        // 600 x 4.5 x 0.75 / 2 and nears it as the frames get shorter.
        EXPECT_GE(moved, 600.0f * 4.5f * 0.75f / 2.0f - 0.1f) << c.name;
    }
    // At 1/60 s the factor falls by 0.1 a frame, and the step turns negative below 0.
    EXPECT_NEAR(dashSpeedAfter(4.5f, 1.0f / 60), 4.4f, 1e-5f);
    EXPECT_FLOAT_EQ(dashStep(600.0f, 4.5f, 1.0f / 60), 45.0f);
    EXPECT_LT(dashStep(600.0f, -0.1f, 1.0f / 60), 0.0f);
}

TEST(SkillValues, BodyBehindAGuardAndTheHitBand) {
    EXPECT_FLOAT_EQ(guardedBodyWidth(80, 300, 200), 280);  // 100 ahead: base + 200
    EXPECT_FLOAT_EQ(guardedBodyWidth(80, 200, 200), 80);
    const engine::Rect band = skillHitBand({200, 450}, 320);
    EXPECT_EQ(band, engine::Rect(200, 440, 320, 20));
}

}  // namespace
