// Achievement tiers, progress counts and claim states by achievement id.
#pragma once

#include <vector>

#include "Logic/PlayerModule.h"

class Achieve : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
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
    const std::vector<int>& levels() const { return levels_; }
    const std::vector<int>& counts() const { return counts_; }
    const std::vector<int>& states() const { return states_; }

private:
    std::vector<int> levels_;
    std::vector<int> counts_;
    std::vector<int> states_;
};
