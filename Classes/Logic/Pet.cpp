/*
 * Keeps the pet's food as a stored value plus a clock instead of counting it down: `currentFood`
 * derives the present food, and feeding or collecting folds the elapsed minutes into `petFood` and
 * restarts the clock. The state moves from -1 to a drawn find, then to -2 on collecting.
 * `collectOutput` changes the fields without sending; a `reqPetResult` made after it reports the
 * new values.
 */
#include "Logic/GrantPayload.h"
#include "Logic/Pet.h"

#include <algorithm>

#include "Engine/Log.h"
#include "Engine/System.h"
#include "Logic/Bag.h"
#include "Logic/LogicPorts.h"
#include "Logic/LoginInfoPart.h"
#include "Logic/Player.h"
#include "Net/Messages.h"

namespace {

int now() { return static_cast<int>(engine::sys::time()); }

}  // namespace

int Pet::currentFood() const {
    if (petOutputKind != -2) {
        return petFood;  // the food stays while a find waits
    }
    // Stored food 80 and 150 seconds since the clock started give 2 whole minutes and so 78. The
    // inner `max` keeps a device clock that was set back from adding food.
    const int minutes = (now() - player_.getPetFoodTime()) / 60;
    return std::max(0, petFood - std::max(0, minutes));
}

int Pet::peachCount() const {
    const obj_bag_item* const peach = player_.getBag()->getCommonBagItemByTypeAndId(logic::kItemPlain, kPeachItemId);
    // No stack and a negative count both read as 0.
    return peach == nullptr ? 0 : std::max(0, peach->count);
}

bool Pet::canFeed() const { return peachCount() >= 1 && currentFood() < kBarMaximum; }

int Pet::feed() {
    const int food = currentFood();
    // With 4 peaches and food 95 the rise is min(4, 10, 5) = 4. At a full bar the room is 0 and
    // nothing changes.
    const int rise = std::min({peachCount(), kPeachesPerFeed, kBarMaximum - food});
    if (rise <= 0) {
        return 0;
    }
    // Food and clock must move together: keeping the old clock would drain the same minutes again.
    // Both come before the request, which sends `petFood`.
    petFood = food + rise;
    player_.savePetFoodTime(now());
    reqPetFeed(kPeachItemId, kPeachesPerFeed);
    return rise;
}

void Pet::chat(int gain) {
    // A negative gain counts as 0, so chatting never lowers happiness.
    petHappiness = std::clamp(petHappiness + std::max(0, gain), 0, kBarMaximum);
    reqPetChat();
}

int Pet::drawOutputKind() {
    // Once drawn, the find is returned unchanged on later calls, so asking again cannot draw
    // another.
    if (petOutputKind != -1) {
        return petOutputKind;
    }
    petOutputKind = static_cast<int>(engine::sys::lrand48() % kOutputKinds);
    reqPetRefresh();
    player_.setPetSystemTipType(1);
    return petOutputKind;
}

float Pet::collectOutput() {
    // This must run before the state becomes -2: while a find waits `currentFood` returns the
    // stored food, but afterwards it would also subtract the minutes spent waiting.
    petFood = currentFood();
    petOutputKind = -2;
    const int time = now();
    player_.savePetClickAchieveTime(time);
    player_.savePetFoodTime(time);
    player_.savePetToStopTime(0);
    petHappiness = std::max(0, petHappiness - kCollectHappinessCost);
    // The factor follows the reduced happiness: 60 falls to 35 and gives 0.6, where 60 itself
    // would give 0.8.
    return rewardFactor(petHappiness);
}

float Pet::rewardFactor(int happiness) {
    if (happiness <= 10) {
        return 0.2f;
    }
    if (happiness <= 20) {
        return 0.4f;
    }
    if (happiness <= 50) {
        return 0.6f;
    }
    return happiness <= 80 ? 0.8f : 1.0f;
}

// The fraction is dropped: 7 under 0.4 is 2.8 and gives 2. 3 under 0.2 is 0.6, which becomes 0 and
// is lifted to 1; a count of 0 also gives 1.
int Pet::scaledReward(int count, float factor) { return std::max(1, static_cast<int>(static_cast<float>(count) * factor)); }

int Pet::moodRow(int food) {
    if (food <= 10) {
        return 4;
    }
    if (food <= 20) {
        return 3;
    }
    if (food <= 50) {
        return 2;
    }
    return food <= 80 ? 1 : 0;
}

void Pet::reqPetChat() {
    req_pet_chat message;
    message.pet_happiness = petHappiness;
    logic::net_calls::send(message, false);
}

void Pet::reqPetRefresh() {
    req_pet_refresh message;
    message.pet_state = petOutputKind;
    message.pet_minutes = petFood;
    logic::net_calls::send(message, false);
}

void Pet::reqPetFeed(int itemId, int n) {
    Bag& bag = *player_.getBag();
    obj_bag_item* const item = bag.getCommonBagItemByTypeAndId(logic::kItemPlain, itemId);
    req_pet_feed message;
    // Fewer than n held use up the whole stack; none held gives the "no slot" change.
    message.food = bag.spendMaterial(item, n);
    message.pet_minutes = petFood;
    logic::net_calls::send(message, false);
}

void Pet::reqPetInteraction(int gouyu, int gold, const obj_bag_keyValue& change) {
    req_pet_interaction message;
    // The parameters come gouyu first, but the payload takes gold first. The item change travels
    // in its own field rather than in the payload's lists.
    logic::putGrant(message, {gold, gouyu, 0, {}, {}, {}});
    message.item = change;
    logic::net_calls::send(message, false);
}

void Pet::reqPetResult(int gouyu, int gold, const obj_bag_keyValue& change) {
    req_pet_result message;
    message.pet_state = petOutputKind;
    message.pet_happiness = petHappiness;
    message.pet_minutes = petFood;
    logic::putGrant(message, {gold, gouyu, 0, {}, {}, {}});
    message.item = change;
    logic::net_calls::send(message, false);
}

void Pet::fillLoginInfo(const ack_login_info& info) {
    petOutputKind = info.pet_state;
    petFood = info.pet_minutes;
    petHappiness = info.pet_happiness;
}
