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
// part of it).
//
// Setting a game up (launch, player, scene entry) is outside the timed part; the battle's own
// frames are inside. A run that does not end its level within the harness's frame cap is reported
// as an error, not as a rate.
//
// A fifth run is the whole default road as `scripts/run` plays it: the host executable's fast run
// with the local servers, from the logo and the login through the town's offer, the eight levels,
// the loading relay, the result screens and their chests and the rest stops to the chapter's end,
// every frame drawn into the frame record and the trace written. It is timed from the start of the
// process to its exit (the launch and the tables' load are a small part of it), and its frames are
// those the trace's summary counts. A run whose road fails is reported as an error.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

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

// The frames of a host run as its trace's summary counts them; 0 unless the road was played to
// its end.
long framesOfAHostRun(const std::string& tracePath) {
    std::ifstream trace(tracePath);
    long frames = 0;
    bool done = false;
    for (std::string line; std::getline(trace, line);) {
        if (line.find("] summary: ") == std::string::npos) continue;
        const std::size_t counted = line.find(" received; ");
        if (counted != std::string::npos) frames = std::strtol(line.c_str() + counted + 11, nullptr, 10);
        done = done || line.find("] summary: road done: ") != std::string::npos;
    }
    return done ? frames : 0;
}

void BM_ChapterOneRoadAsTheHostPlaysIt(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qel-host-bench-" + std::to_string(::getpid()));
    const std::string tracePath = (folder / "road.trace").string();
    const std::string command = std::string(QEL_HOST_PATH) + " --data '" QEL_SOURCE_DIR "/Data' --writable '" +
                                (folder / "writable").string() + "/' --trace '" + tracePath +
                                "' --after 0 --seed 1 --start-time 1700000000 >/dev/null 2>&1";
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);  // a fresh device each run
        std::filesystem::create_directories(folder);
        state.ResumeTiming();
        const int status = std::system(command.c_str());
        const long run = framesOfAHostRun(tracePath);
        if (status != 0 || run == 0) {
            state.SkipWithError(("the host did not play the road through; see its trace " + tracePath).c_str());
            return;
        }
        frames += run;
    }
    std::filesystem::remove_all(folder);
    reportRates(state, frames);
}

void BM_ChapterOneLevelAutoBattle(benchmark::State& state) { playLevels(state, kAutoBattleLevel, false, true); }
void BM_StressThirtyRangedPerWave(benchmark::State& state) { playLevels(state, kStressLevel, true); }

}  // namespace

BENCHMARK(BM_ChapterOneLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChapterOneLevelAutoBattle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChapterOneThroughByAutoBattle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StressThirtyRangedPerWave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChapterOneRoadAsTheHostPlaysIt)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
