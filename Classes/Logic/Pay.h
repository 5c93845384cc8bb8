// The pay service: real-money top-ups of gouyu and the two exchanges that spend gouyu for gold or
// for daibi. A top-up is an order the game server creates (`onOrder`), handed to the platform
// payment SDK once the server has answered with its order id (`onPay`), and credited only by the
// server's pay result; the client never adds the bought gouyu itself. The exchanges take the
// gouyu off at once and receive the gold or daibi with the answer. Order ids are payment data and
// are never logged.
#pragma once

#include <string>

#include "Logic/PlayerModule.h"

class Pay : public PlayerModule {
public:
    using PlayerModule::PlayerModule;

    // Sends `req_pay_order` for the shop row key ("3.0") at its price.
    void onOrder(const std::string& itemId, float price);
    // The server's order: handed to the platform payment with the game-server id of the login.
    void onPay(const std::string& orderId, const std::string& itemId);
    // Takes `cost` gouyu off at once, then asks for `amount` gold.
    void reqPayGold(int cost, int amount);
    // Takes `cost` gouyu off at once, then asks for `amount` daibi.
    void reqPayDaibi(int cost, int amount);
    void reqPayGouyu(int amount);
};
