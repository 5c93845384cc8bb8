// Base of the modules that work on the player's values. A module that keeps part of the saved
// state fills it from the login answer (`fillLoginInfo`, marked in PlayerModules.def).
#pragma once

#include "Engine/Ref.h"
#include "Net/MessagesFwd.h"

class Player;

class PlayerModule : public engine::Ref {
public:
    explicit PlayerModule(Player& player) : player_(player) {}

protected:
    Player& player_;
};
