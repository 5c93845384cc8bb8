/*
 * Reports the hero's state to the server, mostly by copying the player's current values into a
 * message, so callers must finish their changes before they call. The two head lists live here and
 * are sent whole, not as single entries. Only the head unlock charges the player on the spot; the
 * attribute reset, the revive and the rename just state their gouyu cost and leave the balance
 * alone.
 */
#include "Logic/GrantPayload.h"
#include "Logic/Role.h"

#include "Common/QelUtils.h"
#include "Engine/Log.h"
#include "Logic/IndexedValues.h"
#include "Logic/LogicPorts.h"
#include "Logic/LoginInfoPart.h"
#include "Logic/Battle.h"
#include "Logic/Player.h"
#include "Logic/ServiceCosts.h"
#include "Net/Messages.h"

using qel::QelUtils;

// The result is true for an unlocked head, whatever the name suggests: a flag other than 0 means
// unlocked. Negative indexes count as unlocked too, because the test is for below 1.
bool Role::getIsLockedHead(int index) const { return index < 1 || logic::valueAt(lockedHeads_, index) != 0; }
int Role::getUpClickHead(int index) const { return logic::valueAt(clickedHeads_, index); }
void Role::setIsLockedHead(int index, int flag) { logic::setValueAt(lockedHeads_, index, flag); }
void Role::setUpClickHead(int index, int state) { logic::setValueAt(clickedHeads_, index, state); }
void Role::initVecAttrPoints(const std::vector<int>& list) { player_.attrPoints = logic::exactOr(list, 4, 0); }

void Role::reqRoleAttrAllot() {
    req_role_attr_allot message;
    message.attr_points = player_.attrPoints;
    message.free_points = player_.freePoints;
    message.current_property = player_.ownProperty;
    message.total_property = player_.totalProperty;
    logic::net_calls::send(message, false);
}

void Role::reqRoleAttrReset(int gouyu) {
    req_role_attr_reset message;
    message.gouyu_cost = gouyu;
    message.attr_points = player_.attrPoints;
    message.free_points = player_.freePoints;
    message.current_property = player_.ownProperty;
    message.total_property = player_.totalProperty;
    message.attr_reset_count = player_.attrResetCount;
    logic::net_calls::send(message, false);
}

void Role::reqRoleHeadChange(int head, int state) {
    // The state is stored before the list is copied into the message, otherwise the server would
    // get the old one.
    setUpClickHead(head, state);
    req_role_head_change message;
    message.head_index = head;
    message.clicked_heads = clickedHeads_;
    message.current_property = player_.ownProperty;
    message.total_property = player_.totalProperty;
    logic::net_calls::send(message, false);
}

bool Role::reqRoleHeadUnlock(int head, int unlocked, int state, int gold, int gouyu) {
    // This check comes before the charge, so a bad index cannot cost the player anything.
    if (head < 0) {
        QEL_LOGE("head unlock of head %d refused", head);
        return false;
    }
    if (!logic::takeCosts(player_, {{logic::Currency::Gold, gold}, {logic::Currency::Gouyu, gouyu}}, "head unlock")) {
        return false;
    }
    // The flags change only once both costs are paid, and before the lists are copied below, so
    // the message carries the new state.
    setIsLockedHead(head, unlocked);
    setUpClickHead(head, state);
    req_role_head_unlock message;
    message.gold_cost = gold;
    message.gouyu_cost = gouyu;
    message.head_index = head;
    message.locked_heads = lockedHeads_;
    message.clicked_heads = clickedHeads_;
    message.current_property = player_.ownProperty;
    message.total_property = player_.totalProperty;
    logic::net_calls::send(message, false);
    return true;
}

void Role::reqRoleHeadStatus() {
    req_role_head_status message;
    message.locked_heads = lockedHeads_;
    message.clicked_heads = clickedHeads_;
    logic::net_calls::send(message, false);
}

void Role::reqRoleBattleStatus() {
    req_role_battle_status message;
    message.exp = player_.exp;
    message.level = player_.level;
    message.free_points = player_.freePoints;
    logic::net_calls::send(message, false);
}

void Role::reqRoleBattleFuhuo(int revives, int gouyu) {
    req_role_battle_fuhuo message;
    message.gouyu_cost = gouyu;
    message.revive_number = revives;
    logic::net_calls::send(message, false);
}

void Role::reqRoleTishengstatus(int value) {
    std::vector<int> hints = player_.hintFlags;
    logic::setValueAt(hints, 0, value);
    player_.hintFlags = hints;
    req_role_tishengstatus message;
    message.upgrade_hint = value;
    logic::net_calls::send(message, false);
}

void Role::reqRoleOpenbox(int gold, const std::vector<obj_bag_keyValue>& commonChanges,
                          const std::vector<obj_bag_keyValue>& starChanges) {
    req_role_openbox message;
    logic::putGrant(message, {gold, 0, 0, commonChanges, starChanges, {}});
    // The chest lists are sent as they stand, so the opened chest must already be gone from them
    // when this is called.
    message.good_boxes = player_.goodBoxInfo;
    message.common_boxes = player_.commonBoxInfo;
    logic::net_calls::send(message, false);
}

// A nickChanged of 0 marks the free rename. Nothing here changes it, so a second request sent
// before it is updated quotes the same price as the first.
int Role::nicknameChangeCost() const { return player_.nickChanged == 0 ? 0 : kPaidRenameCost; }

bool Role::canChangeNickname() const { return player_.gouyu >= nicknameChangeCost(); }

bool Role::reqRoleNicknameChange(const std::string& name) {
    if (name.empty()) {
        QEL_LOGW("rename to an empty name refused");
        return false;
    }
    // The balance is tested but not reduced. With 99 gouyu the free rename passes and a paid one
    // is refused.
    if (!canChangeNickname()) {
        return false;
    }
    req_role_nickname_change message;
    message.gouyu_cost = nicknameChangeCost();
    message.nickname = name;
    logic::net_calls::send(message, false);
    return true;
}

void Role::fillLoginInfo(const ack_login_info& info) {
    // The attribute points are replaced on each login answer, and a list of the wrong length
    // resets them to zeros. The head lists go through whenListGiven instead.
    initVecAttrPoints(info.attr_points.values());
    logic::whenListGiven(info.locked_heads, [this](const std::vector<int>& list) { initIsLockedHead(list); });
    logic::whenListGiven(info.clicked_heads, [this](const std::vector<int>& list) { initUpClickHead(list); });
}
