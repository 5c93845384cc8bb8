// Role service: head icons (head 0 always unlocked, growth with zeros), the unlock's costs taken at
// once, the first upgrade hint, an opened chest's remaining lists, and renames (first free, later
// ones paid; the answer keeps the new name even with the rename screen closed).
#include <gtest/gtest.h>

#include "Logic/Role.h"
#include "ServiceFixture.h"

using RoleTest = ServiceFixture;

// The unlock list and the click list both start out empty here, so the first checks show what a
// head outside the lists reports: true for head 0, false for head 3, and a click value of 0.
TEST_F(RoleTest, HeadIconsAndTheirUnlock) {
    Player& p = player();
    Role& role = *p.getRole();
    EXPECT_TRUE(role.getIsLockedHead(0));
    EXPECT_FALSE(role.getIsLockedHead(3));
    EXPECT_EQ(role.getUpClickHead(3), 0);

    // The gold covers the unlock with some left over, and the 7 gouyu become the limit that the
    // refused request further down exceeds by one.
    p.gold = 500;
    p.gouyu = 7;
    ASSERT_TRUE(role.reqRoleHeadUnlock(4, 1, 1, 200, 0));
    EXPECT_EQ(p.gold, 300);
    EXPECT_EQ(p.gouyu, 7);
    // Writing to head 4 grows both lists to five entries. Entry 0 stays 0 although head 0 counts
    // as unlocked, so that answer cannot be read from the list alone.
    EXPECT_EQ(role.lockedHeads(), (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_EQ(role.clickedHeads(), (std::vector<int>{0, 0, 0, 0, 1}));
    const auto& unlock = last<req_role_head_unlock>();
    EXPECT_EQ(unlock.gold_cost, 200);
    EXPECT_EQ(unlock.head_index, 4);
    EXPECT_EQ(unlock.locked_heads, "{0,0,0,0,1}");
    EXPECT_EQ(unlock.clicked_heads, "{0,0,0,0,1}");

    // Refused as a whole: a cost not covered or negative, or a negative head.
    EXPECT_FALSE(role.reqRoleHeadUnlock(5, 1, 1, 100, 8));
    EXPECT_FALSE(role.reqRoleHeadUnlock(5, 1, 1, -100, 0));
    EXPECT_FALSE(role.reqRoleHeadUnlock(-1, 1, 1, 0, 0));
    // The first refused request could pay its 100 gold but not its 8 gouyu. Gold still at 300
    // shows that both costs are checked before either is taken.
    EXPECT_EQ(p.gold, 300);
    EXPECT_EQ(p.gouyu, 7);
    EXPECT_EQ(role.lockedHeads().size(), 5u);
    // Only the successful unlock reached the server; a refusal neither grows the lists nor sends
    // anything.
    EXPECT_EQ(sent.size(), 1u);

    // The second argument is stored as the click value of head 4, and the request carries the
    // whole list with that change already in it.
    role.reqRoleHeadChange(4, 2);
    EXPECT_EQ(last<req_role_head_change>().clicked_heads, "{0,0,0,0,2}");
    role.reqRoleHeadStatus();
    EXPECT_EQ(last<req_role_head_status>().locked_heads, "{0,0,0,0,1}");
}

TEST_F(RoleTest, AttributePointsFromTheLoginList) {
    Player& p = player();
    // A list of three values is not accepted in part: all four points remain 0.
    p.getRole()->initVecAttrPoints({1, 2, 3});
    EXPECT_EQ(p.attrPoints, (std::vector<int>{0, 0, 0, 0}));
    p.getRole()->initVecAttrPoints({1, 2, 3, 4});
    EXPECT_EQ(p.attrPoints, (std::vector<int>{1, 2, 3, 4}));
    p.freePoints = 6;
    p.attrResetCount = 2;
    p.gouyu = 50;
    p.getRole()->reqRoleAttrReset(20);
    const auto& reset = last<req_role_attr_reset>();
    EXPECT_EQ(reset.gouyu_cost, 20);
    EXPECT_EQ(reset.attr_points, "{1,2,3,4}");
    EXPECT_EQ(reset.free_points, 6);
    EXPECT_EQ(reset.attr_reset_count, 2);
    EXPECT_EQ(p.gouyu, 50);  // set by the answer
}

TEST_F(RoleTest, HintZeroAndOpenedChest) {
    Player& p = player();
    // Slots 1, 2 and 9 are set beforehand so that the comparison shows the call writes slot 0 and
    // no other.
    p.hintFlags = {0, 1, 1, 0, 0, 0, 0, 0, 0, 1};
    p.getRole()->reqRoleTishengstatus(1);
    EXPECT_EQ(p.hintFlags, (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(last<req_role_tishengstatus>().upgrade_hint, 1);

    // Empty box lists are sent as an empty string, not as "{}".
    p.goodBoxInfo.clear();
    p.commonBoxInfo.clear();
    p.getRole()->reqRoleOpenbox(300, {}, {});
    EXPECT_EQ(last<req_role_openbox>().good_boxes, "");
    EXPECT_EQ(last<req_role_openbox>().common_boxes, "");
    EXPECT_EQ(last<req_role_openbox>().gold_gain, 300);
}

TEST_F(RoleTest, RenameCostsAndItsAnswer) {
    Player& p = player();
    Role& role = *p.getRole();
    p.nickname = "old";
    // The change count decides the price: at 0 the rename is free, even with no gouyu at all.
    p.nickChanged = 0;
    p.gouyu = 0;
    EXPECT_EQ(role.nicknameChangeCost(), 0);
    ASSERT_TRUE(role.reqRoleNicknameChange("first"));
    EXPECT_EQ(last<req_role_nickname_change>().gouyu_cost, 0);

    p.nickChanged = 1;
    // A later rename costs 100, so 99 is the largest balance that must be refused.
    p.gouyu = 99;
    EXPECT_FALSE(role.canChangeNickname());
    EXPECT_FALSE(role.reqRoleNicknameChange("second"));
    EXPECT_FALSE(role.reqRoleNicknameChange(""));
    EXPECT_EQ(sent.size(), 1u);
    p.gouyu = 150;
    ASSERT_TRUE(role.reqRoleNicknameChange("second"));
    EXPECT_EQ(last<req_role_nickname_change>().gouyu_cost, 100);
    EXPECT_EQ(p.gouyu, 150);  // the answer sets it

    int told = 0;
    int toldResult = -1;
    // The observer counts the answers passed on to the screen and keeps the last result code. The
    // start value -1 differs from both result codes used here.
    screenEvents.observe(NICKNAME_CHANGE_ANSWERED, [&](const NicknameAnswer& answer) {
        ++told;
        toldResult = answer.result;
    });
    ack_role_nickname_change taken;  // rename screen closed: the name is still kept
    taken.gouyu = 50;
    taken.nick_changed = 1;
    taken.nickname = "second";
    deliver(taken);
    EXPECT_EQ(p.gouyu, 50);
    EXPECT_EQ(p.nickname, "second");
    // The name and the balance were updated, but nothing was posted, because no rename screen was
    // open to receive it.
    EXPECT_EQ(told, 0);

    // With the role window open the answer is passed on, even when it is a refusal.
    openWindows = {WINDOW_ROLE};
    ack_role_nickname_change refused;
    // Any result other than 0 is a refusal here: its balance of 0 and its name must both be
    // ignored, while the code 2 still reaches the observer.
    refused.result = 2;
    refused.gouyu = 0;
    refused.nickname = "clash";
    deliver(refused);
    EXPECT_EQ(p.gouyu, 50);
    EXPECT_EQ(p.nickname, "second");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(toldResult, 2);
}
