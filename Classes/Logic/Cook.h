// Dishes: ranks, stars and the carried dish's bonus.
#pragma once

#include <vector>

#include "Logic/PlayerModule.h"

class Cook : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    // Each list when it has 3 entries, else {1, 1, 1}.
    void initCookLevel(const std::vector<int>& ranks, const std::vector<int>& stars);
    void clearCookPropertyValue();
    void refreshCookPropertyValue(int dish);

private:
    void applyDish(int dish, float sign);
};
