// The Mission module of the player.
#pragma once

#include <vector>

#include "Logic/PlayerModule.h"

class Mission : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    void initMissionItemStatus(const std::vector<int>& list) { states_ = list; }
    void initMissionItemValue(const std::vector<int>& list) { values_ = list; }
    int getMissionItemStatus(int index) const;
    int getMissionItemValue(int index) const;
    std::vector<int> getMissionStatus() const { return states_; }
    const std::vector<int>& missionValues() const { return values_; }

private:
    std::vector<int> states_;
    std::vector<int> values_;
};
