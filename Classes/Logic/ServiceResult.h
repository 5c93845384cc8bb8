// The outcome of a service rule that tests balances, stock or room before it changes anything
// (shops, missions, mail and reward claims), and the message text a screen shows for each refusal.
#pragma once

#include "Config/TextIds.h"

namespace logic {

enum class ServiceResult {
    Done,
    NotEnoughGold,    // "Dialog9"
    NotEnoughGouyu,   // "Dialog10"
    NotEnoughDaibi,   // "Dialog11"
    NotEnoughTokens,  // "Dialog30": the trial tokens of the treasure shop
    BagFull,          // "Dialog39"
    Unavailable,      // no such offer, already sold or claimed, or a table that cannot serve it (logged)
};

// The message text id of a refusal, or null for Done and Unavailable.
inline const char* refusalText(ServiceResult result) {
    switch (result) {
        case ServiceResult::NotEnoughGold:
            return textid::Dialog9;
        case ServiceResult::NotEnoughGouyu:
            return textid::Dialog10;
        case ServiceResult::NotEnoughDaibi:
            return textid::Dialog11;
        case ServiceResult::NotEnoughTokens:
            return textid::Dialog30;
        case ServiceResult::BagFull:
            return textid::Dialog39;
        case ServiceResult::Done:
        case ServiceResult::Unavailable:
            break;
    }
    return nullptr;
}

}  // namespace logic
