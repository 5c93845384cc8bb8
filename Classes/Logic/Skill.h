// The Skill module of the player.
#pragma once

#include <vector>

#include "Logic/PlayerModule.h"

class Skill : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    // Equipped skills = the list when it has 5 entries, else {0, -1, -1, -1, -1}.
    void initVecSkillPool(const std::vector<int>& list);
    // Skill levels = the list when it has 11 entries, else eleven 1s.
    void initSkillLevel(const std::vector<int>& list);
};
