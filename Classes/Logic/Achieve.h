// Achievement tiers, progress counts and claim states by achievement id (the row position in the
// achievement table). The player counts progress (`Player::chengjiuLogic`); this module keeps the
// three vectors, grows them on demand, and reports them to the game server: the whole state with
// a refresh, and a claimed tier with the reward's bag changes and gouyu.
#pragma once

#include <vector>

#include "Logic/PlayerModule.h"
#include "Net/NetRecords.h"

class Achieve : public PlayerModule {
public:
    using PlayerModule::PlayerModule;

    // Its part of the login answer.
    void fillLoginInfo(const ack_login_info& info);
    int getAchieverLevel(int id) const;
    int getChengjiuCount(int id) const;
    int getIsGetChengjiu(int id) const;
    void initAchieverLevel(const std::vector<int>& list) { levels_ = list; }
    void initChengjiuCount(const std::vector<int>& list) { counts_ = list; }
    void initIsGetChengjiu(const std::vector<int>& list) { states_ = list; }
    void setAchieverLevel(int id, int step);
    void setChengjiuCount(int id, int step);
    void setIsGetChengjiu(int id, int state);
    // Sends the three vectors in `req_achieve_refurbish`.
    void reqAchieveRefurbish();
    // A claim: level[id] += step and state[id] = state (grown with zeros), then
    // `req_achieve_result` with the reward's bag changes, its gouyu and the level and state vectors.
    // The gouyu arrives with the answer; it is not added here.
    void reqAchieveResult(const std::vector<obj_bag_keyValue>& rewards, int gouyu, int id, int step, int state);
    const std::vector<int>& levels() const { return levels_; }
    const std::vector<int>& counts() const { return counts_; }
    const std::vector<int>& states() const { return states_; }

private:
    std::vector<int> levels_;
    std::vector<int> counts_;
    std::vector<int> states_;
};
