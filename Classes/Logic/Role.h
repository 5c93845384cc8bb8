// The hero's own record as the game server keeps it: the head icons the player has unlocked and
// looked at (kept here), and the requests that report the attribute points, the head icons, the
// level after a battle, paid revives, the first upgrade hint, an opened chest and a rename. The
// hero and head-icon screens change the player's values first and then call these requests; the
// head-icon unlock takes its costs off here, every gain arrives with its answer.
#pragma once

#include <string>
#include <vector>

#include "Logic/PlayerModule.h"
#include "Net/NetRecords.h"

class Role : public PlayerModule {
public:
    using PlayerModule::PlayerModule;

    // Its part of the login answer.
    void fillLoginInfo(const ack_login_info& info);

    // Gouyu a rename costs: the first one is free, later ones cost `kPaidRenameCost`.
    static constexpr int kPaidRenameCost = 100;

    // Head 0 always counts as unlocked; past the end a head is locked.
    bool getIsLockedHead(int index) const;
    int getUpClickHead(int index) const;
    void setIsLockedHead(int index, int flag);
    void setUpClickHead(int index, int state);
    void initIsLockedHead(const std::vector<int>& list) { lockedHeads_ = list; }
    void initUpClickHead(const std::vector<int>& list) { clickedHeads_ = list; }
    // The player's attribute points = the list when it has 4 entries, else four zeros.
    void initVecAttrPoints(const std::vector<int>& list);
    const std::vector<int>& lockedHeads() const { return lockedHeads_; }
    const std::vector<int>& clickedHeads() const { return clickedHeads_; }

    // --- requests ---
    void reqRoleAttrAllot();
    // The reset's gouyu cost is not taken here: the answer sets the balance.
    void reqRoleAttrReset(int gouyu);
    // Seen state of the head = state, then `req_role_head_change`.
    void reqRoleHeadChange(int head, int state);
    // Takes both costs off, sets the head's unlocked flag and seen state, then sends. False (and
    // nothing changed or sent) for a negative head, or a cost that is negative or not covered.
    bool reqRoleHeadUnlock(int head, int unlocked, int state, int gold, int gouyu);
    void reqRoleHeadStatus();
    void reqRoleBattleStatus();
    void reqRoleBattleFuhuo(int revives, int gouyu);
    // Upgrade-hint entry 0 = value (the other entries unchanged), then sent.
    void reqRoleTishengstatus(int value);
    // The opened chest's bag changes and gold with the chest lists that remain.
    void reqRoleOpenbox(int gold, const std::vector<obj_bag_keyValue>& commonChanges,
                        const std::vector<obj_bag_keyValue>& starChanges);

    // --- rename ---
    // The gouyu the next rename costs.
    int nicknameChangeCost() const;
    // Whether the balance pays for the next rename (a free one always can).
    bool canChangeNickname() const;
    // Sends `req_role_nickname_change` with the cost of the next rename; false (nothing sent) when
    // the name is empty or the balance does not pay for it. The balance changes with the answer.
    bool reqRoleNicknameChange(const std::string& name);

private:
    std::vector<int> lockedHeads_;
    std::vector<int> clickedHeads_;
};
