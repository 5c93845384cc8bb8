// The Pet module of the player.
#pragma once

#include "Logic/PlayerModule.h"

class Pet : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    int petOutputKind = 0;  // -2 away, -1 back with a find to draw, 0.. the find drawn
    int petFood = 0;        // food bar; the minutes left while away
    int petHappiness = 0;
};
