// The soul shop of the chapter run. Eleven soul stones, each raising one hero property by a unit
// size of the current chapter ("LaohunPropertyBaseValue" of its chapter row, in hundredths) per
// unit bought; the units bought live in the player (`soulStones`) until the run ends, when
// `clearLaohunStatus` takes the bonuses back. The shop's eight offers (type, amount, price, sold)
// also live in the player: drawn from the lrand48 stream when there are none, bought for daibi,
// and drawn anew by a gouyu refresh whose price rises with each refresh. The rules here are the
// whole behaviour; the shop screen only shows them. Unit sizes from the table and counts from the
// server never overflow: shares are taken in double precision and a stone count stops at the int
// range (logged). Main thread only.
#pragma once

#include <vector>

#include "Logic/PlayerModule.h"
#include "Logic/ServiceResult.h"

namespace logic {

constexpr int kSoulStoneCount = 11;
constexpr int kSoulOfferCount = 8;

// The hero property each soul stone raises.
constexpr int kSoulStoneProperty[kSoulStoneCount] = {1, 2, 0, 6, 10, 7, 11, 8, 12, 9, 13};

}  // namespace logic

class Laohun : public PlayerModule {
public:
    using PlayerModule::PlayerModule;

    // Its part of the login answer.
    void fillLoginInfo(const ack_login_info& info);

    // The player's soul-stone values = the list when it has 11 entries, else eleven zeros.
    void initCurrLaohunValue(const std::vector<int>& list);
    // Soul stone `type` (0..10) holds `value` units.
    void saveCurrLaohunValue(int type, int value);
    // Takes the daibi off at once and sends the buy with the total property and the stones.
    void reqLaohunBuy(int daibi);
    // Takes the gouyu off at once and sends the refresh.
    void reqLaohunRefurbish(int gouyu);
    // Ends the chapter run: the chapter's saved level is cleared and every stone's bonus is taken
    // off the total property (exactly what was added) and the stone set to 0.
    void clearLaohunStatus();

    // --- the shop's rules ---
    // The unit size of each stone in the current chapter (hundredths of a property point).
    std::vector<int> unitSizes() const;
    // The gouyu price of the next refresh; -1 when the chapter row names no price.
    int refreshCost() const;
    // Draws the eight offers when the player holds none.
    void ensureOffers();
    // Buys offer i: daibi tested, the offer marked sold, the stone and the total property raised,
    // the buy sent.
    logic::ServiceResult buyOffer(int offer);
    // A paid refresh: gouyu tested, the refresh sent, the refresh count raised, eight new offers.
    logic::ServiceResult refreshOffers();
    // Stone `type` gains `units`: its count is stored and the total property moved from the old
    // count's bonus to the new one's.
    void refreshHeroProperty(int type, int units);

private:
    // Appends eight offers to the player's offer vectors.
    void drawOffers();
    void clearOffers();
};
