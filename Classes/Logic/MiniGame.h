// The miniGame module of the player.
#pragma once

#include "Logic/PlayerModule.h"

class miniGame : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
};
