// The gift-code service: once the login web service has accepted a code and named its gifts, the
// settings screen hands them to this module, which puts them into the bags by the what-fits rule
// (the web service has used the code up: the currencies always, the items that fit, the player
// told the rest) and reports the grant to the game server in `req_activation_save`. The answer sets the three balances to the server's values; the module
// never adds currency itself.
#pragma once

#include <vector>

#include "Logic/Bag.h"
#include "Logic/PlayerModule.h"
#include "Net/NetRecords.h"

class Activation : public PlayerModule {
public:
    using PlayerModule::PlayerModule;

    // Sends the granted amounts and the three change lists (common bag, star-item bag, a third
    // list) as they are.
    void reqActivationSave(int gouyu, int gold, int daibi, const std::vector<obj_bag_keyValue>& changesA,
                           const std::vector<obj_bag_keyValue>& changesB,
                           const std::vector<obj_bag_keyValue>& changesC);
    // Puts the gifts into the bags and sends the report; the grant says what was granted and
    // what did not fit.
    logic::BagGrant saveGifts(const std::vector<logic::Reward>& gifts);
};
