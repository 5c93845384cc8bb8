/*
 * Works out a revive offer from the revives used: with two used and prices 10, 20, the index stops
 * at 1, the price is 20 and one is left.
 */
#include "GUI/Play/Rules/RevivePrice.h"

#include <algorithm>

namespace play {

RevivePrice revivePrice(int revivesUsed, const std::vector<int>& prices) {
    RevivePrice out;
    const int used = std::max(0, revivesUsed);
    out.left = std::max(0, kMaxPaidRevives - used);
    out.countAfter = used + 1;
    if (prices.empty()) {
        return out;
    }
    const int last = static_cast<int>(prices.size()) - 1;
    out.index = std::min(used, last);
    out.price = std::max(0, prices[static_cast<std::size_t>(out.index)]);
    out.offered = out.left > 0;
    return out;
}

}  // namespace play
