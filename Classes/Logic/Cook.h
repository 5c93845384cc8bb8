// The cooking service: every dish has a rank (1-4) and a star level (1-10), and one dish may be
// carried into battle for a property bonus. The cooking screen, the town screen and the
// restaurant mini-game change these through this module, which updates the player at once (the
// carried bonus taken off with the old values and put on with the new ones) and sends one
// request; only the restaurant's answer sets the balances.
#pragma once

#include <vector>

#include "Logic/PlayerModule.h"
#include "Net/NetRecords.h"

namespace logic {
constexpr int kDishCount = 3;
}  // namespace logic

class Cook : public PlayerModule {
public:
    using PlayerModule::PlayerModule;

    // Its part of the login answer.
    void fillLoginInfo(const ack_login_info& info);
    // Each list when it has 3 entries, else {1, 1, 1}.
    void initCookLevel(const std::vector<int>& ranks, const std::vector<int>& stars);

    // Carries the dish (its bonus replaces the old dish's); `req_cooking_fiton`. Refused
    // (logged) for a dish without a table row.
    void reqCookingFiton(int dish);
    // Carries dish 0 when nothing is carried (the town hub on entry); true when it did.
    bool carryFirstDishIfNone();
    // Ranks and stars replaced (the carried dish's bonus follows); `req_cooking_upgrade` with the
    // material changes.
    void reqCookingUpgrade(const std::vector<obj_bag_keyValue>& materials, const std::vector<int>& ranks,
                           const std::vector<int>& stars, int dish);
    // Sends `req_cooking_result` (the restaurant already put the rewards into the bag).
    void reqCookingResult(const std::vector<obj_bag_keyValue>& rewards, int gold, int gouyu);

    void clearCookPropertyValue();
    void refreshCookPropertyValue(int dish);

private:
    void applyDish(int dish, float sign);
};
