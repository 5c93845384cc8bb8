// The Pay module of the player.
#pragma once

#include "Logic/PlayerModule.h"

class Pay : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
};
