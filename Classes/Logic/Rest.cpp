/*
 * Sends the rest stop's requests and carries one timed change to the player's total property
 * vector from start to end. applyRandomEvent ends a running event, changes the vector, then writes
 * randomEventRecord and sends it. calcRandomEventRec later counts that record down and hands it to
 * endRandomEvent, which subtracts the recorded amount. The undo relies on the record alone, so
 * overwriting it while an event runs loses the means to restore the property.
 */
#include "Logic/GrantPayload.h"
#include "Logic/Rest.h"

#include <cmath>

#include "Common/QelUtils.h"
#include "Engine/Log.h"
#include "Logic/HeroProperties.h"
#include "Logic/LogicPorts.h"
#include "Logic/LoginInfoPart.h"
#include "Logic/Player.h"
#include "Logic/ServiceCosts.h"
#include "Net/Messages.h"

namespace {

constexpr int kRecordSize = 3;

bool isAttackIndex(int index) { return index == 1 || (index >= 6 && index <= 9); }
bool isDefenceIndex(int index) { return index == 2 || (index >= 10 && index <= 13); }

}  // namespace

void Rest::reqRestRewardJiangli(int gold, int gouyu, const obj_bag_keyValue& change) {
    req_rest_reward_jiangli message;
    logic::putGrant(message, {gold, gouyu, 0, {}, {}, {}});
    message.item = change;
    logic::net_calls::send(message, false);
}

void Rest::reqRestShougouSell(int gold, const obj_bag_keyValue& change) {
    req_rest_shougou_sell message;
    logic::putGrant(message, {gold, 0, 0, {}, {}, {}});
    message.item = change;
    logic::net_calls::send(message, false);
}

void Rest::reqRestChihou(const obj_bag_keyValue& change) {
    req_rest_chihou message;
    message.material = change;
    logic::net_calls::send(message, false);
}

bool Rest::reqRestHuifu(int daibi) {
    if (!logic::takeCosts(player_, {{logic::Currency::Daibi, daibi}}, "rest-stop recovery")) {
        return false;
    }
    req_rest_huifu message;
    message.daibi_cost = daibi;
    message.blood = player_.curBlood;
    logic::net_calls::send(message, false);
    return true;
}

bool Rest::reqRestLiulangzheBuy(int gold, const obj_bag_keyValue& change) {
    if (!logic::takeCosts(player_, {{logic::Currency::Gold, gold}}, "merchant purchase")) {
        return false;
    }
    req_rest_liulangzhe_buy message;
    message.gold_cost = gold;
    message.item = change;
    logic::net_calls::send(message, false);
    return true;
}

void Rest::reqRestRandomEventRec() {
    req_rest_RandomEventRec message;
    message.rest_list = randomEventRecord;
    message.total_property = player_.totalProperty;
    logic::net_calls::send(message, false);
}

// A product of 0.4 gives 1, -0.4 gives -1 and 2.7 gives 2. Exactly 0 falls in the first range and
// also gives 1.
int Rest::eventRounding(float product) {
    if (product >= 0.0f && product < 1.0f) {
        return 1;
    }
    if (product < 0.0f && product > -1.0f) {
        return -1;
    }
    return static_cast<int>(product);
}

int Rest::applyRandomEvent(int index, float value, int count) {
    // The old event has to end before the vector is read, or its amount would count towards the
    // new base and its record would be overwritten without being taken back. This happens even
    // when the index is then ignored.
    calcRandomEventRec(false, true);
    std::vector<float> total = logic::paddedTo(player_.totalProperty, logic::kHeroPropertyCount);
    if (index == logic::kPropMaxBlood) {
        const int amount = eventRounding(total[0] * value);
        float blood = player_.curBlood + static_cast<float>(amount);
        if (blood > total[0]) {
            blood = total[0];
        }
        // A hit that goes below 0 leaves 1: with 30 blood and an amount of -40 the player keeps 1,
        // while the method still returns -40.
        player_.curBlood = blood < 0.0f ? 1.0f : blood;
        return amount;
    }
    if (!isAttackIndex(index) && !isDefenceIndex(index)) {
        QEL_LOGW("random event on property %d ignored", index);
        return 0;
    }
    const float base = total[isAttackIndex(index) ? logic::kPropAttack : logic::kPropDefence];
    const float before = total[static_cast<std::size_t>(index)];
    int amount = eventRounding(base * value);
    // With a base of 200 and a value of -0.1 the amount is -20. A property of 15 would reach -5,
    // so it becomes 0 and the record gets -15.
    int after = static_cast<int>(before + static_cast<float>(amount));
    if (after < 0) {
        // The property cannot go below 0: the record keeps what was really taken, so that the
        // end of the event gives back exactly that.
        after = 0;
        amount = -static_cast<int>(before);
    }
    total[static_cast<std::size_t>(index)] = static_cast<float>(after);
    randomEventRecord = {index, amount, count};
    player_.refreshVecTotalHeroProperty(total);
    reqRestRandomEventRec();
    return amount;
}

void Rest::calcRandomEventRec(bool hold, bool force) {
    if (randomEventRecord.empty()) {
        return;
    }
    if (randomEventRecord.size() != kRecordSize) {
        QEL_LOGE("random-event record of %zu values dropped", randomEventRecord.size());
        randomEventRecord.clear();
        return;
    }
    if (force) {
        endRandomEvent();
        return;
    }
    // A count that arrives as 0 or less is not aged, so such an event lasts until a forced end.
    if (hold || randomEventRecord[2] <= 0) {
        return;
    }
    randomEventRecord[2] -= 1;
    if (randomEventRecord[2] == 0) {
        endRandomEvent();
    }
}

void Rest::endRandomEvent() {
    const int index = randomEventRecord[0];
    const int amount = randomEventRecord[1];
    // Both values are copied out first because this empties the vector. Clearing before the range
    // check means a bad index leaves no record behind.
    randomEventRecord.clear();
    if (index < 0 || index >= logic::kHeroPropertyCount) {
        QEL_LOGE("random event on property %d ended without a property change", index);
        return;
    }
    std::vector<float> total = logic::paddedTo(player_.totalProperty, logic::kHeroPropertyCount);
    // Subtracting also undoes a loss: a recorded -15 adds 15 back.
    total[static_cast<std::size_t>(index)] -= static_cast<float>(amount);
    player_.refreshVecTotalHeroProperty(total);
}

void Rest::fillLoginInfo(const ack_login_info& info) {
    // The list is stored unchecked; its length and property index are tested later, before the
    // property vector is touched.
    logic::whenListGiven(info.rest_list, [this](const std::vector<int>& list) { randomEventRecord = list; });
}
