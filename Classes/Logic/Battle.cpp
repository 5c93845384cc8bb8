/*
 * Builds and sends the client's battle requests, and refills the stored battle progress from the
 * login answer. Settlements with pending rewards first open them through the player's bag, so the
 * items are already stored when the message reports the changed slots. Paid resets and sweeps go
 * through `logic::takeCosts` first and return false, sending nothing, when it refuses. The
 * messages copy counters, levels and player values as they stand at the call, so callers must
 * update those before making the request.
 */
#include "Logic/Battle.h"

#include "Common/QelString.h"
#include "Common/QelUtils.h"
#include "Engine/Log.h"
#include "Logic/Achieve.h"
#include "Logic/Bag.h"
#include "Logic/GrantPayload.h"
#include "Logic/LogicPorts.h"
#include "Logic/LoginInfoPart.h"
#include "Logic/NumberLists.h"
#include "Logic/Player.h"
#include "Logic/Rest.h"
#include "Logic/ServiceCosts.h"
#include "Net/Messages.h"
#include "SDK/SDKTalkingData.h"

using qel::QelUtils;

namespace {

// The pending rewards opened for a settlement request.
struct OpenedRewards {
    int gold = 0;
    std::vector<obj_bag_keyValue> commonChanges;
    std::vector<obj_bag_keyValue> starChanges;
};

// The three achievement vectors of a settlement request, in the module's member order.
template <class Message>
void putAchievements(Message& message, const Achieve& achieve) {
    // Copied at the moment of the call, so progress made by this battle has to be counted in
    // `Achieve` before the request is built.
    message.achieve_levels = achieve.levels();
    message.achieve_counts = achieve.counts();
    message.achieve_claimed = achieve.states();
}

template <class Message>
void putRewards(Message& message, const OpenedRewards& opened) {
    // The two zeros are gouyu and daibi: pending rewards are reward strings, and the bag reads
    // only equipment, items, gold and star items from those.
    logic::putGrant(message, {opened.gold, 0, 0, opened.commonChanges, opened.starChanges, {}});
}

}  // namespace

// Adds up the positive entries from index 1 on; entry 0 is left out and zero or negative entries
// count as nothing. {5, 3, -1, 2} gives 3 + 2 = 5, and an empty list gives 0.
int Battle::getPassGameChapter() const {
    int sum = 0;
    for (std::size_t chapter = 1; chapter < chapterLevels_.size(); ++chapter) {
        if (chapterLevels_[chapter] > 0) {
            sum += chapterLevels_[chapter];
        }
    }
    return sum;
}

// Keeps a time when none is stored, when it is faster at the stored level, or when it belongs to a
// higher level, even if slower. With 90 stored at level 4, 80 at level 4 and 120 at level 5
// replace it, while 80 at level 3 does not. The stored level is only compared here, so it has to
// be set after this call, not before.
void Battle::setWDSLTime(int time, int level) {
    if (wdslTime_ == 0 || (time < wdslTime_ && level == wdslLevel_) || wdslLevel_ < level) {
        wdslTime_ = time;
    }
}

// --- reward strings ---

std::string Battle::rewardString(int type, int id, int count) {
    return QelUtils::SplitIntToString(std::vector<int>{type, id, count});
}

// Puts what fits into the bags and returns reward strings for the stored part alone, so a stack
// that fits only partly is listed with its reduced count. `gold` is a running total: the amount
// passed in is kept and the opened gold added. The slot changes are appended to the caller's
// lists.
std::vector<std::string> Battle::openBoxInfo(const std::vector<std::string>& rewards, int& gold,
                                             std::vector<obj_bag_keyValue>& commonChanges,
                                             std::vector<obj_bag_keyValue>& starChanges) {
    logic::BagGrant grant;
    grant.gold = gold;
    player_.getBag()->openBoxInfo(rewards, grant);
    gold = grant.gold;
    commonChanges.insert(commonChanges.end(), grant.commonChanges.begin(), grant.commonChanges.end());
    starChanges.insert(starChanges.end(), grant.starChanges.begin(), grant.starChanges.end());
    // Replaces the equipment of the previous opening, which is freed here; pointers into the old
    // list must not be kept across a call.
    newEquipment = std::move(grant.newEquipment);
    // The event gets the running total, not just the gold opened here: 100 passed in plus 50
    // opened reports 150.
    if (gold > 0) {
        SDKTalkingData::instance()->onEventGetGold(gold);
    }
    std::vector<std::string> granted;
    for (const logic::Reward& reward : grant.granted) {
        // A gold reward string carries its amount as the second value, where other types have
        // their id, so 500 gold is written with 500 in both the second and third place.
        const bool isGold = reward.type == logic::kItemGold;
        granted.push_back(rewardString(reward.type, isGold ? reward.count : reward.id, reward.count));
    }
    return granted;
}

