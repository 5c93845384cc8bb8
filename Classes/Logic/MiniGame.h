// The mini-games' reports to the game server: the tokens won at lantern riddles, the drinking game
// and pot throwing, the pot-throwing and goldfish entry fees, and the goldfish catch. The screens
// compute the results; this module keeps no state. Only the goldfish fee is taken off here (the
// pot-throwing fee leaves with its answer); every gain arrives with its answer.
#pragma once

#include <vector>

#include "Logic/PlayerModule.h"
#include "Net/NetRecords.h"

class miniGame : public PlayerModule {
public:
    using PlayerModule::PlayerModule;

    void reqMiniGameResult_caidengmi(int tokens);
    void reqMiniGameResult_jiushen(int tokens);
    // The fee is not taken here: the answer sets the daibi balance.
    void reqMiniGameStart_touhu(int cost);
    void reqMiniGameResult_touhu(int tokens);
    // Takes the fee off the daibi balance, then sends it; false (nothing sent) when the fee is
    // negative or not covered.
    bool reqMiniGameStart_laojinyu(int cost);
    void reqMiniGameResult_laojinyu(const std::vector<obj_bag_keyValue>& changes, int gold, int gouyu);
};
