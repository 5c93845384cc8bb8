// The Jiaoyisuo module of the player.
#pragma once

#include "Logic/PlayerModule.h"

class Jiaoyisuo : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
};
