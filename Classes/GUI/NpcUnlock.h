// The row keys of the NPC unlock table. A service screen gated by one of them opens only once the
// player has reached the row's "UnlockLevel"; the window table names each screen's row, and the
// town hub's NPC buttons check the same rows before they act.
#pragma once

enum NPC_UNLOCK_INDEX : int {
    NPC_UNLOCK_TREATMENT = 0,
    NPC_UNLOCK_COOK = 1,
    NPC_UNLOCK_HUICHENG = 2,
    NPC_UNLOCK_EQ_ENHANCEMENT = 3,
    NPC_UNLOCK_SHIZHUANG = 4,
    NPC_UNLOCK_CAIDENGMI = 5,
    NPC_UNLOCK_SHENMIREN = 6,
    NPC_UNLOCK_LAOHUNSHI = 7,
    NPC_UNLOCK_PET = 8,
    NPC_UNLOCK_JIAOYISUO = 9,
    NPC_UNLOCK_EQ_BREAKDOWN = 10,
    NPC_UNLOCK_LIAOLIDIAN = 11,
    NPC_UNLOCK_ZY_COPY = 12,
    NPC_UNLOCK_XILIAN = 13,
    NPC_UNLOCK_CHONGZHU = 14,
    NPC_UNLOCK_DIANDANG = 15,
    NPC_UNLOCK_DEALER = 16,
    NPC_UNLOCK_RANK = 17,
    NPC_UNLOCK_ALTAR = 18,
    NPC_UNLOCK_NONE_19 = 19,
    NPC_UNLOCK_BLACKSMITH = 20,
    NPC_UNLOCK_XINGZHOU = 21,  // also the YX dungeon
    NPC_UNLOCK_JY_COPY = 22,
    NPC_UNLOCK_XZ_ENHANCEMENT = 23,
    NPC_UNLOCK_XINGZHOU_HECHENG = 24,
};
