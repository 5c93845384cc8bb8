// The one rule by which a service takes a price off the player's balances before it sends its
// request: every cost of the request must be zero or more and covered by its balance; otherwise
// the request is refused as a whole (logged) and no balance changes, so a balance never goes
// below zero and a negative cost never adds currency behind the server's back.
#pragma once

#include <initializer_list>

#include "Logic/Currency.h"

namespace logic {

struct Cost {
    Currency currency;
    int amount;
};

// Takes every cost off its balance; false (nothing taken) when one is negative or not covered.
bool takeCosts(Player& player, std::initializer_list<Cost> costs, const char* operation);

}  // namespace logic
