// The battle service: the progress the player carries (chapter levels, plays of today, saved level
// ids, the dungeon levels and plays, the XZ and martial-trial values, the current chapter) and the
// requests that report every battle to the game server: starts, main-chapter and dungeon ends, the
// chapter-clear rewards, paid resets, sweeps and abandoned runs. The settlement requests open the
// pending reward strings into the bags first (`openBoxInfo`, shared with the chest screen); the
// gold of a battle is never added here, it arrives with the answer. The login answer fills the
// progress, the daily refresh clears the plays.
//
// Reward strings are "{type,id,count}" (for gold the amount is the second value); one chest's
// strings are joined by "|", and the good-box and common-box lists travel as one string each,
// their chests joined by ";".
#pragma once

#include <string>
#include <vector>

#include "Logic/Bag.h"
#include "Logic/IndexedValues.h"
#include "Net/ListText.h"
#include "Logic/PlayerModule.h"
#include "Net/NetRecords.h"

class Battle : public PlayerModule {
public:
    using PlayerModule::PlayerModule;

    // Its part of the login answer.
    void fillLoginInfo(const ack_login_info& info);

    // --- reward strings ---
    // "{type,id,count}".
    static std::string rewardString(int type, int id, int count);
    // The chests of a list joined by ";" (an empty list gives the empty string).
    static std::string joinBoxList(const std::vector<std::string>& boxes) { return net::wt::texts::write(boxes); }
    // A list's string cut back into its chests (the empty string gives none).
    static std::vector<std::string> splitBoxList(const std::string& text) { return net::wt::texts::read(text); }

    // Opens reward strings into the bags by the bag's what-fits rule (the rewards of a won level
    // are committed): items into the common bag, star items into the star-item bag, gold added
    // to `gold`; the changed slots are appended to the two lists, the new-equipment
    // list becomes the equipment created, and the player is told what did not fit. Returns what
    // was granted, as reward strings. Gold above 0 is reported to analytics whole, with whatever
    // `gold` held before.
    std::vector<std::string> openBoxInfo(const std::vector<std::string>& rewards, int& gold,
                                         std::vector<obj_bag_keyValue>& commonChanges,
                                         std::vector<obj_bag_keyValue>& starChanges);

    // --- requests ---
    void reqBattleMainStart();
    void reqBattleCopyStart();
    void reqBattleMainEnd(int gold);
    // The settlements below open the pending reward list and send the bag changes and the gold
    // of the rewards with the progress; the pending list becomes what was granted, so that what
    // shows it never shows a reward that did not fit.
    void reqBattleMainTongguan();
    void reqBattleJYEnd();
    void reqBattleZYEnd();
    void reqBattleXZEnd();
    void reqBattleWDSLEnd();
    void reqBattleGiveup();
    // Spends take their costs off first; false (nothing changed or sent) when a cost is
    // negative or not covered by its balance.
    bool reqBattleMainReset(int gouyu, int gold, int daibi);
    bool reqBattleJYReset(int gouyu);
    void reqBattleXZSweepStart();
    bool reqBattleXZSweepEnd(int gouyu, const obj_bag_keyValue& change, const std::vector<obj_bag_keyValue>& changes);
    bool reqBattleZYSweep(int gouyu, int gold, const std::vector<obj_bag_keyValue>& commonChanges,
                          const std::vector<obj_bag_keyValue>& starChanges);

    int getGameChapterLevel(int chapter) const { return logic::valueAt(chapterLevels_, chapter, -1); }
    int getGameChapterCount(int chapter) const { return logic::valueAt(chapterCounts_, chapter); }
    int getInChapterSaveLevelId(int chapter) const { return logic::valueAt(savedLevelIds_, chapter, -1); }
    int getGameCopyZYLevel(int type) const { return logic::valueAt(zyLevels_, type); }
    int getGameCopyZYCount(int type) const { return logic::valueAt(zyCounts_, type); }
    int getGameCopyJYLevel(int chapter) const { return logic::valueAt(jyLevels_, chapter); }
    int getGameCopyJYCount(int index) const { return logic::valueAt(jyCounts_, index); }
    // Sum of the chapter levels above 0 from chapter 1 on.
    int getPassGameChapter() const;

