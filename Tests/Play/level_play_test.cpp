// A seeded level of chapter 1 played from entry to its last wave by the hero's basic attacks, in
// a game of its own (no servers): the level ends with every wave spawned and every monster
// killed, and a second run of the same seed in the same process sees the same battle, frame by
// frame (the digest), while another seed does not. The same levels are played again by
// auto-battle with the player's kit (skills, a dish, a formation), the ultimate fired from the
// HUD as a player would, just as deterministically.
#include <gtest/gtest.h>

#include "BattleHarness.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"

namespace {

BattleOutcome playLevel(long seed, const LevelChoice& level) {
    StandaloneBattle game(QEL_SOURCE_DIR "/Data");
    BattleHarnessOptions options;
    options.seed = seed;
    options.pilot = level.kit;
    BattleHarness harness(options);
    EXPECT_TRUE(game.enter(harness, level)) << "the battle screen did not open";
    BattleOutcome outcome = harness.playToEnd();
    outcome.text += " (" + harness.watch().describeHud() + ")";
    return outcome;
}

}  // namespace

TEST(LevelPlay, AChapterOneLevelIsPlayedToItsLastWaveTheSameWayTwice) {
    struct Case {
        LevelChoice level;
        int monsters;  // the level's waves together
    };
    const Case cases[] = {
        {{1, 1, true}, 2 + 3},  // an opening story before the hero comes
        {{1, 2, true}, 3 + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level.level);
        const BattleOutcome first = playLevel(7, c.level);
        ASSERT_EQ(first.kind, BattleOutcome::LevelEnded) << first.text;
        EXPECT_EQ(first.last.wavesSpawned, first.last.waveCount);
        EXPECT_EQ(first.last.kills, c.monsters) << first.text;
        EXPECT_EQ(first.last.liveMonsters, 0);
        EXPECT_FALSE(first.last.heroDead);
        EXPECT_GT(first.last.heroBlood, 0);

        const BattleOutcome second = playLevel(7, c.level);
        EXPECT_EQ(second.kind, BattleOutcome::LevelEnded) << second.text;
        EXPECT_EQ(second.last.frame, first.last.frame);
        EXPECT_EQ(second.digest, first.digest) << first.text << "\n" << second.text;

        const BattleOutcome other = playLevel(8, c.level);
        EXPECT_NE(other.digest, first.digest) << "the digest does not follow the battle";
    }
}

TEST(LevelPlay, AutoBattleWithSkillsUltimateAndFoodPlaysALevelTheSameWayTwice) {
    struct Case {
        LevelChoice level;
        int monsters;
    };
    const Case cases[] = {
        // Levels long enough for the rage of an ultimate (level 2 ends before it fills).
        {{1, 3, true, true}, 3 + 4 + 1},  // a story between the waves, an elite in the last
        {{1, 4, true, true}, 3 + 4 + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level.level);
        const BattleOutcome first = playLevel(7, c.level);
        ASSERT_EQ(first.kind, BattleOutcome::LevelEnded) << first.text;
        EXPECT_EQ(first.last.kills, c.monsters) << first.text;
        EXPECT_GT(first.last.skillsReleased, 0) << first.text;
        EXPECT_GT(first.last.ultimates, 0) << first.text;
        EXPECT_GT(first.last.dishesEaten, 0) << first.text;

        const BattleOutcome second = playLevel(7, c.level);
        EXPECT_EQ(second.kind, BattleOutcome::LevelEnded) << second.text;
        EXPECT_EQ(second.last.frame, first.last.frame);
        EXPECT_EQ(second.digest, first.digest) << first.text << "\n" << second.text;

        LevelChoice basic = c.level;
        basic.kit = false;
        EXPECT_NE(playLevel(7, basic).digest, first.digest) << "auto-battle played as basic attacks";
    }
}

TEST(LevelPlay, ABattleThatDoesNotEndSaysWhereItStands) {
    struct Case {
        long frameCap;
        float heroBlood;  // the player's blood at entry; 0 keeps the new account's
        BattleOutcome::Kind kind;
        const char* says;
    };
    const Case cases[] = {
        {90, 0.0f, BattleOutcome::FrameCap, "stalled at the frame cap: frame 90: wave 1 of 2, 3 monsters alive, 0 killed"},
        {60L * 60 * 15, 1.0f, BattleOutcome::HeroDied, "the hero died: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        StandaloneBattle game(QEL_SOURCE_DIR "/Data");
        BattleHarnessOptions options;
        options.seed = 7;
        options.frameCap = c.frameCap;
        BattleHarness harness(options);
        game.launch(harness, {1, 2, true});
        if (c.heroBlood > 0.0f) {
            EntityMgr::instance()->getPlayer()->curBlood = c.heroBlood;
        }
        ASSERT_TRUE(game.enterBattle(harness));
        const BattleOutcome outcome = harness.playToEnd();
        EXPECT_EQ(outcome.kind, c.kind) << outcome.text;
        EXPECT_EQ(outcome.text.rfind(c.says, 0), 0u) << outcome.text;
        EXPECT_NE(outcome.text.find("hero in state "), std::string::npos) << outcome.text;
        EXPECT_FALSE(outcome.last.levelEnded);
    }
}
