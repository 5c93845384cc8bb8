#include "Logic/Battle.h"

int Battle::getPassGameChapter() const {
    int sum = 0;
    for (std::size_t chapter = 1; chapter < chapterLevels_.size(); ++chapter) {
        if (chapterLevels_[chapter] > 0) {
            sum += chapterLevels_[chapter];
        }
    }
    return sum;
}

void Battle::setWDSLTime(int time, int level) {
    if (wdslTime_ == 0 || (time < wdslTime_ && level == wdslLevel_) || wdslLevel_ < level) {
        wdslTime_ = time;
    }
}
