// Base of the modules that work on the player's values.
#pragma once

#include "Engine/Ref.h"

class Player;

class PlayerModule : public engine::Ref {
public:
    explicit PlayerModule(Player& player) : player_(player) {}

protected:
    Player& player_;
};
