/*
 * Charges a list of costs in two passes, the first checking each amount and returning at the first
 * one refused, the second subtracting, so a refusal leaves the earlier costs in the list untaken.
 */
#include "Logic/ServiceCosts.h"

#include "Engine/Log.h"

namespace logic {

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
