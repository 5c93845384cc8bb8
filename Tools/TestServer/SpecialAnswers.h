// The requests whose answers need more than the field rule of AnswerRule.h:
// - the mailbox: the list (without texts), one mail's text (marking it read), taking attachments
//   (each mail's once; the currencies of the taken attachments become owed to the player) and
//   collecting them (`req_mail_reward` may gain no more than is owed), deleting mails;
// - the rankings and profiles: built from a few fixed rivals and the player's own saved state,
//   with the player's own places; the trial reward once until the daily refresh;
// - pay orders: an order for a top-up of the pay catalogue at its price gets an order id, and the
//   payment's completion credits the gouyu and sends `notify_pay_result` (at once unless the
//   server is told to wait).
// Each returns null for a request that is not its own.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TestServer/AnswerRule.h"
#include "TestServer/PlayerState.h"
#include "TestServer/WireBody.h"

namespace testserver {

// The messages one request causes, in order, and what changed in the ledger.
struct Reply {
    std::vector<WireBody> messages;
    std::string ledger;
};

// Top-ups by shop item id: the price asked and the gouyu credited.
struct PayOffer {
    float price = 0.f;
    std::int32_t gouyu = 0;
};
using PayCatalogue = std::map<int, PayOffer>;

// The gouyu top-ups (rows of "Type" 0) of a shop table file; empty when it cannot be read.
PayCatalogue loadPayCatalogue(const std::string& shopTablePath);

std::optional<Reply> answerMail(const WireBody& request, PlayerState& state, const AnswerLimits& limits,
                                std::optional<std::int32_t> forced);
std::optional<Reply> answerRank(const WireBody& request, PlayerState& state, const AnswerLimits& limits,
                                std::optional<std::int32_t> forced);
// With `completeAtOnce` the pay result follows the order's answer; otherwise the order stays open.
std::optional<Reply> answerPay(const WireBody& request, PlayerState& state, const PayCatalogue& catalogue,
                               bool completeAtOnce, std::optional<std::int32_t> forced);
// Completes an open order: credits its gouyu and returns `notify_pay_result`; null for no such order.
std::optional<Reply> completePayment(const std::string& orderId, PlayerState& state, const PayCatalogue& catalogue);

}  // namespace testserver
