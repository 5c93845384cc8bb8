// The ids and small enumerations shared by every screen: `WINDOW_ID` names a screen (at most one
// open screen per id, the factory's rule), `NPC_UNLOCK_INDEX` names a row of the NPC unlock table
// that gates a service screen, and the message-box kinds and answers. Kept in one header so that
// the registry, the factory, the scene manager and the screens agree on the numbers.
#pragma once

// A screen's id, 0..82 in use; the registry has room for 0..100.
enum WINDOW_ID : int {
    WINDOW_NONE = -1,
    WINDOW_LOGO = 0,
    WINDOW_HOME = 1,
    WINDOW_SELECT = 2,
    WINDOW_PLAY = 3,
    WINDOW_REST = 4,
    WINDOW_ROLE = 5,
    WINDOW_SKILL = 6,
    WINDOW_BAG = 7,
    WINDOW_SHOP = 8,
    WINDOW_PAUSE = 9,
    WINDOW_SETTING = 10,
    WINDOW_ALTAR = 11,
    WINDOW_COOK = 12,
    WINDOW_DEALER = 13,
    WINDOW_EQ_BREAKDOWN = 14,
    WINDOW_EQ_ENHANCEMENT = 15,
    WINDOW_MISSION = 16,
    WINDOW_TREATMENT = 17,
    WINDOW_ITEM_PROPERTY = 18,
    WINDOW_CHANGE_ICON = 20,
    WINDOW_SMALL_TIP = 21,
    WINDOW_BLACKSMITH = 22,
    WINDOW_JIAOYISUO = 23,
    WINDOW_CHUANSONGZHEN = 24,
    WINDOW_REST_DIALOG = 25,
    WINDOW_HUICHENG = 26,
    WINDOW_OPEN_BOX = 27,
    WINDOW_CAIDENGMI = 28,
    WINDOW_JIUSHEN = 30,
    WINDOW_LAOJINYU = 31,
    WINDOW_DAIBI_SHOP = 32,
    WINDOW_SHENMIREN = 33,
    WINDOW_LOADING = 34,
    WINDOW_FUHUO = 35,
    WINDOW_GAME_OVER = 36,
    WINDOW_LAOHUNSHI = 37,
    WINDOW_XINGZHOU = 38,
    WINDOW_XILIAN = 39,
    WINDOW_CHONGZHU = 40,
    WINDOW_DIANDANG = 41,
    WINDOW_XINGZHOU_DIANDANG = 42,
    WINDOW_XINGZHOU_DUIHUAN = 43,
    WINDOW_ITEM_DIANDANG = 44,
    WINDOW_ITEM_DUIHUAN = 45,
    WINDOW_CHIHOU = 46,
    WINDOW_TOUHU = 47,
    WINDOW_LIAOLIDIAN = 48,
    WINDOW_SHIZHUANG = 49,
    WINDOW_CHENGJIU = 50,
    WINDOW_STORY = 51,
    WINDOW_PET = 52,
    WINDOW_GAME_GUIDE = 53,
    WINDOW_RANK = 54,
    WINDOW_WULIAN = 55,
    WINDOW_ZHENBAOGE = 56,
    WINDOW_WUSHENLU = 57,
    WINDOW_WULIAN_CHALLENGE = 58,
    WINDOW_WULIAN_RESULT = 59,
    WINDOW_WULIAN_REWARD = 60,
    WINDOW_PLAYER_INFO = 61,
    WINDOW_ZY_COPY = 62,
    WINDOW_ZY_COPY_TIPS = 63,
    WINDOW_ZY_COPY_SWEEP = 64,
    WINDOW_JY_COPY = 65,
    WINDOW_JY_COPY_TIPS = 66,
    WINDOW_YX_COPY = 67,
    WINDOW_YX_COPY_SWEEP = 68,
    WINDOW_XZ_ENHANCEMENT = 69,
    WINDOW_XINGZHOU_HECHENG = 70,
    WINDOW_SHENQI_SHANGZHEN = 71,
    WINDOW_WAIT = 72,
    WINDOW_EXPEND_TIPS = 73,
    WINDOW_DIALOG = 74,         // the default message box
    WINDOW_SYSTEM_DIALOG = 75,  // the system message box (lost connection, exit)
    WINDOW_WIN_HELP = 76,
    WINDOW_MAIL = 77,
    WINDOW_ANNOUNCEMENT = 78,
    WINDOW_BATTLE_INFO = 79,
    WINDOW_WUSHENJIE = 80,
    WINDOW_UNLOCK_TIP = 81,
    WINDOW_EXIT_DIALOG = 82,  // the log-out question of the back key
};

// Slots of the open-screen registry: ids 0..100.
constexpr int kWindowSlotCount = 101;

inline bool isValidWindowId(int id) { return id >= 0 && id < kWindowSlotCount; }

// Row keys of the NPC unlock table.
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

// The kind of a message box (which dialog class, which window).
enum MT_TYPE : int {
    MT_YES = 0,          // one button, window 74
    MT_YESNO = 1,        // two buttons, window 74
    MT_SYS_YESNO = 3,    // two buttons, window 75
    MT_SYS_YES = 4,      // one button, window 75
    MT_EXIT_YESNO = 5,   // two buttons, window 82
};

// The answer a message box hands to its callback.
enum MBCLICK_TYPE : int {
    MBCLICK_YES = 0,  // yes or ok
    MBCLICK_NO = 1,
};

// Pausing or resuming a node tree.
enum OPERATE_TYPE : int {
    OPERATE_PAUSE = 0,
    OPERATE_RESUME = 1,
};

enum EEquipQuality : int {
    EQUIP_QUALITY_WHITE = 1,
    EQUIP_QUALITY_GREEN = 2,
    EQUIP_QUALITY_BLUE = 3,
    EQUIP_QUALITY_PURPLE = 4,
    EQUIP_QUALITY_ORANGE = 5,
};

// What the HUD's tooltip shows; the tooltip layout has one image "Image_<kind + 1>" per kind.
enum ESmallTipType : int {
    SMALL_TIP_BLOOD = 0,
    SMALL_TIP_NUQI = 1,
    SMALL_TIP_LAOHUN = 2,
    SMALL_TIP_STATUS_GAIN = 3,
    SMALL_TIP_STATUS_LOSS = 4,
    SMALL_TIP_AUTO_BATTLE = 5,
};