    void setGameChapterLevel(int chapter, int value) { logic::setValueAt(chapterLevels_, chapter, value); }
    void setGameChapterCount(int chapter, int value) { logic::setValueAt(chapterCounts_, chapter, value); }
    void setGameCopyZYLevel(int type, int value) { logic::setValueAt(zyLevels_, type, value); }
    void setGameCopyZYCount(int type, int value) { logic::setValueAt(zyCounts_, type, value); }
    void setGameCopyJYCount(int index, int value) { logic::setValueAt(jyCounts_, index, value); }
    void setGameCopyJYLevel(int chapter, int value) { logic::setValueAt(jyLevels_, chapter, value + 1); }
    void setInChapterSaveLevelId(int chapter, int value) { logic::setValueAt(savedLevelIds_, chapter, value, -1); }

    void initGameChapterLevel(const std::vector<int>& list) { chapterLevels_ = list; }
    void initGameChapterCount(const std::vector<int>& list) { chapterCounts_ = list; }
    void initGameCopyZYLevel(const std::vector<int>& list) { zyLevels_ = list; }
    void initGameCopyZYCount(const std::vector<int>& list) { zyCounts_ = list; }
    void initGameCopyJYCount(const std::vector<int>& list) { jyCounts_ = list; }
    void initGameCopyJYLevel(const std::vector<int>& list) { jyLevels_ = list; }
    void initInChapterSaveLevelId(const std::vector<int>& list) { savedLevelIds_ = list; }

    const std::vector<int>& chapterLevels() const { return chapterLevels_; }
    const std::vector<int>& chapterCounts() const { return chapterCounts_; }
    const std::vector<int>& savedLevelIds() const { return savedLevelIds_; }
    const std::vector<int>& zyLevels() const { return zyLevels_; }
    const std::vector<int>& zyCounts() const { return zyCounts_; }
    const std::vector<int>& jyLevels() const { return jyLevels_; }
    const std::vector<int>& jyCounts() const { return jyCounts_; }

    // XZ level = v, at most 99.
    void setGameCopyXZLevel(int value) { xzLevel_ = value >= 100 ? 99 : value; }
    void setGameCopyXZSweepCount(int value) { xzSweepCount_ = value; }
    void setGameCopyXZSweepTimer(int value) { xzSweepTimer_ = value; }
    void setWDSLLevel(int value) { wdslLevel_ = value; }
    void setWDSLCount(int value) { wdslCount_ = value; }
    // The best time: taken when none is stored, when it is faster at the same level, or when the
    // level is above the stored one.
    void setWDSLTime(int time, int level);
    void saveCurrGameChapter(int chapter) { currentChapter_ = chapter; }

    int getGameCopyXZLevel() const { return xzLevel_; }
    int getGameCopyXZSweepCount() const { return xzSweepCount_; }
    int getGameCopyXZSweepTimer() const { return xzSweepTimer_; }
    int getWDSLLevel() const { return wdslLevel_; }
    int getWDSLCount() const { return wdslCount_; }
    int getWDSLTime() const { return wdslTime_; }
    int getCurrGameChapter() const { return currentChapter_; }

    // The gouyu price of the ZY run being played (0 while the free plays last).
    int zyRunPrice = 0;

    // --- what one battle run shares between the battle, the HUD and the result screens ---
    bool playPaused = false;        // the battle screen is paused by an overlay
    int expGainedInBattle = 0;      // cleared at battle start, raised by kills
    int revivesUsed = 0;            // reset by the hero controller
    int dishesUsable = 0;           // dishes the HUD's food button may still use
    bool heroTouchesMonster = false;
    bool skillEmpowered = false;    // the last skill card released was paid with rage
    bool chestChosen = false;       // set by the result screen, read by the HUD's rest layout
    // The reward strings of the last cleared part or dungeon level, one reward each.
    std::vector<std::string> pendingRewards;
    // The equipment created by the last chest opening.
    std::vector<logic::BagItemPtr> newEquipment;

private:
    std::vector<int> chapterLevels_;
    std::vector<int> chapterCounts_;
    std::vector<int> savedLevelIds_;
    std::vector<int> zyLevels_;
    std::vector<int> jyLevels_;
    std::vector<int> jyCounts_;
    std::vector<int> zyCounts_;
    int xzLevel_ = 0;
    int xzSweepCount_ = 0;
    int xzSweepTimer_ = 0;
    int wdslLevel_ = 0;
    int wdslCount_ = 0;
    int wdslTime_ = 0;
    int currentChapter_ = 0;
};
