// The battle progress the player carries: chapter levels, plays of today, saved level ids, the
// dungeon levels and plays, the XZ and martial-trial values and the current chapter. The login
// answer fills it, the daily refresh clears the plays; screens read it through the getters. The
// battle requests and the reward opening belong to the battle service's own code.
#pragma once

#include <vector>

#include "Engine/Ref.h"
#include "Logic/IndexedValues.h"

class Battle : public engine::Ref {
public:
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
