// What a module needs to fill its part of the login answer (`ack_login_info`, the player's whole
// saved state): the answer's class, and the rule for a list that only replaces the stored values
// when the answer gives it (an empty text leaves them).
#pragma once

#include "Net/Messages.h"

namespace logic {

// Applies `apply` to the list's values only when its text is not empty.
template <class Apply>
void whenListGiven(const net::wt::ints& list, Apply apply) {
    if (!list.empty()) {
        apply(list.values());
    }
}

}  // namespace logic