// --- requests ---

namespace {

// Afterwards `pendingRewards` holds what was really granted, not an empty list. It must be filled
// anew before the next settlement, or the same rewards would be granted again.
OpenedRewards openPending(Battle& battle) {
    OpenedRewards opened;
    const std::vector<std::string> pending = battle.pendingRewards;
    battle.pendingRewards = battle.openBoxInfo(pending, opened.gold, opened.commonChanges, opened.starChanges);
    return opened;
}

}  // namespace

void Battle::reqBattleMainStart() {
    req_battle_main_start message;
    message.blood = player_.curBlood;
    message.rage = player_.rage;
    message.chapter_saved_levels = savedLevelIds_;
    message.chapter_counts = chapterCounts_;
    logic::net_calls::send(message, false);
}

void Battle::reqBattleCopyStart() {
    req_battle_copy_start message;
    message.blood = player_.curBlood;
    message.rage = player_.rage;
    logic::net_calls::send(message, false);
}

// The gold comes from the caller and goes out without bag changes. Pending rewards are not opened
// here and stay for a later settlement such as `reqBattleMainTongguan`.
void Battle::reqBattleMainEnd(int gold) {
    req_battle_main_end message;
    logic::putGrant(message, {gold, 0, 0, {}, {}, {}});
    message.good_boxes = player_.goodBoxInfo;
    message.common_boxes = player_.commonBoxInfo;
    message.chapter_levels = chapterLevels_;
    message.chapter_saved_levels = savedLevelIds_;
    message.rest_list = player_.getRest()->randomEventRecord;
    message.current_chapter = currentChapter_;
    message.total_property = player_.totalProperty;
    message.soul_stones = player_.soulStones;
    message.exp = player_.exp;
    message.level = player_.level;
    message.free_points = player_.freePoints;
    putAchievements(message, *player_.getAchieve());
    logic::net_calls::send(message, false);
}

void Battle::reqBattleMainTongguan() {
    const OpenedRewards opened = openPending(*this);
    req_battle_main_tongguan message;
    putRewards(message, opened);
    logic::net_calls::send(message, false);
}

void Battle::reqBattleJYEnd() {
    const OpenedRewards opened = openPending(*this);
    req_battle_jy_end message;
    message.exp = player_.exp;
    message.level = player_.level;
    message.free_points = player_.freePoints;
    message.jy_counts = jyCounts_;
    message.jy_levels = jyLevels_;
    putRewards(message, opened);
    putAchievements(message, *player_.getAchieve());
    logic::net_calls::send(message, false);
}

void Battle::reqBattleZYEnd() {
    const OpenedRewards opened = openPending(*this);
    req_battle_zy_end message;
    // Only reports the price of the run; this method takes no gouyu from the player.
    message.zy_gouyu_cost = zyRunPrice;
    message.zy_counts = zyCounts_;
    message.zy_levels = zyLevels_;
    putRewards(message, opened);
    putAchievements(message, *player_.getAchieve());
    logic::net_calls::send(message, false);
}

void Battle::reqBattleXZEnd() {
    const OpenedRewards opened = openPending(*this);
    req_battle_xz_end message;
    message.xz_level = xzLevel_;
    putRewards(message, opened);
    putAchievements(message, *player_.getAchieve());
    logic::net_calls::send(message, false);
}

void Battle::reqBattleWDSLEnd() {
    const OpenedRewards opened = openPending(*this);
    req_battle_wd_end message;
    message.wdsl_level = wdslLevel_;
    message.wdsl_count = wdslCount_;
    message.wdsl_time = wdslTime_;
    putRewards(message, opened);
    putAchievements(message, *player_.getAchieve());
    logic::net_calls::send(message, false);
}

void Battle::reqBattleGiveup() {
    req_battle_giveup message;
    message.total_property = player_.totalProperty;
    message.soul_stones = player_.soulStones;
    message.chapter_saved_levels = savedLevelIds_;
    message.rest_list = player_.getRest()->randomEventRecord;
    logic::net_calls::send(message, false);
}

