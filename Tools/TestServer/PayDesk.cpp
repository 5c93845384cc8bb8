/*
 * Sells the top-ups of a shop table. loadPayCatalogue reads the offers, answerPay checks an order
 * against them and opens it in the player's state, and completePayment closes it, credits the
 * gouyu and builds the notify_pay_result message. Payment follows at once within answerPay or
 * later through a separate completePayment call, and both ways use the same code. Each step also
 * returns a ledger text of what it did.
 */
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Common/QelNumberText.h"
#include "Engine/JsonParse.h"
#include "TestServer/SpecialAnswers.h"

namespace testserver {
namespace {

// A shop item key as the client sends it ("3" or the row key "3.0"); -1 when it is not a whole number.
int shopItemOf(const std::string& key) {
    double number = 0;
    // The limit of 1e6 keeps the cast to int in range, and comparing with floor() turns away
    // fractions: "3.0" gives 3, "3.5" gives -1.
    if (!qel::QelNumberText::readDecimal(key, number) || number < 0 || number > 1e6 || std::floor(number) != number) {
        return -1;
    }
    return static_cast<int>(number);
}

}  // namespace

PayCatalogue loadPayCatalogue(const std::string& shopTablePath) {
    std::ifstream file(shopTablePath);
    // A file that cannot be opened or is not a JSON object gives an empty catalogue, with which
    // every order is refused unless its result is forced.
    if (!file) return {};
    std::stringstream text;
    text << file.rdbuf();
    engine::JsonDocument json;
    std::string error;
    if (!json.parse(text.str(), error) || !json.root().IsObject()) return {};
    PayCatalogue catalogue;
    for (const auto& row : json.root().GetObject()) {
        if (!row.value.IsObject()) continue;
        const auto type = row.value.FindMember("Type");
        const auto id = row.value.FindMember("ID");
        const auto price = row.value.FindMember("NeedSum");
        const auto amount = row.value.FindMember("ItemSum");
        const auto end = row.value.MemberEnd();
        // Members are compared with the end before their values are read, as rows may lack some.
        // Only rows of Type 0 with all four numbers become offers.
        if (type == end || id == end || price == end || amount == end || !type->value.IsNumber() ||
            !id->value.IsNumber() || !price->value.IsNumber() || !amount->value.IsNumber() ||
            type->value.GetDouble() != 0) {
            continue;
        }
        // A row with ID 3, NeedSum 6 and ItemSum 60 becomes offer 3: price 6 for 60 gouyu. A later
        // row with the same ID replaces it.
        catalogue[static_cast<int>(id->value.GetDouble())] =
            PayOffer{static_cast<float>(price->value.GetDouble()), static_cast<std::int32_t>(amount->value.GetDouble())};
    }
    return catalogue;
}

std::optional<Reply> completePayment(const std::string& orderId, PlayerState& state, const PayCatalogue& catalogue) {
    // Closing the order before the credit means that it can be paid only once; a second call with
    // this id finds nothing and returns no reply.
    const int shopItem = state.closeOrder(orderId);
    if (shopItem < 0) return std::nullopt;
    const auto offer = catalogue.find(shopItem);
    WireBody notice(*net::findMessageByName("notify_pay_result"));
    Reply reply;
    if (offer == catalogue.end()) {
        notice.setInt("result", kResultUnknown);
        reply.ledger = "pay result " + std::to_string(kResultUnknown);
    } else {
        // Read before the credit so that the ledger can show both sides: a balance of 200 and an
        // offer of 60 give "gouyu 200 -> 260".
        const std::int64_t before = state.gouyu();
        state.loginInfo().setInt("gouyu", before + offer->second.gouyu);
        reply.ledger = "pay result 0; gouyu " + std::to_string(before) + " -> " + std::to_string(state.gouyu());
    }
    notice.setText("item_id", std::to_string(shopItem));
    notice.setInt("gouyu", state.gouyu());
    reply.messages.push_back(std::move(notice));
    return reply;
}

std::optional<Reply> answerPay(const WireBody& request, PlayerState& state, const PayCatalogue& catalogue,
                               bool completeAtOnce, std::optional<std::int32_t> forced) {
    // Must come before the price is read below, since that pointer is used unchecked and other
    // classes need not have the field.
    if (std::string(request.name()) != "req_pay_order") return std::nullopt;
    const std::string key = request.textOr("shop_key", "");
    const int shopItem = shopItemOf(key);
    const auto offer = catalogue.find(shopItem);
    const float price = request.find("price")->real;
    std::int32_t result = forced.value_or(kResultOk);
    // Written as a negation so that NaN is refused as well; `price < 0` would be false for it.
    if (!forced && !(price >= 0.f)) result = kResultNegativeAmount;
    // The small tolerance absorbs float rounding: for a price of 6, 6.0005 is accepted and 5.99
    // refused.
    if (!forced && result == kResultOk &&
        (offer == catalogue.end() || std::fabs(offer->second.price - price) > 0.001f)) {
        result = kResultUnknown;
    }
    WireBody answer(*answerClassOf(request.info()));
    answer.setInt("result", result);
    answer.setText("shop_key", key);
    Reply reply;
    reply.ledger = "result " + std::to_string(result);
    if (result != kResultOk) {
        reply.messages.push_back(std::move(answer));
        return reply;
    }
    const std::string orderId = state.openOrder(shopItem);
    answer.setText("order_id", orderId);
    reply.ledger += "; order opened";
    reply.messages.push_back(std::move(answer));
    // The order stays open in the player's state until completePayment is called with its id.
    if (!completeAtOnce) return reply;
    std::optional<Reply> paid = completePayment(orderId, state, catalogue);
    reply.ledger += "; " + paid->ledger;
    // The notice goes after the answer, so the client learns the order id before it hears of the
    // payment.
    for (WireBody& message : paid->messages) reply.messages.push_back(std::move(message));
    return reply;
}

}  // namespace testserver
