// The wave rows of a level read and drawn: the wave's count and candidates, missing and unreadable
// entries, the cap on a wave's size, and the draws of ids and spawn distances on pinned lrand48
// values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/System.h"
#include "GUI/Play/Rules/MonsterWave.h"

namespace {

// Queued draws stand for a uniform U = draw / 2^31, so this one gives the U closest to 1 without
// reaching it.
constexpr long kLargestDraw = 2147483647L;  // 2^31 - 1
constexpr long kHalfDraw = 1073741824L;     // 2^30: U = 0.5

// One row of inputs with the plan expected from them. `wave` counts from 1, and `problem` says
// only whether a problem text is expected, not its wording.
struct WaveCase {
    const char* name;
    const char* ids;
    const char* sums;
    const char* born;
    int wave;
    std::vector<int> candidates;
    int count;
    bool problem;
};

}  // namespace

// In both strings '|' separates the waves. A missing count or an empty candidate list gives 0
// monsters and a problem, while a written count of 0 is a valid empty wave. A count over the cap
// is lowered to the cap and still reported.
TEST(MonsterWave, ReadsTheCountAndCandidatesOfEachWave) {
    const std::vector<WaveCase> cases = {
        {"first wave", "101|101,103", "2|3", "520,900", 1, {101}, 2, false},
        {"second wave", "101|101,103", "2|3", "520,900", 2, {101, 103}, 3, false},
        {"count first of its list", "101", "4,7", "520,900", 1, {101}, 4, false},
        {"no entry for the wave", "101|102", "1|1", "520,900", 3, {}, 0, true},
        {"MonsterSum shorter than MonsterID", "101|102", "1", "520,900", 2, {}, 0, true},
        {"empty candidate list", "101||103", "1|2|1", "520,900", 2, {}, 0, true},
        {"empty count entry", "101|103", "1|", "520,900", 2, {103}, 0, true},
        {"count 0", "101|103", "0|1", "520,900", 1, {101}, 0, false},
        {"negative count", "101", "-3", "520,900", 1, {101}, 0, true},
        {"count above the cap", "101", "100000", "520,900", 1, {101}, play::kMaxWaveMonsters, true},
        {"wave 0", "101", "1", "520,900", 0, {}, 0, true},
        {"no spawn range", "101", "1", "NA", 1, {101}, 1, true},
        {"empty row", "", "", "", 1, {}, 0, true},
    };
    for (const WaveCase& c : cases) {
        const play::WavePlan plan = play::readWave(c.ids, c.sums, c.born, c.wave);
        EXPECT_EQ(plan.candidates, c.candidates) << c.name;
        EXPECT_EQ(plan.count, c.count) << c.name;
        EXPECT_EQ(!plan.problem.empty(), c.problem) << c.name << ": " << plan.problem;
    }
}

// "700" holds one number where two are needed, so the fifth argument becomes both ends of the
// range.
TEST(MonsterWave, ASpawnRangeThatIsNoPairPlacesAtTheFallback) {
    const play::WavePlan plan = play::readWave("101", "1", "700", 1, 640.f);
    EXPECT_FLOAT_EQ(plan.nearest, 640.f);
    EXPECT_FLOAT_EQ(plan.farthest, 640.f);
}

TEST(MonsterWave, DrawsIdsAmongTheCandidatesAndDistancesInTheRange) {
    struct DrawCase {
        const char* name;
        // Three draws for the ids, then one for the distance, all taken from the same queue.
        std::vector<long> draws;
        std::vector<int> ids;
        float distance;  // of the draw that follows the ids
    };
    // Ids are picked by floor(U * 3): 715827883 / 2^31 is just over 1/3 and gives index 1,
    // 1431655766 / 2^31 is just over 2/3 and gives index 2. The distance is 520 + U * 380, so U =
    // 0.5 gives 710.
    const play::WavePlan plan = play::readWave("101,102,103", "3", "520,900", 1);
    const std::vector<DrawCase> cases = {
        {"lowest draws", {0, 0, 0, 0}, {101, 101, 101}, 520.f},
        {"largest draw is the last candidate", {kLargestDraw, kLargestDraw, kLargestDraw, kLargestDraw},
         {103, 103, 103}, 900.f},
        {"middle draws", {kHalfDraw, 715827883L, 1431655766L, kHalfDraw}, {102, 102, 103}, 710.f},
    };
    for (const DrawCase& c : cases) {
        engine::sys::reset();
        for (const long draw : c.draws) {
            engine::sys::queueLrand48({draw});
        }
        // The ids must be drawn before the distance, or the distance would use up the first id's
        // draw.
        EXPECT_EQ(play::drawWaveMonsters(plan), c.ids) << c.name;
        EXPECT_NEAR(play::drawSpawnDistance(plan), c.distance, 0.01f) << c.name;
    }
}

TEST(MonsterWave, AWaveWithoutCandidatesDrawsNothing) {
    engine::sys::reset();
    const play::WavePlan plan = play::readWave("|101", "3|1", "520,900", 1);
    EXPECT_TRUE(play::drawWaveMonsters(plan).empty());
    // No draw was taken: the next value is still the queued one.
    engine::sys::queueLrand48({42});
    EXPECT_EQ(engine::sys::lrand48(), 42);
}
