/*
 * Keeps the carried dish's bonus inside the player's property total in step with the dish's rank
 * and stars. The bonus itself is not stored: `applyDish` looks it up from the current rank and
 * star each time. It must therefore come off before the dish, rank or star changes and go on
 * afterwards. The changing requests follow that order under a blood guard and then send the new
 * total.
 */
#include "Logic/Cook.h"

#include <algorithm>

#include "Common/QelUtils.h"
#include "Config/TableColumns.h"
#include "Logic/BloodBonus.h"
#include "Logic/GrantPayload.h"
#include "Logic/LogicPorts.h"
#include "Net/Messages.h"

#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Engine/Log.h"
#include "Logic/HeroProperties.h"
#include "Logic/IndexedValues.h"
#include "Logic/NumberLists.h"
#include "Logic/LoginInfoPart.h"
#include "Logic/Player.h"

void Cook::initCookLevel(const std::vector<int>& ranks, const std::vector<int>& stars) {
    player_.cookGrades = logic::exactOr(ranks, logic::kDishCount, 1);
    player_.cookStars = logic::exactOr(stars, logic::kDishCount, 1);
}

namespace {
bool isDish(int dish) {
    return dish >= 0 && dish < logic::kDishCount &&
           ConfigDataCenter::rowAt(ConfigDataCenter::instance()->cookItems(), dish) != nullptr;
}
}  // namespace

void Cook::reqCookingFiton(int dish) {
    if (!isDish(dish)) {
        QEL_LOGE("dish %d cannot be carried; refused", dish);
        return;
    }
    {
        // The guard restores the blood when this block closes. If the old dish gives 100 maximum
        // blood and the new one 150, a hero at 1000 of 1000 passes through a maximum of 900 and
        // ends at 1000 of 1050, not at 900.
        const logic::BloodAcrossRecompute keep(player_.curBlood, player_.totalProperty);
        // Runs while `carriedDish` still names the old dish; after the assignment it would take
        // off the new dish's bonus instead.
        clearCookPropertyValue();
        player_.carriedDish = dish;
        refreshCookPropertyValue(dish);
    }
    req_cooking_fiton message;
    message.carried_dish = dish;
    message.total_property = player_.totalProperty;
    logic::net_calls::send(message, false);
}

bool Cook::carryFirstDishIfNone() {
    if (player_.carriedDish != -1) {
        return false;
    }
    reqCookingFiton(0);
    return true;
}

void Cook::reqCookingUpgrade(const std::vector<obj_bag_keyValue>& materials, const std::vector<int>& ranks,
                             const std::vector<int>& stars, int dish) {
    if (ranks.size() != logic::kDishCount || stars.size() != logic::kDishCount) {
        QEL_LOGE("dish progress of %zu ranks and %zu stars refused", ranks.size(), stars.size());
        return;
    }
    // Only the carried dish has its bonus in the total, so progress on another dish leaves the
    // properties alone. The test for -1 keeps "no dish" from matching "nothing carried".
    const bool carried = dish != -1 && dish == player_.carriedDish;
    const logic::BloodAcrossRecompute keep(player_.curBlood, player_.totalProperty);
    if (carried) {
        clearCookPropertyValue();
    }
    player_.cookGrades = ranks;
    player_.cookStars = stars;
    if (carried) {
        refreshCookPropertyValue(dish);
    }
    req_cooking_upgrade message;
    message.materials = materials;
    message.dish_ranks = ranks;
    message.dish_levels = stars;
    message.total_property = player_.totalProperty;
    logic::net_calls::send(message, false);
}

void Cook::reqCookingResult(const std::vector<obj_bag_keyValue>& rewards, int gold, int gouyu) {
    req_cooking_result message;
    logic::putGrant(message, {gold, gouyu, 0, rewards, {}, {}});
    logic::net_calls::send(message, false);
}

void Cook::applyDish(int dish, float sign) {
    std::vector<float> total = player_.totalProperty;
    const rapidjson::Value* const row = ConfigDataCenter::rowAt(ConfigDataCenter::instance()->cookItems(), dish);
    const int rank = logic::valueAt(player_.cookGrades, dish);
    const int star = logic::valueAt(player_.cookStars, dish);
    const std::string line = logic::pieceAt(config::readStr(row, cols::TblCook::xiedaiShuxingValue), "\n", rank - 1);
    int index = 0;
    float value = 0.0f;
    if (row == nullptr || !logic::readIndexValuePair(logic::pieceAt(line, "|", star - 1), index, value)) {
        QEL_LOGE("dish %d has no carried bonus at rank %d star %d", dish, rank, star);
    } else {
        logic::addToProperty(total, logic::targetsOfPropertyIndex(index), sign * value);
    }
    player_.refreshVecTotalHeroProperty(total);
}

void Cook::clearCookPropertyValue() {
    if (player_.carriedDish == -1) {
        return;
    }
    applyDish(player_.carriedDish, -1.0f);
}

void Cook::refreshCookPropertyValue(int dish) {
    if (dish == -1) {
        return;
    }
    applyDish(dish, 1.0f);
}

// Only stores the values; no bonus is added to the property total here.
void Cook::fillLoginInfo(const ack_login_info& info) {
    player_.carriedDish = info.carried_dish;
    initCookLevel(info.dish_ranks.values(), info.dish_levels.values());
}
