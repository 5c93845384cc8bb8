// What a rest stop holds for one visit, decided once when the stop is built, from the rest
// level's `TblGameRest` row and a stream of uniform draws in [0, 1]: the reward items lying in the
// eight reward places, the random events, at most one hidden event, the fixed NPCs that are
// present and the NPCs drawn from the row's pool for the NPC places. The rules are pure (the
// draws are passed in) so that a seeded stream gives the same visit every time; the screen only
// shows the plan.
//
// Draws are taken in this order, one fresh number each: reward rate, reward count, then per reward
// its place (again while the place is taken) and its index; random-event rate, then picks until
// enough distinct ids; hidden-event rate and its pick; one draw per lantern-riddle NPC in the
// fixed list; pool picks until enough distinct ids. A pick from n entries is trunc(u x n), at most
// n - 1; a rate passes when u x 100 <= rate.
//
// Thin data never hangs a visit: every count is held to what the row can give (reward count to
// the places, distinct counts to the distinct ids of their list, pool NPCs also to the NPC
// places), and a draw-until-new loop that has not found a new value after `kDrawsPerPick` draws
// takes the first unused value in list order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Config/JsonWraper.h"

namespace town {

// The engine's uniform number in [0, 1] (1.0 possible).
using UniformDraw = std::function<float()>;

// `ERestItemType` ids with a fixed role at the rest stop.
enum ERestItemType : int {
    REST_ITEM_FRUIT = 5,
    REST_ITEM_FLOWER = 6,
    REST_ITEM_BEES = 7,
    REST_ITEM_LUTE_GIRL = 8,
    REST_ITEM_SCOUT = 13,
    REST_ITEM_HUICHENG = 14,
    REST_ITEM_BLACKSMITH = 16,
    REST_ITEM_DEALER = 17,
    REST_ITEM_MARKET = 18,
    REST_ITEM_ALTAR = 19,
    REST_ITEM_RIDDLES = 20,
    REST_ITEM_MYSTERY_MAN = 21,
    REST_ITEM_SOUL_SHOP = 22,
};

// `ERestLevelType`: the kind of an encounter, as the encounter dialog takes it.
enum ERestLevelType : int {
    REST_KIND_REWARD = 0,
    REST_KIND_RANDOM_EVENT = 1,
    REST_KIND_HIDDEN_EVENT = 3,
};

constexpr int kRewardPlaces = 8;       // "Panel_pos_1".."Panel_pos_8"
constexpr int kPoolNpcPlaces = 4;      // "Panel_npc1".."Panel_npc4"
constexpr int kDrawsPerPick = 64;
constexpr float kRiddlesPresence = 0.5f;

// The columns of a `TblGameRest` row the visit reads.
struct RestRow {
    std::vector<int> rates;           // "RandomRate": [0] rewards, [1] random events, [3] hidden event
    std::vector<int> rewardIds;       // "RewardID"
    int rewardMin = 0;                // "RewardCount" min, max (one number: both)
    int rewardMax = 0;
    std::vector<int> randomEventIds;  // "RandomEventID"
    int randomEventCount = 0;         // "RandomEventCount"
    std::vector<int> hiddenEventIds;  // "HideEventID"
    std::vector<int> fixedNpcIds;     // "NPCID": only 13, 14 and 20 are kept
    std::vector<int> npcPool;         // "NPCRandomID"
    int npcCount = 0;                 // "NPCCount"
    bool scoutWants = false;          // "ChihouItem" is not "NA"
};

// The row read, bad entries logged and dropped; a null row (logged by the caller) gives an empty
// visit.
RestRow readRestRow(const rapidjson::Value* row);

struct RewardPlacement {
    int place = 0;  // 0..7: "Panel_pos_" + (place + 1)
    int index = 0;  // into "RewardID"
};

struct EncounterPlan {
    std::vector<RewardPlacement> rewards;
    std::vector<int> randomEvents;  // indexes into "RandomEventID", distinct ids, in draw order
    int hiddenEvent = -1;           // index into "HideEventID", -1 none
    std::vector<int> fixedNpcs;     // ids present, in list order
    std::vector<int> poolNpcs;      // ids for "Panel_npc1", "Panel_npc2", ...
};

// The tutorial's NPC lists, which replace the drawn pool at two rest levels while their guide
// item is not done: 12 before item 18, 21 before item 21. Empty when none applies.
std::vector<int> guidePoolOverride(int restLevelId, const std::function<bool(int item)>& itemDone);

// The whole visit, draws taken in the documented order.
EncounterPlan planEncounters(const RestRow& row, int restLevelId, const std::function<bool(int item)>& itemDone,
                             const UniformDraw& draw);

// --- The draw rules, one each ---
// trunc(u x n) held to 0..n - 1; 0 for an empty list.
int pickIndex(float u, int n);
// u x 100 <= rate.
bool ratePasses(float u, int rate);
// trunc(min + u x (max - min + 1)) held to min..max (a reversed pair is put in order).
int drawCount(float u, int min, int max);

}  // namespace town
