/*
 * Reads one wave out of a level's three text columns into a plan, then draws monster ids and
 * distances from that plan. Reading takes no random numbers; the two draw functions do. A faulty
 * column does not stop the reading by exception: the plan comes back with what could be read, a
 * count the draws can use and the problems joined in one text.
 */
#include "GUI/Play/Rules/MonsterWave.h"

#include "Logic/NumberLists.h"
#include "Logic/ServiceRandom.h"

namespace play {
namespace {

void addProblem(WavePlan& plan, const std::string& text) {
    plan.problem += plan.problem.empty() ? text : "; " + text;
}

}  // namespace

WavePlan readWave(const std::string& monsterIds, const std::string& monsterSums, const std::string& bornDistances,
                  int wave, float fallbackDistance) {
    // The distances are read before the wave number is checked, so a plan returned early still
    // holds a usable range.
    WavePlan plan;
    const std::vector<float> range = logic::floatList(bornDistances);
    if (range.size() >= 2) {
        plan.nearest = range[0];
        plan.farthest = range[1];
    } else {
        plan.nearest = plan.farthest = fallbackDistance;
        addProblem(plan, "MonsterBornDIS \"" + bornDistances + "\" is no pair lo,hi; monsters appear at " +
                             std::to_string(static_cast<int>(fallbackDistance)));
    }
    if (wave < 1) {
        addProblem(plan, "no wave " + std::to_string(wave));
        return plan;
    }
    // Wave 1 is entry 0. The check above must come first, because a wave of 0 would wrap to a huge
    // unsigned index.
    const std::size_t index = static_cast<std::size_t>(wave - 1);
    const std::vector<std::string> idEntries = logic::splitText(monsterIds, "|");
    const std::vector<std::string> sumEntries = logic::splitText(monsterSums, "|");
    if (index >= idEntries.size() || index >= sumEntries.size()) {
        addProblem(plan, "MonsterID or MonsterSum has no entry for wave " + std::to_string(wave));
        return plan;
    }
    const std::vector<int> sums = logic::intList(sumEntries[index]);
    plan.candidates = logic::intList(idEntries[index]);
    if (sums.empty()) {
        addProblem(plan, "MonsterSum entry \"" + sumEntries[index] + "\" has no count");
        return plan;
    }
    plan.count = sums[0];
    if (plan.count < 0) {
        addProblem(plan, "monster count " + std::to_string(plan.count) + " below 0");
        // A negative count must not reach drawWaveMonsters, where the cast for reserve would turn
        // it into an enormous size.
        plan.count = 0;
    } else if (plan.count > kMaxWaveMonsters) {
        addProblem(plan, "monster count " + std::to_string(plan.count) + " cut to " + std::to_string(kMaxWaveMonsters));
        plan.count = kMaxWaveMonsters;
    }
    // Tested after the count is bounded, so a wave that asks for no monsters may leave its ids
    // empty without a problem being noted.
    if (plan.candidates.empty() && plan.count > 0) {
        addProblem(plan, "MonsterID entry \"" + idEntries[index] + "\" names no monster");
        plan.count = 0;
    }
    return plan;
}

std::vector<int> drawWaveMonsters(const WavePlan& plan) {
    std::vector<int> ids;
    if (plan.candidates.empty()) {
        return ids;
    }
    ids.reserve(static_cast<std::size_t>(plan.count));
    const int n = static_cast<int>(plan.candidates.size());
    for (int i = 0; i < plan.count; ++i) {
        ids.push_back(plan.candidates[static_cast<std::size_t>(logic::pickIndex(n))]);
    }
    return ids;
}

// With ends 100 and 300, a draw of 0.25 gives 150. Equal ends, as with the fallback, give that
// distance but still use up one draw.
float drawSpawnDistance(const WavePlan& plan) {
    return plan.nearest + static_cast<float>(logic::drawUnit()) * (plan.farthest - plan.nearest);
}

}  // namespace play
