// The Activation module of the player.
#pragma once

#include "Logic/PlayerModule.h"

class Activation : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
};
