/*
 * Parses a rest level's row into a RestRow and turns that into an EncounterPlan of indexes and
 * ids; nothing here touches the screen. The planners in the unnamed namespace share only the
 * stream behind `draw`, so their call order in planEncounters() and the number of draws each takes
 * decide what the later ones receive. Rewards, random events and the hidden event spend a rate
 * draw first and stop there when it fails. The pick loops end because their counts are held to the
 * distinct values available before the loop starts.
 */
#include "GUI/Town/RestEncounters.h"

#include <algorithm>
#include <cmath>

#include "Common/QelUtils.h"
#include "Config/TableColumns.h"
#include "Engine/Log.h"

namespace town {

namespace {

// Slots of the rate list; they equal the matching REST_KIND_* values, and slot 2 is not read here.
constexpr int kRewardRate = 0;
constexpr int kRandomEventRate = 1;
constexpr int kHiddenEventRate = 3;

bool contains(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The upper bound for a draw-until-new loop: {5, 5, 7} gives 2, so a third distinct pick is never
// asked for.
int distinctCount(const std::vector<int>& values) {
    std::vector<int> seen;
    for (const int value : values) {
        if (!contains(seen, value)) {
            seen.push_back(value);
        }
    }
    return static_cast<int>(seen.size());
}

// A list too short for the slot counts as rate 0, which ratePasses() lets through only on a draw
// of exactly 0.
int rateAt(const RestRow& row, int slot) {
    return slot < static_cast<int>(row.rates.size()) ? row.rates[static_cast<std::size_t>(slot)] : 0;
}

// Draws an index into `ids` until its id is not in `chosen`; after `kDrawsPerPick` draws the
// first index whose id is not chosen. -1 when every id is chosen.
int pickNewId(const std::vector<int>& ids, const std::vector<int>& chosen, const UniformDraw& draw) {
    const int n = static_cast<int>(ids.size());
    // `ids` must not be empty, since the first try already indexes it. Each try uses up one draw,
    // even a rejected one, while the scan below uses none. With ids {5, 5, 7} and 5 chosen, only
    // index 2 is accepted.
    for (int tries = 0; tries < kDrawsPerPick; ++tries) {
        const int index = pickIndex(draw(), n);
        if (!contains(chosen, ids[static_cast<std::size_t>(index)])) {
            return index;
        }
    }
    for (int index = 0; index < n; ++index) {
        if (!contains(chosen, ids[static_cast<std::size_t>(index)])) {
            QEL_LOGW("rest stop: no new pick within %d draws; the first unused entry is taken", kDrawsPerPick);
            return index;
        }
    }
    return -1;
}

std::vector<RewardPlacement> planRewards(const RestRow& row, const UniformDraw& draw) {
    std::vector<RewardPlacement> rewards;
    if (!ratePasses(draw(), rateAt(row, kRewardRate))) {
        return rewards;
    }
    // The count is drawn before the id list is checked, so an empty list still uses this draw. A
    // row asking for 12 is cut to the 8 places.
    const int count = std::min(kRewardPlaces, drawCount(draw(), row.rewardMin, row.rewardMax));
    if (row.rewardIds.empty()) {
        if (count > 0) {
            QEL_LOGE("TblGameRest: reward items passed their rate but \"RewardID\" names none");
        }
        return rewards;
    }
    std::vector<int> used;
    std::vector<int> places;
    for (int p = 0; p < kRewardPlaces; ++p) {
        places.push_back(p);
    }
    while (static_cast<int>(rewards.size()) < count) {
        RewardPlacement placed;
        // At most 8 rewards are asked of 8 places, so a free place exists on each pass and -1
        // cannot come back.
        placed.place = places[static_cast<std::size_t>(pickNewId(places, used, draw))];
        used.push_back(placed.place);
        // Only places are kept distinct; the same reward index may be drawn for several places.
        placed.index = pickIndex(draw(), static_cast<int>(row.rewardIds.size()));
        rewards.push_back(placed);
    }
    return rewards;
}

std::vector<int> planRandomEvents(const RestRow& row, const UniformDraw& draw) {
    std::vector<int> picked;
    if (!ratePasses(draw(), rateAt(row, kRandomEventRate))) {
        return picked;
    }
    // A negative count becomes 0, and 3 events asked of {5, 5, 7} become 2.
    const int count = std::clamp(row.randomEventCount, 0, distinctCount(row.randomEventIds));
    if (count < row.randomEventCount) {
        QEL_LOGW("TblGameRest: %d random events asked of %d distinct ids", row.randomEventCount, count);
    }
    std::vector<int> chosenIds;
    while (static_cast<int>(picked.size()) < count) {
        const int index = pickNewId(row.randomEventIds, chosenIds, draw);
        // Ids are remembered here while the result holds indexes, so a second entry with the same
        // id is refused too.
        chosenIds.push_back(row.randomEventIds[static_cast<std::size_t>(index)]);
        picked.push_back(index);
    }
    return picked;
}

int planHiddenEvent(const RestRow& row, const UniformDraw& draw) {
    if (!ratePasses(draw(), rateAt(row, kHiddenEventRate))) {
        return -1;
    }
    if (row.hiddenEventIds.empty()) {
        QEL_LOGE("TblGameRest: the hidden event passed its rate but \"HideEventID\" names none");
        return -1;
    }
    return pickIndex(draw(), static_cast<int>(row.hiddenEventIds.size()));
}

std::vector<int> planFixedNpcs(const RestRow& row, const UniformDraw& draw) {
    std::vector<int> present;
    for (const int id : row.fixedNpcIds) {
        // The id test stands first so that only a riddles entry takes a draw; swapping the
        // operands would shift the numbers the pool gets.
        if (id == REST_ITEM_RIDDLES && draw() > kRiddlesPresence) {
            continue;
        }
        present.push_back(id);
    }
    return present;
}

std::vector<int> planPool(const RestRow& row, const UniformDraw& draw) {
    const int count = std::clamp(row.npcCount, 0, std::min(kPoolNpcPlaces, distinctCount(row.npcPool)));
    if (count < row.npcCount) {
        QEL_LOGW("TblGameRest: %d pool NPCs asked, %d can stand here", row.npcCount, count);
    }
    std::vector<int> ids;
    while (static_cast<int>(ids.size()) < count) {
        // The ids picked so far double as the exclusion list, because this plan stores ids and not
        // indexes.
        ids.push_back(row.npcPool[static_cast<std::size_t>(pickNewId(row.npcPool, ids, draw))]);
    }
    return ids;
}

}  // namespace

int pickIndex(float u, int n) {
    if (n <= 0) {
        return 0;
    }
    const float scaled = std::floor(std::max(0.f, u) * static_cast<float>(n));
    // A draw of 1.0 would land one past the end: u = 1 with n = 4 scales to 4 and is held to 3.
    return std::min(n - 1, static_cast<int>(scaled));
}

// The bound is inclusive: u = 0.25 passes a rate of 25, and a rate of 100 passes for the whole
// range of draws.
bool ratePasses(float u, int rate) { return u * 100.f <= static_cast<float>(rate); }

int drawCount(float u, int min, int max) {
    if (min > max) {
        std::swap(min, max);
    }
    // The + 1 gives max a full share: for 2..4, u = 0.5 gives 3.5, so 3, and u = 1 gives 5, held
    // to 4.
    const float drawn = std::floor(static_cast<float>(min) + u * static_cast<float>(max - min + 1));
    return std::clamp(static_cast<int>(drawn), min, max);
}

RestRow readRestRow(const rapidjson::Value* row) {
    namespace c = cols::TblGameRest;
    RestRow out;
    if (row == nullptr) {
        return out;
    }
    out.rates = qel::QelUtils::ReadIntList(config::readStr(row, c::RandomRate));
    out.rewardIds = qel::QelUtils::ReadIntList(config::readStr(row, c::RewardID));
    const std::vector<int> counts = qel::QelUtils::ReadIntList(config::readStr(row, c::RewardCount));
    if (!counts.empty()) {
        // Negative counts become 0; a reversed pair is kept as it is, since drawCount() puts it in
        // order.
        out.rewardMin = std::max(0, counts.front());
        out.rewardMax = std::max(0, counts.size() > 1 ? counts[1] : counts.front());
    }
    out.randomEventIds = qel::QelUtils::ReadIntList(config::readStr(row, c::RandomEventID));
    out.randomEventCount = config::readInt(row, c::RandomEventCount);
    out.hiddenEventIds = qel::QelUtils::ReadIntList(config::readStr(row, c::HideEventID));
    for (const int id : qel::QelUtils::ReadIntList(config::readStr(row, c::NPCID))) {
        if (id == REST_ITEM_SCOUT || id == REST_ITEM_HUICHENG || id == REST_ITEM_RIDDLES) {
            out.fixedNpcIds.push_back(id);
        } else {
            QEL_LOGE("TblGameRest: \"NPCID\" %d has no place at the rest stop; left out", id);
        }
    }
    out.npcPool = qel::QelUtils::ReadIntList(config::readStr(row, c::NPCRandomID));
    out.npcCount = config::readInt(row, c::NPCCount);
    out.scoutWants = config::readStr(row, c::ChihouItem, "NA") != "NA";
    return out;
}

std::vector<int> guidePoolOverride(int restLevelId, const std::function<bool(int item)>& itemDone) {
    // List order is place order: here the blacksmith takes the first NPC place and the fourth
    // stays unused.
    if (restLevelId == 12 && !itemDone(18)) {
        return {REST_ITEM_BLACKSMITH, REST_ITEM_MYSTERY_MAN, REST_ITEM_MARKET};
    }
    if (restLevelId == 21 && !itemDone(21)) {
        return {REST_ITEM_BLACKSMITH, REST_ITEM_SOUL_SHOP, REST_ITEM_MARKET, REST_ITEM_MYSTERY_MAN};
    }
    return {};
}

EncounterPlan planEncounters(const RestRow& row, int restLevelId, const std::function<bool(int item)>& itemDone,
                             const UniformDraw& draw) {
    EncounterPlan plan;
    plan.rewards = planRewards(row, draw);
    plan.randomEvents = planRandomEvents(row, draw);
    plan.hiddenEvent = planHiddenEvent(row, draw);
    plan.fixedNpcs = planFixedNpcs(row, draw);
    plan.poolNpcs = planPool(row, draw);
    // The override is applied after the pool has been drawn, so the number of draws taken does not
    // depend on the guide's progress.
    std::vector<int> guided = guidePoolOverride(restLevelId, itemDone);
    if (!guided.empty()) {
        plan.poolNpcs = std::move(guided);
    }
    return plan;
}

}  // namespace town
