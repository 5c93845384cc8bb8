// The one player the local game server keeps in memory. Its saved state is held as the body of
// the login-info answer itself (balances, hero values, bags, progress texts), so the answer to
// `req_login_info` is the state as it stands, and a request changes the state by field name:
// costs and gains move the three balances, bag-slot entries change the bag they name, and any
// other field that the state also has (a progress text, a property vector) replaces it.
#pragma once

#include <cstdint>
#include <string>

#include "TestServer/WireBody.h"

namespace testserver {

// Result codes of the local server's refusals (0 is success).
enum ResultCode : std::int32_t {
    kResultOk = 0,
    kResultNotLoggedIn = 1,
    kResultBadSignature = 2,
    kResultNegativeAmount = 3,
    kResultGainTooLarge = 4,
    kResultBalanceTooLow = 5,
};

class PlayerState {
public:
    static constexpr int kBagSlots = 150;

    PlayerState();

    // The saved state as the login-info answer carries it (result 0).
    const WireBody& loginInfo() const { return info_; }
    WireBody& loginInfo() { return info_; }

    std::int64_t gold() const { return info_.intOr("gold", 0); }
    std::int64_t gouyu() const { return info_.intOr("gouyu", 0); }
    std::int64_t daibi() const { return info_.intOr("daibi", 0); }
    void setBalances(std::int64_t gold, std::int64_t gouyu, std::int64_t daibi);

    // The item string at a bag index of the list named (such as "common_bag"), or empty.
    std::string bagItem(const std::string& bag, int index) const;
    // Sets (non-empty text) or empties (empty text) one slot; false for an index outside the bag.
    bool setBagItem(const std::string& bag, int index, const std::string& item);

private:
    WireBody info_;
};

}  // namespace testserver
