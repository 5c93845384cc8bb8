// The one rule by which the local game server answers every request that needs no code of its own,
// driven by the field roles of FieldRoles.h:
// - a request is first checked whole and refused (a non-zero result, nothing changed) when an
//   amount is negative, a gain is above the limit or would overflow a balance, the costs exceed the
//   balances before any gain, or a bag entry is malformed (an index outside the bag, index -1 with
//   an item, an item string that is not nine fields with a positive count, a repeated slot in a
//   whole bag);
// - then costs come off and gains go on, bag removals (emptied entries and emptied slot numbers)
//   are applied before bag additions, whole bags replace the stored ones, and fields the saved
//   state also has replace the stored values;
// - the answer (`ack_` + the request's suffix) carries the result, the ledger's balances in its
//   `gold`, `gouyu` and `daibi` fields, and for its other fields the request's or else the saved
//   state's field of the same name and type.
// The ledger text says what changed, for the transcript.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "TestServer/PlayerState.h"
#include "TestServer/WireBody.h"

namespace testserver {

struct AnswerLimits {
    std::int64_t maxGainPerRequest = 1000000;
};

// The answer class of a request, or null when it has none.
const net::MessageInfo* answerClassOf(const net::MessageInfo& request);

// The result the rule gives the request against the state, changing nothing.
std::int32_t checkRequest(const WireBody& request, const PlayerState& state, const AnswerLimits& limits);

// Applies the request to the state (unless refused or a result is forced) and builds the answer;
// `ledger` (when given) receives what changed. Null (nothing applied) when the request class has
// no answer.
std::optional<WireBody> answerRequest(const WireBody& request, PlayerState& state, const AnswerLimits& limits,
                                      std::optional<std::int32_t> forcedResult, std::string* ledger = nullptr);

// The answer of the request's class with every field empty but the result and the balances.
WireBody emptyAnswer(const net::MessageInfo& answerClass, std::int32_t result, const PlayerState& state);

}  // namespace testserver
