/*
 * Turns battle events and claims into changes of two parallel lists, state and progress, both
 * indexed by mission table row. The battle rules search the table for the first matching row, go
 * on only while its state is 0, and store and send through `reqTaskRefurbish`. A claim needs state
 * 1, puts the rewards into the bag first and then lets `reqTaskResult` write state 2 and send the
 * grant. Table rows are parsed again on each search; no parsed copy is kept.
 */
#include "Logic/GrantPayload.h"
#include "Logic/Mission.h"

#include <string>

#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Log.h"
#include "Logic/Bag.h"
#include "Logic/IndexedValues.h"
#include "Logic/LogicPorts.h"
#include "Logic/LoginInfoPart.h"
#include "Logic/NumberLists.h"
#include "Logic/Player.h"
#include "Net/Messages.h"

namespace {

constexpr int kTypeLevel = 0;
constexpr int kTypeMonster = 1;

// One row of the mission table as the rules read it.
struct MissionRow {
    int chapter = 0;
    // -1 equals neither type constant, so a row left at this value matches neither the level rule
    // nor the monster rule.
    int type = -1;
    std::vector<int> target;  // type 0: {level}; type 1: {monster skin, count}
};

MissionRow missionRow(const rapidjson::Value& row) {
    MissionRow mission;
    mission.chapter = config::readInt(&row, cols::TblMissionItem::ChapterId);
    mission.type = config::readInt(&row, cols::TblMissionItem::MissionType, -1);
    mission.target = logic::intList(config::readStr(&row, cols::TblMissionItem::MissionValue));
    return mission;
}

const rapidjson::Document& missionTable() { return ConfigDataCenter::instance()->missionItem(); }

// The index of the first row for which `matches(row)` holds, or -1.
template <class Matches>
int firstMission(Matches matches) {
    const rapidjson::Document& table = missionTable();
    // rapidjson allows `Size()` and indexing by number only on an array, so a table that is not
    // one must be turned away before the loop; it then counts as having no match.
    if (!table.IsArray()) {
        return -1;
    }
    for (rapidjson::SizeType i = 0; i < table.Size(); ++i) {
        // The parsed row is a temporary that dies after this test, so `matches` must not keep a
        // reference to it. Callers get the index and parse the row again if they need its target.
        if (matches(missionRow(table[i]))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The rewards of a mission: "{type,id,count}" entries joined by "|"; type 0 and 1 are items, 2
// gold and any other type gouyu. Entries without three numbers are skipped (logged).
std::vector<logic::Reward> missionRewards(int index) {
    std::vector<logic::Reward> rewards;
    const rapidjson::Value* const row = ConfigDataCenter::rowAt(missionTable(), index);
    // For example "{0,12,1}|{2,0,500}" is cut into two entries: one piece of item 12 of type 0,
    // and 500 gold. An empty cell gives no entries and so an empty reward list.
    for (const std::string& entry : logic::splitText(config::readStr(row, cols::TblMissionItem::GiftValue), "|")) {
        const std::vector<int> numbers = logic::intList(entry);
        if (numbers.size() < 3) {
            QEL_LOGE("mission %d: reward \"%s\" is not type,id,count; skipped", index, entry.c_str());
            continue;
        }
        logic::Reward reward{numbers[0], numbers[1], numbers[2]};
        // Unknown types are folded into gouyu here, so the code that grants the rewards meets only
        // four types. An entry "{7,0,50}" becomes 50 gouyu.
        if (reward.type != logic::kItemEquip && reward.type != logic::kItemPlain && reward.type != logic::kItemGold) {
            reward.type = logic::kItemGouyu;
        }
        rewards.push_back(reward);
    }
    return rewards;
}

}  // namespace

int Mission::getMissionItemStatus(int index) const { return logic::valueAt(states_, index); }
int Mission::getMissionItemValue(int index) const { return logic::valueAt(values_, index); }

void Mission::reqTaskRefurbish(int index, int state, int value) {
    if (index < 0) {
        QEL_LOGE("mission %d does not exist; no progress sent", index);
        return;
    }
    // Both lists are changed before they are copied into the request, so the message carries the
    // new entry. The full lists travel each time, not just the changed mission.
    logic::setValueAt(states_, index, state);
    logic::setValueAt(values_, index, value);
    req_task_refurbish request;
    request.mission_status = states_;
    request.mission_values = values_;
    logic::net_calls::send(request, false);
}

void Mission::reqTaskResult(const std::vector<obj_bag_keyValue>& changes, int gold, int gouyu, int index, int state) {
    if (index < 0) {
        QEL_LOGE("mission %d does not exist; no claim sent", index);
        return;
    }
    // Only the state changes on a claim; the progress value stays as it was and is not part of
    // this message.
    logic::setValueAt(states_, index, state);
    req_task_result request;
    logic::putGrant(request, {gold, gouyu, 0, changes, {}, {}});
    request.mission_status = states_;
    logic::net_calls::send(request, false);
}

int Mission::onLevelReached(int chapter, int level) {
    // The first match decides alone: if that mission is already done, a later row with the same
    // chapter and level is not tried. The emptiness test must stand before `target[0]`, since a
    // row may have no target numbers.
    const int index = firstMission([&](const MissionRow& row) {
        return row.chapter == chapter && row.type == kTypeLevel && !row.target.empty() && row.target[0] == level;
    });
    // An index past the end of the state list reads as 0, so a mission the login answer did not
    // list counts as under way.
    if (index < 0 || getMissionItemStatus(index) != 0) {
        return -1;
    }
    reqTaskRefurbish(index, 1, 1);
    return index;
}

int Mission::onMonsterKilled(int chapter, int skinId) {
    const rapidjson::Document& table = missionTable();
    const int index = firstMission([&](const MissionRow& row) {
        return row.chapter == chapter && row.type == kTypeMonster && row.target.size() >= 2 && row.target[0] == skinId;
    });
    if (index < 0 || getMissionItemStatus(index) != 0) {
        return -1;
    }
    // Both lookups are in range: a non-negative index proves that the table is an array holding
    // this row, and the search accepted only targets with at least two numbers.
    const int count = missionRow(table[static_cast<rapidjson::SizeType>(index)]).target[1];
    const int progress = getMissionItemValue(index) + 1;
    // With target {101,5} and a stored value of 3, a kill gives progress 4 and keeps state 0; the
    // next gives 5, which meets the count and sets state 1. After that the state test above stops
    // further counting.
    reqTaskRefurbish(index, progress >= count ? 1 : 0, progress);
    return index;
}

logic::ChapterMissionCounts Mission::chapterMissionCounts(int chapter) const {
    logic::ChapterMissionCounts counts;
    const rapidjson::Document& table = missionTable();
    if (!table.IsArray()) {
        return counts;
    }
    for (rapidjson::SizeType i = 0; i < table.Size(); ++i) {
        if (missionRow(table[i]).chapter != chapter) {
            continue;
        }
        // A claimable mission counts as done too. Three missions with states 0, 1 and 2 give total
        // 3, done 2 and claimable 1.
        const int state = getMissionItemStatus(static_cast<int>(i));
        ++counts.total;
        counts.done += state > 0 ? 1 : 0;
        counts.claimable += state == 1 ? 1 : 0;
    }
    return counts;
}

logic::ServiceResult Mission::claimMission(int index) {
    // The row test rejects an index outside the table, and the state test rejects missions still
    // under way as well as those already claimed, so a second claim of the same mission grants
    // nothing.
    if (ConfigDataCenter::rowAt(missionTable(), index) == nullptr || getMissionItemStatus(index) != 1) {
        QEL_LOGW("mission %d is not claimable (state %d); nothing granted", index, getMissionItemStatus(index));
        return logic::ServiceResult::Unavailable;
    }
    logic::BagGrant grant;
    // The bag comes before the state change: when the grant is refused the mission stays at state
    // 1 and can be claimed again later. On success `grant` holds the bag changes and the gold and
    // gouyu sums that the claim reports.
    if (!player_.getBag()->grantRewards(missionRewards(index), grant,
                                        logic::refusalText(logic::ServiceResult::BagFull))) {
        return logic::ServiceResult::BagFull;
    }
    reqTaskResult(grant.commonChanges, grant.gold, grant.gouyu, index, 2);
    return logic::ServiceResult::Done;
}

void Mission::fillLoginInfo(const ack_login_info& info) {
    // The lists replace the held ones as a whole; nothing is merged with earlier entries.
    logic::whenListGiven(info.mission_status, [this](const std::vector<int>& list) { initMissionItemStatus(list); });
    logic::whenListGiven(info.mission_values, [this](const std::vector<int>& list) { initMissionItemValue(list); });
}
