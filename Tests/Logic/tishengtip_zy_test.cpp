// The challenge-dungeon upgrade hint (slot 6) on the repository's data set: the dungeon's NPC
// opens after level 2-4, the first level of challenge type 0 (level 1) unlocks at the same point,
// the first level of type 1 at 2-5 and that of type 3 at 3-1; every type has two free plays a day.
#include <gtest/gtest.h>

#include "Logic/Battle.h"
#include "LogicFixture.h"

class ZyHintTest : public LogicFixture {
protected:
    // A logged-in player whose main story reached `chapter2` levels in chapter 2 (chapter 1 done).
    Player& playerAt(int chapter2) {
        Player& p = player();
        p.getBattle()->initGameChapterLevel({0, 8, chapter2});
        p.hintFlags.assign(10, 0);
        return p;
    }

    int zyHint(Player& p) {
        p.refreshTishengStatus();
        return p.hintFlags[logic::kTipZyCopy];
    }
};

TEST_F(ZyHintTest, OffWhileTheDungeonIsStillLocked) {
    Player& p = playerAt(3);
    p.hintFlags[logic::kTipZyCopy] = 1;
    EXPECT_FALSE(p.isUnlockNPC(logic::kTipZyCopy));
    EXPECT_EQ(zyHint(p), 0);
}

TEST_F(ZyHintTest, OnWhenTheDungeonOpensWithNoPlaysToday) {
    Player& p = playerAt(4);
    EXPECT_TRUE(p.isUnlockNPC(logic::kTipZyCopy));
    EXPECT_EQ(zyHint(p), 1);
}

TEST_F(ZyHintTest, OffOnceEveryTypeIsPlayedOutAndOnAgainWithAPlayLeft) {
    Player& p = playerAt(6);
    p.getBattle()->initGameCopyZYCount({2, 2, 2, 2, 2, 2});
    EXPECT_EQ(zyHint(p), 0);
    p.getBattle()->setGameCopyZYCount(0, 1);
    EXPECT_EQ(zyHint(p), 1);
    p.getBattle()->setGameCopyZYCount(0, 2);
    EXPECT_EQ(zyHint(p), 0);
}

TEST_F(ZyHintTest, TypeZeroPlayedOutLeavesItOnOnlyWhenAnotherTypesFirstLevelIsOpen) {
    // Only type 0's plays are listed: at 2-4 no other type is open, at 2-5 type 1 is.
    Player& p = playerAt(4);
    p.getBattle()->initGameCopyZYCount({2});
    EXPECT_EQ(zyHint(p), 0);
    p.getBattle()->initGameChapterLevel({0, 8, 5});
    EXPECT_EQ(zyHint(p), 1);
}

TEST_F(ZyHintTest, AListedTypeWithPlaysLeftTurnsItOnOnceLevelOneIsOpen) {
    // Type 3 still has a play while its own first level (3-1) is locked; the list of plays has the
    // last word once level 1 is open.
    Player& p = playerAt(4);
    p.getBattle()->initGameCopyZYCount({2, 2, 2, 1, 2, 2});
    EXPECT_EQ(zyHint(p), 1);
    p.getBattle()->setGameCopyZYCount(3, 2);
    EXPECT_EQ(zyHint(p), 0);
}
