// The rest stop's random-event record: {property index, amount, remaining count} or empty.
#pragma once

#include <vector>

#include "Logic/PlayerModule.h"

class Rest : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    std::vector<int> randomEventRecord;
};
