// Artifacts: ranks, levels and the carried formation's bonus.
#pragma once

#include <vector>

#include "Logic/PlayerModule.h"

class Shenqi : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    // Each list when it has 7 entries, else seven 0s.
    void initShenqiLevel(const std::vector<int>& ranks, const std::vector<int>& levels);
    void clearShenqiPropertyValue();
    void refreshShenqiPropertyValue();

private:
    void applyCarried(float sign);
};
