// The rankings and the martial trial's own values.
#pragma once

#include <map>
#include <vector>

#include "Logic/PlayerModule.h"
#include "Net/NetRecords.h"

class Rank : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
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
    std::map<int, obj_rank_playerinfo> profiles;  // by rank
};
