/*
 * Sends the ranking requests, stores their answers in the module's lists, and pays out the trial
 * reward. An answer replaces the earlier rows of its lists and sets a loaded flag, while profiles
 * stay until they are removed. The claim depends on two stored values: the own trial rank from the
 * ranking answer and the taken flag from the login answer. It looks up the reward, puts the tokens
 * into the bag, and only then marks the reward taken and sends it.
 */
#include "Logic/GrantPayload.h"
#include "Logic/Rank.h"

#include "Engine/Log.h"
#include "Logic/Bag.h"
#include "Logic/LogicPorts.h"
#include "Logic/LoginInfoPart.h"
#include "Logic/Player.h"
#include "Net/Messages.h"

namespace {

// Rank bands from the best down: the last rank of the band and its reward.
struct RewardBand {
    int lastRank;
    logic::TrialReward reward;
};

// Must stay sorted by last rank, since the first band that fits wins. Rank 37 passes the band
// ending at 10 and lands in the one ending at 50: 80 tokens, 80 gouyu and no gold.
constexpr RewardBand kRewardBands[] = {
    {1, {200, 200, 0}},     {2, {160, 160, 0}},      {3, {120, 120, 0}},     {10, {100, 100, 0}},
    {50, {80, 80, 0}},      {100, {60, 60, 0}},      {1000, {40, 0, 10000}}, {2000, {30, 0, 8000}},
    {5000, {20, 0, 5000}},
};
// Covers every rank past the last band, such as 5001, so a positive rank never goes without a
// reward.
constexpr logic::TrialReward kRewardBeyondBands{10, 0, 3000};

}  // namespace

void Rank::reqRank() {
    req_rank request;
    logic::net_calls::send(request, false);
}

void Rank::reqWdsl() {
    req_wdsl request;
    logic::net_calls::send(request, false);
}

void Rank::reqRoleInfo(long long playerId) {
    req_role_info request;
    request.player_id = playerId;
    logic::net_calls::send(request, false);
}

void Rank::reqWdslReward(int gouyu, int gold, const obj_bag_keyValue& change) {
    // Set before the server answers, so a second claim in the meantime is refused.
    trialRewardTaken = true;
    req_wdsl_reward request;
    request.reward_taken = 1;
    // The grant takes gold before gouyu, the reverse of this method's parameters.
    logic::putGrant(request, {gold, gouyu, 0, {}, {}, {}});
    request.item = change;
    logic::net_calls::send(request, false);
}

logic::ServiceResult Rank::claimTrialReward() {
    const logic::TrialReward reward = trialRewardOf(ownTrialRank);
    // An own rank of 0, its value until a ranking answer is stored, gives an empty reward and ends
    // here.
    if (trialRewardTaken || (reward.tokens == 0 && reward.gouyu == 0 && reward.gold == 0)) {
        QEL_LOGW("trial reward of rank %d: nothing to claim", ownTrialRank);
        return logic::ServiceResult::Unavailable;
    }
    logic::BagGrant grant;
    // The bag comes first because it can refuse: a full bag returns before the taken flag is set,
    // and the claim can be repeated later.
    if (!player_.getBag()->grantRewards({{logic::kItemPlain, logic::kTrialTokenItemId, reward.tokens}}, grant,
                                        logic::refusalText(logic::ServiceResult::BagFull))) {
        return logic::ServiceResult::BagFull;
    }
    // The request carries a single bag change; noBagSlot fills the field when the grant reports
    // none.
    reqWdslReward(reward.gouyu, reward.gold, grant.commonChanges.empty() ? net::noBagSlot() : grant.commonChanges.front());
    return logic::ServiceResult::Done;
}

logic::TrialReward Rank::trialRewardOf(int rank) {
    if (rank <= 0) {
        return {};
    }
    for (const RewardBand& band : kRewardBands) {
        if (rank <= band.lastRank) {
            return band.reward;
        }
    }
    return kRewardBeyondBands;
}

void Rank::getWlRankReward(int rank, int& tokens, int& gouyu, int& gold) {
    if (rank <= 0) {
        return;
    }
    const logic::TrialReward reward = trialRewardOf(rank);
    tokens = reward.tokens;
    gouyu = reward.gouyu;
    gold = reward.gold;
}

// The pointer leads into the profile map: adding profiles leaves it valid, removePlayerInfo does
// not.
const obj_rank_playerinfo* Rank::findPlayerInfoByIndex(int position) const {
    const auto found = profiles.find(position);
    return found == profiles.end() ? nullptr : &found->second;
}

void Rank::storeRankings(const ack_rank& answer) {
    // Each answer holds the three whole lists: a repeated answer replaces them, never adds to them.
    removeRankGold();
    removeRankGrade();
    removeRankLevel();
    for (const obj_rank_gold& row : answer.gold_ranks) {
        addRankGold(row);
    }
    for (const obj_rank_grade& row : answer.grade_ranks) {
        addRankGrade(row);
    }
    for (const obj_rank_level& row : answer.level_ranks) {
        addRankLevel(row);
    }
    ownGoldRank = answer.own_gold_rank;
    ownGradeRank = answer.own_grade_rank;
    ownLevelRank = answer.own_level_rank;
    rankListsLoaded = true;
}

void Rank::storeTrialRanking(const ack_wdsl& answer) {
    removeRankWdsl();  // each answer is the whole ranking: a second one does not add its rows again
    for (const obj_rank_wdsl& row : answer.wdsl_ranks) {
        addRankWdsl(row);
    }
    ownTrialRank = answer.own_wdsl_rank;
    trialListLoaded = true;
    // Profiles are not cleared with the rows, so a position that already has one keeps it when a
    // later answer arrives.
    for (const obj_rank_playerinfo& profile : answer.players) {
        addPlayerInfo(profile);
    }
}

void Rank::fillLoginInfo(const ack_login_info& info) { trialRewardTaken = info.wdsl_reward_taken != 0; }
