// The one rule by which the local game server answers every request other than login, login info
// and heartbeat, driven by the field names of the catalogue:
// - `*_cost` fields take the amount off a balance (gold, gouyu; `zy_gouyu_cost` is gouyu, daibi),
//   `*_gain`, `*_amount` and `reward` (daibi) add to it;
// - a negative amount, a gain above the configured limit or a cost above the balance refuses the
//   request (a non-zero result) and changes nothing;
// - bag-slot entries (single fields and lists) change the bag their name points at: "worn" and
//   "star" to the worn or star-item lists, "offer" to the exchange offers, everything else to the
//   common bag; index -1 is skipped, an empty item string empties the slot;
// - any other request field that the saved state also has replaces the stored value;
// - the answer (`ack_` + the request's suffix) carries the result, the balances in its `gold`,
//   `gouyu` and `daibi` fields, and echoes request fields of the same name and type.
#pragma once

#include <cstdint>
#include <optional>

#include "TestServer/PlayerState.h"
#include "TestServer/WireBody.h"

namespace testserver {

struct AnswerLimits {
    std::int64_t maxGainPerRequest = 1000000;
};

// The answer class of a request, or null when it has none.
const net::MessageInfo* answerClassOf(const net::MessageInfo& request);

// Applies the request to the state (unless refused or a result is forced) and builds the answer.
// Null when the request class has no answer.
std::optional<WireBody> answerRequest(const WireBody& request, PlayerState& state, const AnswerLimits& limits,
                                      std::optional<std::int32_t> forcedResult);

}  // namespace testserver
