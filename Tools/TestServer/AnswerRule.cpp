/*
 * Answers a request in two steps: makePlan() reads the fields and collects the changes in a Plan,
 * then apply() writes the plan into the player state. Because nothing is written before the whole
 * request has passed, a refusal at a late field leaves the state as it was. What a field means
 * comes from the role that roleRowOf() finds for its message and name. checkRequest() stops after
 * the first step, while answerRequest() runs both and then fills the answer that emptyAnswer() has
 * begun.
 */
#include "TestServer/AnswerRule.h"

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "TestServer/FieldRoles.h"

namespace testserver {
namespace {

using net::WireType;

// Sizes the cost and gain arrays, and the loops cast 0 to 2 back to Currency. The enumerators must
// therefore stay contiguous from 0, and a new one needs this number raised.
constexpr int kCurrencies = 3;
// Balances must fit a signed 32-bit number. The sums are made in 64 bits, so that a total beyond
// the limit can be seen and refused before it is stored.
constexpr std::int64_t kMaxBalance = std::numeric_limits<std::int32_t>::max();

int slotOf(Currency currency) { return static_cast<int>(currency); }

// The saved login record is the ledger itself; a balance field it lacks counts as 0.
std::int64_t balanceOf(const PlayerState& state, Currency currency) {
    return state.loginInfo().intOr(balanceFieldOf(currency), 0);
}

// One slot of one bag after the request; an empty item means that the slot is emptied.
struct SlotChange {
    std::string bag;
    int index = -1;
    std::string item;
};

// Everything one request changes, worked out and checked before anything is applied.
struct Plan {
    // Costs and gains are kept apart instead of netted, because the costs must be covered by the
    // balance before any gain.
    std::int64_t costs[kCurrencies] = {};
    std::int64_t gains[kCurrencies] = {};
    // Split from the additions so that the order of the request's fields does not matter: when one
    // field empties slot 4 and another fills it, the slot ends up filled.
    std::vector<SlotChange> removals;
    std::vector<SlotChange> additions;
    std::vector<std::pair<std::string, WireValue>> wholeBags;
    std::vector<std::pair<std::string, WireValue>> stored;
    // Names of saved fields that are set to 1 when the plan is applied.
    std::vector<std::string> marks;
};

bool isInteger(const std::string& text) {
    if (text.empty()) return false;
    const std::size_t from = text[0] == '-' ? 1 : 0;
    if (from == text.size()) return false;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    // Eleven characters hold the longest 32-bit value, "-2147483648", and keep std::stoll from
    // overflowing later. It is a limit on length and not on range: "99999999999" passes too.
    return text.size() <= 11;
}

// Nine "|"-separated fields, the first six integers, the count (the fourth) at least 1.
bool isItemString(const std::string& item) {
    // Starting with one field makes eight separators give nine fields, with empty ones counted. So
    // "1|2|3|4|5|6|||" is accepted, its last three fields being empty.
    std::vector<std::string> fields(1);
    for (const char c : item) {
        if (c == '|') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    if (fields.size() != 9) return false;
    for (std::size_t i = 0; i < 6; ++i) {
        if (!isInteger(fields[i])) return false;
    }
    return std::stoll(fields[3]) >= 1;
}

// Must hold before planEntry() or planWholeBag() runs, since both read the index from items[0] and
// the item from items[1] without a check. The null test comes first because plain values have no
// record.
bool isBagEntry(const WireValue& value) {
    return value.record != nullptr && std::string(value.record->name) == "obj_bag_keyValue" &&
           (value.type == WireType::Record || value.type == WireType::ListRecord);
}

// One entry of a bag change: index -1 only with an empty string; else an index in the bag and an
// empty string or an item string.
bool planEntry(const std::string& bag, const WireValue& entry, Plan& plan) {
    const std::int64_t index = entry.items[0].number;
    const std::string& item = entry.items[1].text;
    // Index -1 with no item is a valid entry that changes nothing, so it is accepted without
    // entering the plan.
    if (index == -1) return item.empty();
    if (index < 0 || index >= PlayerState::kBagSlots) return false;
    if (!item.empty() && !isItemString(item)) return false;
    SlotChange change{bag, static_cast<int>(index), item};
    (item.empty() ? plan.removals : plan.additions).push_back(std::move(change));
    return true;
}

bool planWholeBag(const std::string& bag, const WireValue& list, Plan& plan) {
    std::set<std::int64_t> seen;
    for (const WireValue& entry : list.items) {
        const std::int64_t index = entry.items[0].number;
        // insert() reports false for an index already seen, which refuses a repeated slot. Here -1
        // is refused as well, unlike in planEntry(), while an empty list passes and clears the
        // bag.
        if (index < 0 || index >= PlayerState::kBagSlots || !seen.insert(index).second) return false;
        if (!isItemString(entry.items[1].text)) return false;
    }
    plan.wholeBags.emplace_back(bag, list);
    return true;
}

bool isNegative(const WireValue& value) {
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // along with the negative values.
    if (value.type == WireType::Float) return !(value.real >= 0.f);
    return value.number < 0;
}

// Checks one field and adds its effect to the plan. An earlier field may already have added
// something when a later one fails, so the plan is of use only if every field returned kResultOk.
std::int32_t planField(const std::string& message, const std::string& name, const WireValue& value,
                       const PlayerState& state, const AnswerLimits& limits, Plan& plan) {
    const RoleRow* row = roleRowOf(message, name);
    // A field without a row is treated as Stored, so a field that the saved state also has is
    // saved without needing an entry in the role table.
    const FieldRole role = row != nullptr ? row->role : FieldRole::Stored;
    switch (role) {
        case FieldRole::Cost:
        case FieldRole::Gain:
        case FieldRole::Price:
            // The sign is tested before anything is added up, because a negative cost would raise
            // the balance. A price has only its sign checked and is not charged.
            if (isNegative(value)) return kResultNegativeAmount;
            if (role == FieldRole::Price) return kResultOk;
            if (role == FieldRole::Gain && value.number > limits.maxGainPerRequest) return kResultGainTooLarge;
            (role == FieldRole::Cost ? plan.costs : plan.gains)[slotOf(row->currency)] += value.number;
            return kResultOk;
        case FieldRole::BagChange:
            if (!isBagEntry(value)) return kResultOk;
            if (value.type == WireType::Record) return planEntry(row->target, value, plan) ? kResultOk : kResultBadEntry;
            for (const WireValue& entry : value.items) {
                if (!planEntry(row->target, entry, plan)) return kResultBadEntry;
            }
            return kResultOk;
        case FieldRole::BagReplace:
            if (!isBagEntry(value) || value.type != WireType::ListRecord) return kResultOk;
            return planWholeBag(row->target, value, plan) ? kResultOk : kResultBadEntry;
        case FieldRole::SlotRemoval:
            if (value.number == -1) return kResultOk;
            if (value.number < 0 || value.number >= PlayerState::kBagSlots) return kResultBadEntry;
            plan.removals.push_back(SlotChange{row->target, static_cast<int>(value.number), {}});
            return kResultOk;
        case FieldRole::Stored: {
            const std::string target = row != nullptr && row->target != nullptr ? row->target : name;
            const WireValue* saved = state.loginInfo().find(target);
            if (target == "result" || roleRowOf("", target) != nullptr) return kResultOk;  // never a balance
            // The saved field must exist with the same type and record, because apply() looks it
            // up again and overwrites the whole value without checking.
            if (saved == nullptr || saved->type != value.type || saved->record != value.record) return kResultOk;
            plan.stored.emplace_back(target, value);
            if (row != nullptr && row->alsoMarks != nullptr) plan.marks.emplace_back(row->alsoMarks);
            return kResultOk;
        }
        // A balance sent by the client changes nothing; the answer reports the one in the saved
        // state.
        case FieldRole::Balance:
        case FieldRole::Ignored: return kResultOk;
    }
    return kResultOk;
}

std::int32_t makePlan(const WireBody& request, const PlayerState& state, const AnswerLimits& limits, Plan& plan) {
    for (int i = 0; i < request.fieldCount(); ++i) {
        const std::int32_t result =
            planField(request.name(), request.fieldInfo(i).name, request.field(i), state, limits, plan);
        if (result != kResultOk) return result;
    }
    // Runs after all fields, since several of them may draw on one currency. With a balance of
    // 100, costs of 150 and gains of 200 are refused, although the end would be 150.
    for (int c = 0; c < kCurrencies; ++c) {
        const std::int64_t balance = balanceOf(state, static_cast<Currency>(c));
        if (plan.costs[c] > balance) return kResultBalanceTooLow;
        if (balance - plan.costs[c] + plan.gains[c] > kMaxBalance) return kResultGainTooLarge;
    }
    return kResultOk;
}

std::string describeSlot(const SlotChange& change) {
    std::string text = change.bag + "[" + std::to_string(change.index) + "]";
    return change.item.empty() ? text + " emptied" : text + " = " + change.item;
}

// Makes no checks of its own: the plan must have passed makePlan() against this same state, with
// no change in between.
void apply(const Plan& plan, PlayerState& state, std::string& ledger) {
    WireBody& saved = state.loginInfo();
    for (int c = 0; c < kCurrencies; ++c) {
        // Leaves untouched currencies out of the ledger text. A cost of 10 with a gain of 10 still
        // gets its entry, showing equal numbers.
        if (plan.costs[c] == 0 && plan.gains[c] == 0) continue;
        const char* field = balanceFieldOf(static_cast<Currency>(c));
        const std::int64_t before = saved.intOr(field, 0);
        const std::int64_t after = before - plan.costs[c] + plan.gains[c];
        saved.setInt(field, after);
        ledger += "; " + std::string(field) + " " + std::to_string(before) + " -> " + std::to_string(after);
    }
    for (const std::vector<SlotChange>* changes : {&plan.removals, &plan.additions}) {
        for (const SlotChange& change : *changes) {
            state.setBagItem(change.bag, change.index, change.item);
            ledger += "; " + describeSlot(change);
        }
    }
    // Comes after the single slots, so if a request does both to one bag, the whole list wins.
    for (const auto& [bag, list] : plan.wholeBags) {
        *saved.find(bag) = list;
        ledger += "; " + bag + " replaced (" + std::to_string(list.items.size()) + " items)";
    }
    for (const auto& [field, value] : plan.stored) *saved.find(field) = value;
    // Marks are set last and so override a stored value of the same field. Neither of the two
    // appears in the ledger text.
    for (const std::string& mark : plan.marks) saved.setInt(mark, 1);
}

}  // namespace

const net::MessageInfo* answerClassOf(const net::MessageInfo& request) {
    const std::string name = request.name;
    // rfind() from position 0 tests only for the prefix. So "req_equip_strengthen" leads to
    // "ack_equip_strengthen", and a name without the prefix has no answer.
    if (name.rfind("req_", 0) != 0) return nullptr;
    return net::findMessageByName("ack_" + name.substr(4));
}

std::int32_t checkRequest(const WireBody& request, const PlayerState& state, const AnswerLimits& limits) {
    Plan plan;
    return makePlan(request, state, limits, plan);
}

WireBody emptyAnswer(const net::MessageInfo& answerClass, std::int32_t result, const PlayerState& state) {
    WireBody answer(answerClass);
    for (int i = 0; i < answer.fieldCount(); ++i) {
        const std::string name = answer.fieldInfo(i).name;
        const RoleRow* row = roleRowOf(answer.name(), name);
        if (name == "result") {
            answer.field(i).number = result;
        } else if (row != nullptr && row->role == FieldRole::Balance) {
            answer.field(i).number = balanceOf(state, row->currency);
        }
    }
    return answer;
}

std::optional<WireBody> answerRequest(const WireBody& request, PlayerState& state, const AnswerLimits& limits,
                                      std::optional<std::int32_t> forcedResult, std::string* ledger) {
    const net::MessageInfo* answerClass = answerClassOf(request.info());
    if (answerClass == nullptr) return std::nullopt;
    Plan plan;
    const std::int32_t checked = makePlan(request, state, limits, plan);
    const std::int32_t result = forcedResult ? *forcedResult : checked;
    std::string changes;
    // Both results must be 0. Forcing an error on a valid request therefore changes nothing, and
    // forcing 0 on a refused one reports success but still applies nothing.
    if (result == kResultOk && checked == kResultOk) apply(plan, state, changes);
    if (ledger != nullptr) *ledger = "result " + std::to_string(result) + changes;

    // Built after apply(), so that the answer carries the new balances.
    WireBody answer = emptyAnswer(*answerClass, result, state);
    for (int i = 0; i < answer.fieldCount(); ++i) {
        const std::string name = answer.fieldInfo(i).name;
        const RoleRow* row = roleRowOf(answer.name(), name);
        // These fields are already filled in; a field of the same name in the request would
        // otherwise be echoed over them.
        if (name == "result" || (row != nullptr && row->role == FieldRole::Balance)) continue;
        WireValue& value = answer.field(i);
        const auto sameKind = [&value](const WireValue* other) {
            return other != nullptr && other->type == value.type && other->record == value.record;
        };
        // The request's value goes before the saved one, also when the request was refused. If
        // neither has the same type and record, the field stays empty.
        if (const WireValue* echo = request.find(name); sameKind(echo)) {
            value = *echo;
        } else if (const WireValue* stored = state.loginInfo().find(name); sameKind(stored)) {
            value = *stored;
        }
    }
    return answer;
}

}  // namespace testserver
