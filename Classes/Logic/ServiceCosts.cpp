#include "Logic/ServiceCosts.h"

#include "Engine/Log.h"
#include "Logic/Player.h"

namespace logic {
namespace {

int& balanceOf(Player& player, CostCurrency currency) {
    switch (currency) {
        case kCostGouyu:
            return player.gouyu;
        case kCostDaibi:
            return player.daibi;
        case kCostGold:
            break;
    }
    return player.gold;
}

const char* nameOf(CostCurrency currency) {
    switch (currency) {
        case kCostGouyu:
            return "gouyu";
        case kCostDaibi:
            return "daibi";
        case kCostGold:
            break;
    }
    return "gold";
}

}  // namespace

bool takeCosts(Player& player, std::initializer_list<Cost> costs, const char* operation) {
    for (const Cost& cost : costs) {
        const int balance = balanceOf(player, cost.currency);
        if (cost.amount < 0 || cost.amount > balance) {
            QEL_LOGE("%s refused: %s cost %d against a balance of %d", operation, nameOf(cost.currency),
                     cost.amount, balance);
            return false;
        }
    }
    for (const Cost& cost : costs) {
        balanceOf(player, cost.currency) -= cost.amount;
    }
    return true;
}

}  // namespace logic
