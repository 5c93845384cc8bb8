// The exchange service: purchases in the market (jiaoyisuo), the black market (heishi), the token
// shop (daibi shop) and the treasure house (zhenbaoge), and the market's paid refresh. Each
// request takes its costs off at once and reports the bag changes; gained gold and gouyu arrive
// with the answers. The shop rules are here too, callable without any screen and drawing from
// the lrand48 stream: the market's draw of sixteen offers and its refresh (free once every three
// hours, else 100 gouyu), and the purchases of a market offer, a black-market offer (which draws
// the actual equipment) and a treasure-house row, each testing balance and room before anything
// changes. Main thread only.
#pragma once

#include <vector>

#include "Logic/PlayerModule.h"
#include "Logic/ServiceResult.h"
#include "Net/NetRecords.h"

namespace logic {

constexpr int kMarketSlots = 16;
constexpr int kMarketRefreshSeconds = 10800;
constexpr int kMarketRefreshCost = 100;

// The price list of an offer: {price code, price} (Currency.h gives the codes).

}  // namespace logic

class Jiaoyisuo : public PlayerModule {
public:
    using PlayerModule::PlayerModule;

    // --- requests ---
    // Gold and gouyu off; sends the sold offer's change and the bought item's change.
    void reqExchangeBuy(const obj_bag_item* offer, const obj_bag_item* bought, int gold, int gouyu);
    void reqExchangeHeishibuy(const obj_bag_item* bought, int gold, int gouyu, int daibi);
    // Daibi off; gold and gouyu won are sent and credited by the answer.
    void reqExchangeDaibibuy(int daibi, int gold, int gouyu, const obj_bag_keyValue& commonChange,
                             const obj_bag_keyValue& starChange);
    // Spends n of the paying item and sends its change with the three received changes.
    void reqExchangeZhenbaogebuy(obj_bag_item* payItem, int n, const obj_bag_keyValue& change1,
                                 const obj_bag_keyValue& change2, const obj_bag_keyValue& change3);
    void reqExchangeRefurbish(const std::vector<obj_bag_keyValue>& offers, int gouyu);

    // --- market ---
    // 0 when the last refresh is at least three hours old, else 100.
    int marketRefreshCost() const;
    // Empties the market list and draws its offers from the market table; stores the refresh time.
    void drawMarketOffers();
    // A refresh: gouyu tested, offers drawn, all of them sent with the cost, hint 5 cleared.
    logic::ServiceResult refreshMarket();
    // Buys market offer `slot`: cost = unit price x count; the goods into the bag, the offer sold.
    logic::ServiceResult buyMarketOffer(int slot);

    // --- black market ---
    // Buys black-market offer `slot`: its price taken, the unidentified equipment drawn from the
    // item's "EquipPool" and stored. The stored equipment's bag index in `storedIndex`.
    logic::ServiceResult buyBlackMarketOffer(int slot, int* storedIndex = nullptr);

    // --- treasure house ---
    // The trial tokens held (the common-bag item 1 of id 17).
    int treasureTokens() const;
    // Buys row `row` of the treasure-house table for trial tokens.
    logic::ServiceResult buyTreasure(int row);
};
