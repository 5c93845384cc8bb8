/*
 * Builds the pay requests and opens the platform payment. The exchanges charge through
 * `logic::takeCosts` first and send only when it succeeds, so no gold or daibi is requested
 * without its price being taken. `onPay` sends no game-server message of its own; it passes the
 * order on to the SDK.
 */
#include "Logic/Pay.h"

#include "Common/QelString.h"
#include "Engine/Log.h"
#include "Logic/LogicPorts.h"
#include "Logic/Login.h"
#include "Logic/Player.h"
#include "Logic/ServiceCosts.h"
#include "Net/Messages.h"
#include "SDK/SDKMgr.h"

void Pay::onOrder(const std::string& itemId, float price) {
    req_pay_order request;
    request.shop_key = itemId;
    request.price = price;
    logic::net_calls::send(request, false);
}

void Pay::onPay(const std::string& orderId, const std::string& itemId) {
    // The order id ties the payment to the server's order, so no payment may start without one.
    if (orderId.empty()) {
        QEL_LOGE("pay: the server's order for shop item %s has no order id; no payment started", itemId.c_str());
        return;
    }
    const std::string serverId = qel::QelString::int2String(player_.getLogin()->getServerId());
    SDKMgr::instance()->Pay(serverId, orderId, itemId);
}

void Pay::reqPayGold(int cost, int amount) {
    // A refused charge ends the call with nothing sent; the void return gives the caller no sign
    // of it.
    if (!logic::takeCosts(player_, {{logic::Currency::Gouyu, cost}}, "gold purchase")) {
        return;
    }
    req_pay_gold request;
    request.gouyu_cost = cost;
    request.gold_amount = amount;
    logic::net_calls::send(request, false);
}

void Pay::reqPayDaibi(int cost, int amount) {
    if (!logic::takeCosts(player_, {{logic::Currency::Gouyu, cost}}, "daibi purchase")) {
        return;
    }
    req_pay_daibi request;
    request.gouyu_cost = cost;
    request.daibi_amount = amount;
    logic::net_calls::send(request, false);
}

void Pay::reqPayGouyu(int amount) {
    req_pay_gouyu request;
    request.gouyu_amount = amount;
    logic::net_calls::send(request, false);
}