// The parameters run gouyu, gold, daibi, while the cost list starts with gold; each amount is tied
// to its currency by name, so the order matters only to callers. `chapterCounts_` is sent as it
// stands and is not reset here.
bool Battle::reqBattleMainReset(int gouyu, int gold, int daibi) {
    if (!logic::takeCosts(player_, {{logic::Currency::Gold, gold}, {logic::Currency::Gouyu, gouyu}, {logic::Currency::Daibi, daibi}},
                          "chapter reset")) {
        return false;
    }
    req_battle_main_reset message;
    message.gouyu_cost = gouyu;
    message.gold_cost = gold;
    message.daibi_cost = daibi;
    message.chapter_counts = chapterCounts_;
    logic::net_calls::send(message, false);
    return true;
}

bool Battle::reqBattleJYReset(int gouyu) {
    if (!logic::takeCosts(player_, {{logic::Currency::Gouyu, gouyu}}, "elite reset")) {
        return false;
    }
    req_battle_jy_reset message;
    message.gouyu_cost = gouyu;
    message.jy_counts = jyCounts_;
    logic::net_calls::send(message, false);
    return true;
}

void Battle::reqBattleXZSweepStart() {
    req_battle_xz_sweepstart message;
    message.xz_sweep_timer = xzSweepTimer_;
    message.xz_sweep_count = xzSweepCount_;
    logic::net_calls::send(message, false);
}

bool Battle::reqBattleXZSweepEnd(int gouyu, const obj_bag_keyValue& change, const std::vector<obj_bag_keyValue>& changes) {
    if (!logic::takeCosts(player_, {{logic::Currency::Gouyu, gouyu}}, "XZ sweep end")) {
        return false;
    }
    req_battle_xz_sweepend message;
    message.xz_sweep_timer = xzSweepTimer_;
    message.gouyu_cost = gouyu;
    // "No stack" is index -1 with the empty string, never slot 0.
    message.item = change.key < 0 ? net::noBagSlot() : change;
    // `changes` goes out as common-bag changes; the star-item list stays empty.
    logic::putGrant(message, {0, 0, 0, changes, {}, {}});
    logic::net_calls::send(message, false);
    return true;
}

// Here `gold` is a reward reported with the bag changes, unlike in `reqBattleMainReset`, where it
// is a cost. Only `gouyu` is charged.
bool Battle::reqBattleZYSweep(int gouyu, int gold, const std::vector<obj_bag_keyValue>& commonChanges,
                              const std::vector<obj_bag_keyValue>& starChanges) {
    if (!logic::takeCosts(player_, {{logic::Currency::Gouyu, gouyu}}, "ZY sweep")) {
        return false;
    }
    req_battle_zy_sweep message;
    message.gouyu_cost = gouyu;
    message.zy_counts = zyCounts_;
    logic::putGrant(message, {gold, 0, 0, commonChanges, starChanges, {}});
    logic::net_calls::send(message, false);
    return true;
}

void Battle::fillLoginInfo(const ack_login_info& info) {
    logic::whenListGiven(info.zy_counts, [this](const std::vector<int>& list) { initGameCopyZYCount(list); });
    logic::whenListGiven(info.zy_levels, [this](const std::vector<int>& list) { initGameCopyZYLevel(list); });
    logic::whenListGiven(info.jy_counts, [this](const std::vector<int>& list) { initGameCopyJYCount(list); });
    logic::whenListGiven(info.jy_levels, [this](const std::vector<int>& list) { initGameCopyJYLevel(list); });
    logic::whenListGiven(info.chapter_levels, [this](const std::vector<int>& list) { initGameChapterLevel(list); });
    logic::whenListGiven(info.chapter_counts, [this](const std::vector<int>& list) { initGameChapterCount(list); });
    // An empty list is replaced by a single -1 at position 0 instead of being passed to the
    // initialiser.
    if (info.chapter_saved_levels.empty()) {
        setInChapterSaveLevelId(0, -1);
    } else {
        initInChapterSaveLevelId(info.chapter_saved_levels.values());
    }
    setGameCopyXZLevel(info.xz_level);
    setGameCopyXZSweepCount(info.xz_sweep_count);
    setGameCopyXZSweepTimer(info.xz_sweep_timer);
    // The time must go in before the level, because `setWDSLTime` compares against the level
    // stored so far. With 50 stored at level 3 and an answer of 70 at level 4, this order accepts
    // 70; with the level already raised to 4, the slower 70 would be dropped and 50 would stay
    // beside level 4.
    setWDSLTime(info.wdsl_time, info.wdsl_level);
    setWDSLLevel(info.wdsl_level);
    setWDSLCount(info.wdsl_count);
    saveCurrGameChapter(info.current_chapter);
}
