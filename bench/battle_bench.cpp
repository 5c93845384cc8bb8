// How fast a whole level is simulated: the frames of a battle played headless at the fixed step of
// 1/60 s, from entry to the end of its last wave, per second of wall time, and that rate as a
// multiple of real time at 60 frames a second ("x_realtime"; the aim for a chapter-1 level is
// 2,000 or more on one core). Level 2 of chapter 1 as the data set has it (two waves of normal
// monsters, basic attacks only); level 4 of chapter 1 (three waves of normal monsters) played by
// auto-battle with the player's kit, skill cards and the ultimate fired from the HUD (with the
// blood below the dish is never needed); and a stress level of three waves of 30 ranged monsters
// each (level 2's row rewritten in memory after the tables load). In these three the hero gets
// blood enough to outlive every wave.
//
// A fourth run plays chapter 1 through: its eight levels one after another by auto-battle with the
// kit, each settled at its end, the hero's blood carried from one level into the next as the
// chapter run carries it (the screens between levels, the relay and the rest stops, are not
// part of it; the host's fast run of the default road reports its own rate).
//
// Setting a game up (launch, player, scene entry) is outside the timed part; the battle's own
// frames are inside. A run that does not end its level within the harness's frame cap is reported
// as an error, not as a rate.
#include <benchmark/benchmark.h>

#include <string>

#include "BattleHarness.h"
#include "Logic/EntityMgr.h"
#include "Logic/HeroProperties.h"
#include "Logic/Player.h"

namespace {

constexpr double kRealTimeFps = 60.0;
constexpr int kStressLevel = 2;
constexpr const char* kRangedMonster = "102";  // a normal monster whose skin shoots
constexpr int kStressMonstersPerWave = 30;
constexpr int kStressWaves = 3;
// The hero's blood in the benchmark: enough to outlive every wave, so each run plays its level to
// the end (a death would end it early and shorten the measured battle).
constexpr float kHeroBlood = 1.0e6f;
// An hour of game time: the hero clears the stress level's 90 monsters one basic attack at a time.
constexpr long kFrameCap = 60L * 60 * 60;

// The level-2 row of chapter 1 holding three waves of 30 ranged monsters and no story.
void rewriteAsStressLevel() {
    StandaloneBattle::LevelRewrite stress;
    for (int wave = 0; wave < kStressWaves; ++wave) {
        stress.monsterIds += (wave == 0 ? "" : "|") + std::string(kRangedMonster);
        stress.monsterSums += (wave == 0 ? "" : "|") + std::to_string(kStressMonstersPerWave);
    }
    stress.waveCount = kStressWaves;
    StandaloneBattle::rewriteLevel(1, kStressLevel, stress);
}

constexpr int kAutoBattleLevel = 4;

// The frames simulated per second of wall time, and as a multiple of real time.
void reportRates(benchmark::State& state, long frames) {
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(frames) / kRealTimeFps, benchmark::Counter::kIsRate);
}

void playLevels(benchmark::State& state, int level, bool stress, bool autoBattle = false) {
    StandaloneBattle game(QEL_SOURCE_DIR "/Data");
    long frames = 0;
    long seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        BattleHarnessOptions options;
        options.seed = seed++;
        options.frameCap = kFrameCap;
        options.pilot = autoBattle;
        BattleHarness harness(options);
        game.launch(harness, LevelChoice{1, level, true, autoBattle});
        if (stress) {
            rewriteAsStressLevel();
        }
        Player& player = *EntityMgr::instance()->getPlayer();
        player.totalProperty[logic::kPropMaxBlood] = kHeroBlood;
        player.curBlood = kHeroBlood;
        const bool entered = game.enterBattle(harness);
        state.ResumeTiming();
        if (!entered) {
            state.SkipWithError("the battle screen did not open");
            break;
        }
        const BattleOutcome outcome = harness.playToEnd();
        if (outcome.kind != BattleOutcome::LevelEnded) {
            state.SkipWithError(outcome.text.c_str());
            break;
        }
        frames += harness.framesRun();
    }
    game.leave();
    reportRates(state, frames);
}

void BM_ChapterOneLevel(benchmark::State& state) { playLevels(state, kStressLevel, false); }
constexpr int kChapterOneLevels = 8;

void BM_ChapterOneThroughByAutoBattle(benchmark::State& state) {
    StandaloneBattle game(QEL_SOURCE_DIR "/Data");
    long frames = 0;
    long seed = 1;
    for (auto _ : state) {
        float blood = 0.0f;  // the new account's at the first level
        for (int level = 1; level <= kChapterOneLevels; ++level) {
            state.PauseTiming();
            BattleHarnessOptions options;
            options.seed = seed++;
            options.pilot = true;
            BattleHarness harness(options);
            game.launch(harness, LevelChoice{1, level, true, true});
            if (blood > 0.0f) {
                EntityMgr::instance()->getPlayer()->curBlood = blood;
            }
            const bool entered = game.enterBattle(harness);
            state.ResumeTiming();
            if (!entered) {
                state.SkipWithError("the battle screen did not open");
                return;
            }
            const BattleOutcome outcome = harness.playToEnd();
            if (outcome.kind != BattleOutcome::LevelEnded) {
                state.SkipWithError(("level " + std::to_string(level) + ": " + outcome.text).c_str());
                return;
            }
            blood = static_cast<float>(outcome.last.heroBlood);
            frames += harness.framesRun();
        }
    }
    game.leave();
    reportRates(state, frames);
}

void BM_ChapterOneLevelAutoBattle(benchmark::State& state) { playLevels(state, kAutoBattleLevel, false, true); }
void BM_StressThirtyRangedPerWave(benchmark::State& state) { playLevels(state, kStressLevel, true); }

}  // namespace

BENCHMARK(BM_ChapterOneLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChapterOneLevelAutoBattle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChapterOneThroughByAutoBattle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StressThirtyRangedPerWave)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
