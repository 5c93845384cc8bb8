// The price of a paid revive and how many are left. A battle offers at most three paid revives;
// the price of the n-th (counting from 0) is entry n of the price list, the last entry for every
// revive past its end. The count of revives left and the count after a revive come from the
// revives used, never from the position in the price list, so a list shorter than three still
// stops at three revives. An empty price list offers none (the table is faulty; logged by the caller).
#pragma once

#include <vector>

namespace play {

constexpr int kMaxPaidRevives = 3;

struct RevivePrice {
    int index = 0;        // position in the price list
    int price = 0;        // gouyu
    int left = 0;         // paid revives left, this one included
    int countAfter = 0;   // the revives used once this one is bought
    bool offered = false; // false: no price, or every revive used
};

RevivePrice revivePrice(int revivesUsed, const std::vector<int>& prices);

}  // namespace play
