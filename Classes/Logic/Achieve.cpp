/*
 * Holds achievement state in three vectors that share the achievement id as index. Single entries
 * are read and changed through the indexed-value helpers, the login answer replaces whole vectors,
 * and the requests copy them into a message as they stand at that moment.
 */
#include "Logic/Achieve.h"

#include "Common/QelUtils.h"
#include "Logic/GrantPayload.h"
#include "Logic/IndexedValues.h"
#include "Logic/LogicPorts.h"
#include "Net/Messages.h"
#include "Logic/LoginInfoPart.h"

int Achieve::getAchieverLevel(int id) const { return logic::valueAt(levels_, id); }
int Achieve::getChengjiuCount(int id) const { return logic::valueAt(counts_, id); }
int Achieve::getIsGetChengjiu(int id) const { return logic::valueAt(states_, id); }
void Achieve::setAchieverLevel(int id, int step) { logic::addValueAt(levels_, id, step); }
void Achieve::setChengjiuCount(int id, int step) { logic::addValueAt(counts_, id, step); }
void Achieve::setIsGetChengjiu(int id, int state) { logic::setValueAt(states_, id, state); }

void Achieve::reqAchieveRefurbish() {
    req_achieve_refurbish message;
    message.achieve_levels = levels_;
    message.achieve_counts = counts_;
    message.achieve_claimed = states_;
    logic::net_calls::send(message, false);
}

void Achieve::reqAchieveResult(const std::vector<obj_bag_keyValue>& rewards, int gouyu, int id, int step,
                               int state) {
    // The local state changes before the message is filled, so the server gets the new values:
    // level 2 with step 1 is sent as 3.
    setAchieverLevel(id, step);
    setIsGetChengjiu(id, state);
    req_achieve_result message;
    // The braces run gold, gouyu, daibi, then three change lists; a claim fills only gouyu and the
    // first list.
    logic::putGrant(message, {0, gouyu, 0, rewards, {}, {}});
    message.achieve_levels = levels_;
    message.achieve_claimed = states_;
    logic::net_calls::send(message, false);
}

void Achieve::fillLoginInfo(const ack_login_info& info) {
    logic::whenListGiven(info.achieve_levels, [this](const std::vector<int>& list) { initAchieverLevel(list); });
    logic::whenListGiven(info.achieve_counts, [this](const std::vector<int>& list) { initChengjiuCount(list); });
    logic::whenListGiven(info.achieve_claimed, [this](const std::vector<int>& list) { initIsGetChengjiu(list); });
}
