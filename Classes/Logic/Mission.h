// The chapter missions: a state (0 under way, 1 done and claimable, 2 reward claimed) and a
// progress value per mission, indexed by the mission's row in the mission table, filled by the
// login answer. The battle advances them (a main-chapter level reached, a mission monster
// killed), the mission screen claims them; every change is reported to the game server. The
// rules that decide which mission a level or a kill advances, the chapter counts and the claim
// (rewards into the bag, all or nothing) are here, callable without any screen. Main thread only.
#pragma once

#include <vector>

#include "Logic/PlayerModule.h"
#include "Logic/ServiceResult.h"
#include "Net/NetRecords.h"

namespace logic {

// The missions of a chapter: how many wait to be claimed, are done (claimable or claimed), and
// exist.
struct ChapterMissionCounts {
    int claimable = 0;
    int done = 0;
    int total = 0;
};

}  // namespace logic

class Mission : public PlayerModule {
public:
    using PlayerModule::PlayerModule;

    // Its part of the login answer.
    void fillLoginInfo(const ack_login_info& info);

    void initMissionItemStatus(const std::vector<int>& list) { states_ = list; }
    void initMissionItemValue(const std::vector<int>& list) { values_ = list; }
    // The entry; 0 at or past the end.
    int getMissionItemStatus(int index) const;
    int getMissionItemValue(int index) const;
    std::vector<int> getMissionStatus() const { return states_; }
    const std::vector<int>& missionValues() const { return values_; }

    // state[i] = state and value[i] = value (both grown with zeros), then both sent as lists.
    void reqTaskRefurbish(int index, int state, int value);
    // state[i] = state (grown with zeros), then the reward's bag changes, gold and gouyu and the
    // state list are sent; the gold and gouyu arrive with the answer.
    void reqTaskResult(const std::vector<obj_bag_keyValue>& changes, int gold, int gouyu, int index, int state);

    // --- rules ---
    // A main-chapter level reached: the first mission of the chapter of type 0 whose target is
    // the level is done (when it was not set yet). Its index, or -1 when none changed.
    int onLevelReached(int chapter, int level);
    // A monster of skin `skinId` killed in a main chapter: the first mission of the chapter of
    // type 1 that targets the skin advances by one (done at its count) while it is under way.
    // Its index, or -1 when none changed.
    int onMonsterKilled(int chapter, int skinId);
    logic::ChapterMissionCounts chapterMissionCounts(int chapter) const;
    // Claims a claimable mission: its rewards go into the bag (refused as a whole, with
    // "Dialog39", when they do not all fit), the state becomes 2 and the claim is sent.
    logic::ServiceResult claimMission(int index);

private:
    std::vector<int> states_;
    std::vector<int> values_;
};
