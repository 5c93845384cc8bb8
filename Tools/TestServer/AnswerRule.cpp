#include "TestServer/AnswerRule.h"

#include <string>

namespace testserver {
namespace {

using net::WireType;

enum class Currency { None, Gold, Gouyu, Daibi };
enum class Flow { None, Cost, Gain };

bool endsWith(const std::string& text, const char* tail) {
    const std::string suffix(tail);
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

struct Amount {
    Currency currency = Currency::None;
    Flow flow = Flow::None;
};

Amount amountOf(const std::string& name) {
    Amount amount;
    if (name == "reward") return {Currency::Daibi, Flow::Gain};
    if (endsWith(name, "_cost")) {
        amount.flow = Flow::Cost;
    } else if (endsWith(name, "_gain") || endsWith(name, "_amount")) {
        amount.flow = Flow::Gain;
    } else {
        return amount;
    }
    if (name.rfind("gold", 0) == 0) {
        amount.currency = Currency::Gold;
    } else if (name.rfind("gouyu", 0) == 0 || name.rfind("zy_gouyu", 0) == 0) {
        amount.currency = Currency::Gouyu;
    } else if (name.rfind("daibi", 0) == 0) {
        amount.currency = Currency::Daibi;
    }
    return amount;
}

const char* balanceField(Currency currency) {
    switch (currency) {
        case Currency::Gold: return "gold";
        case Currency::Gouyu: return "gouyu";
        case Currency::Daibi: return "daibi";
        case Currency::None: break;
    }
    return nullptr;
}

// Amounts carried as numbers that must never be negative: the costs, gains and prices.
bool isAmountField(const std::string& name) { return amountOf(name).flow != Flow::None || name == "price"; }

bool isBagEntry(const WireValue& value) {
    return (value.type == WireType::Record || value.type == WireType::ListRecord) && value.record != nullptr &&
           std::string(value.record->name) == "obj_bag_keyValue";
}

const char* bagOf(const std::string& name) {
    if (contains(name, "worn")) return contains(name, "star") ? "worn_star_items" : "worn_equipment";
    if (contains(name, "star")) return "star_bag";
    if (contains(name, "offer")) return "exchange_offers";
    return "common_bag";
}

bool isStateReserved(const std::string& name) {
    return name == "result" || name == "gold" || name == "gouyu" || name == "daibi";
}

std::int32_t check(const WireBody& request, const PlayerState& state, const AnswerLimits& limits) {
    std::int64_t costs[4] = {};
    for (int i = 0; i < request.fieldCount(); ++i) {
        const std::string name = request.fieldInfo(i).name;
        const WireValue& value = request.field(i);
        if (!isAmountField(name)) continue;
        const bool negative = value.type == WireType::Float ? value.real < 0.f : value.number < 0;
        if (negative) return kResultNegativeAmount;
        const Amount amount = amountOf(name);
        if (amount.flow == Flow::Gain && value.number > limits.maxGainPerRequest) return kResultGainTooLarge;
        if (amount.flow == Flow::Cost) costs[static_cast<int>(amount.currency)] += value.number;
    }
    if (costs[static_cast<int>(Currency::Gold)] > state.gold() ||
        costs[static_cast<int>(Currency::Gouyu)] > state.gouyu() ||
        costs[static_cast<int>(Currency::Daibi)] > state.daibi()) {
        return kResultBalanceTooLow;
    }
    return kResultOk;
}

void applyBagEntry(const std::string& fieldName, const WireValue& entry, PlayerState& state) {
    const std::int64_t index = entry.items[0].number;
    if (index < 0) return;
    state.setBagItem(bagOf(fieldName), static_cast<int>(index), entry.items[1].text);
}

void apply(const WireBody& request, PlayerState& state) {
    WireBody& saved = state.loginInfo();
    for (int i = 0; i < request.fieldCount(); ++i) {
        const std::string name = request.fieldInfo(i).name;
        const WireValue& value = request.field(i);
        const Amount amount = amountOf(name);
        if (amount.flow != Flow::None && amount.currency != Currency::None) {
            const char* balance = balanceField(amount.currency);
            const std::int64_t delta = amount.flow == Flow::Cost ? -value.number : value.number;
            saved.setInt(balance, saved.intOr(balance, 0) + delta);
            continue;
        }
        if (isBagEntry(value)) {
            if (value.type == WireType::Record) {
                applyBagEntry(name, value, state);
            } else {
                for (const WireValue& entry : value.items) applyBagEntry(name, entry, state);
            }
            continue;
        }
        if (isStateReserved(name)) continue;
        WireValue* stored = saved.find(name);
        if (stored != nullptr && stored->type == value.type && stored->record == value.record) *stored = value;
    }
}

}  // namespace

const net::MessageInfo* answerClassOf(const net::MessageInfo& request) {
    const std::string name = request.name;
    if (name.rfind("req_", 0) != 0) return nullptr;
    return net::findMessageByName("ack_" + name.substr(4));
}

std::optional<WireBody> answerRequest(const WireBody& request, PlayerState& state, const AnswerLimits& limits,
                                      std::optional<std::int32_t> forcedResult) {
    const net::MessageInfo* answerClass = answerClassOf(request.info());
    if (answerClass == nullptr) return std::nullopt;
    const std::int32_t result = forcedResult ? *forcedResult : check(request, state, limits);
    if (result == kResultOk) apply(request, state);
    WireBody answer(*answerClass);
    for (int i = 0; i < answer.fieldCount(); ++i) {
        const std::string name = answer.fieldInfo(i).name;
        WireValue& value = answer.field(i);
        if (name == "result") {
            value.number = result;
        } else if (name == "gold" || name == "gouyu" || name == "daibi") {
            value.number = state.loginInfo().intOr(name, 0);
        } else if (const WireValue* echo = request.find(name);
                   echo != nullptr && echo->type == value.type && echo->record == value.record) {
            value = *echo;
        }
    }
    return answer;
}

}  // namespace testserver
