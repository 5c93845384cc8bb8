// Soul stones.
#pragma once

#include <vector>

#include "Logic/PlayerModule.h"

class Laohun : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    // The player's soul-stone values = the list when it has 11 entries, else eleven zeros.
    void initCurrLaohunValue(const std::vector<int>& list);
};
