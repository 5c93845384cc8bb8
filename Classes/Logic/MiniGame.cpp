/*
 * Sends the mini-game reports, each as one message through `logic::net_calls::send`. Calls that
 * carry a single number share one template helper. The goldfish start is the one call that charges
 * the player first, and it sends only when the charge succeeded.
 */
#include "Logic/GrantPayload.h"
#include "Logic/MiniGame.h"

#include "Logic/LogicPorts.h"
#include "Logic/ServiceCosts.h"
#include "Net/Messages.h"

namespace {

// `Message` is deduced from the member pointer, so the field a caller names also selects which
// message is built and sent.
template <class Message>
void sendOneInt(int value, std::int32_t Message::*field) {
    Message message;
    message.*field = value;
    logic::net_calls::send(message, false);
}

}  // namespace

void miniGame::reqMiniGameResult_caidengmi(int tokens) {
    sendOneInt(tokens, &req_minigame_result_caidengmi::reward);
}

void miniGame::reqMiniGameResult_jiushen(int tokens) { sendOneInt(tokens, &req_minigame_result_jiushen::reward); }

void miniGame::reqMiniGameStart_touhu(int cost) { sendOneInt(cost, &req_minigame_start_touhu::daibi_cost); }

void miniGame::reqMiniGameResult_touhu(int tokens) { sendOneInt(tokens, &req_minigame_result_touhu::reward); }

bool miniGame::reqMiniGameStart_laojinyu(int cost) {
    if (!logic::takeCosts(player_, {{logic::Currency::Daibi, cost}}, "goldfish start")) {
        return false;
    }
    sendOneInt(cost, &req_minigame_start_laojinyu::daibi_cost);
    return true;
}

void miniGame::reqMiniGameResult_laojinyu(const std::vector<obj_bag_keyValue>& changes, int gold, int gouyu) {
    req_minigame_result_laojinyu message;
    // The braces are positional: gold, gouyu, then daibi (0 here). All three are ints, so swapped
    // values would still compile.
    logic::putGrant(message, {gold, gouyu, 0, changes, {}, {}});
    logic::net_calls::send(message, false);
}
