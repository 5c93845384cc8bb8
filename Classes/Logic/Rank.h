// The rankings the game server keeps: the gold, grade and level rankings of the ranking screen,
// the martial-trial ranking with the profiles of ranked players, the player's own positions, and
// whether the day's trial reward was taken. Each ranking is fetched once per run (the loaded
// flags say whether it has arrived); rows accumulate in arrival order and profiles are kept by
// rank position, the first profile of a position staying. The trial reward table by own rank
// lives here so that the reward panel and the tests read one rule. Main thread only.
#pragma once

#include <map>
#include <vector>

#include "Logic/PlayerModule.h"
#include "Logic/ServiceResult.h"
#include "Net/Messages.h"
#include "Net/NetRecords.h"

namespace logic {

// The trial reward of one rank: trial tokens (item 1 of id 17), gouyu and gold.
struct TrialReward {
    int tokens = 0;
    int gouyu = 0;
    int gold = 0;
};

constexpr int kTrialTokenItemId = 17;

}  // namespace logic

class Rank : public PlayerModule {
public:
    using PlayerModule::PlayerModule;

    // Its part of the login answer.
    void fillLoginInfo(const ack_login_info& info);

    void reqRank();
    void reqWdsl();
    void reqRoleInfo(long long playerId);
    // Marks the day's reward taken, then sends it with its gouyu, gold and the tokens' bag change.
    void reqWdslReward(int gouyu, int gold, const obj_bag_keyValue& change);

    // The trial reward panel's claim: the reward of the own trial rank, once a day; the tokens go
    // into the common bag ("Dialog39" and nothing taken when it is full), then the claim is sent.
    logic::ServiceResult claimTrialReward();

    // Fills the three outputs from the reward table; a rank of 0 or below leaves them as they are.
    static void getWlRankReward(int rank, int& tokens, int& gouyu, int& gold);
    static logic::TrialReward trialRewardOf(int rank);

    // The stored profile of a rank position, or null.
    const obj_rank_playerinfo* findPlayerInfoByIndex(int position) const;

    void addRankGold(const obj_rank_gold& row) { goldRanks.push_back(row); }
    void addRankGrade(const obj_rank_grade& row) { gradeRanks.push_back(row); }
    void addRankLevel(const obj_rank_level& row) { levelRanks.push_back(row); }
    void addRankWdsl(const obj_rank_wdsl& row) { trialRanks.push_back(row); }
    // Keeps the profile under its rank position unless one is stored there.
    void addPlayerInfo(const obj_rank_playerinfo& profile) { profiles.emplace(profile.rank, profile); }
    void removeRankGold() { goldRanks.clear(); }
    void removeRankGrade() { gradeRanks.clear(); }
    void removeRankLevel() { levelRanks.clear(); }
    void removeRankWdsl() { trialRanks.clear(); }
    void removePlayerInfo() { profiles.clear(); }

    // The answers' model effects: each answer's rows replace the earlier rows of its lists, own
    // positions stored, loaded flag set.
    void storeRankings(const ack_rank& answer);
    void storeTrialRanking(const ack_wdsl& answer);

    int ownTrialRank = 0;
    int ownGoldRank = 0;
    int ownGradeRank = 0;
    int ownLevelRank = 0;
    bool trialRewardTaken = false;
    bool rankListsLoaded = false;
    bool trialListLoaded = false;
    std::vector<obj_rank_gold> goldRanks;
    std::vector<obj_rank_grade> gradeRanks;
    std::vector<obj_rank_level> levelRanks;
    std::vector<obj_rank_wdsl> trialRanks;
    std::map<int, obj_rank_playerinfo> profiles;  // by rank position
};
