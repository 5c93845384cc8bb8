/*
 * Settles a won level: works out its rewards, moves the stored progress on and picks the step that
 * follows. settle() splits main chapters from the other game models. On the main path
 * showBaoxiangAndGoldAni writes nextLevelId and restLevelId on the player, and nextLevelLogic then
 * branches on them, so their order is fixed. The other models update their own counters and leave
 * their rewards in the battle's pendingRewards. Missing table rows are logged and settlement goes
 * on without their rewards.
 */
#include "GUI/Play/Rules/LevelSettlement.h"

#include <optional>

#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Log.h"
#include "Engine/System.h"
#include "GUI/Notifications.h"
#include "GUI/Play/Rules/HeroLevelUp.h"
#include "Logic/Battle.h"
#include "Logic/HeroProperties.h"
#include "Logic/Laohun.h"
#include "Logic/Mission.h"
#include "Logic/NumberLists.h"
#include "Logic/Player.h"
#include "Logic/Rest.h"
#include "Logic/Role.h"
#include "SDK/SDKTalkingData.h"

namespace play {
namespace {

// Finishing a chapter above this one unlocks no further chapter.
constexpr int kLastUnlockingChapter = 4;
constexpr std::size_t kMaxUnlockTips = 3;
constexpr float kRestStopDelay = 2.0f;
constexpr float kLoadingDelay = 3.0f;
constexpr float kMainResultDelay = 1.0f;
constexpr float kCopyResultDelay = 2.0f;

ConfigDataCenter& tables() { return *ConfigDataCenter::instance(); }

// The chapter's level count, or none when its row is missing or holds no positive count: such a
// chapter is never taken as ended, so bad data unlocks nothing and clears nothing.
std::optional<int> chapterCount(int chapter) {
    const rapidjson::Value* const row = ConfigDataCenter::findRow(tables().tblChapter(), chapter);
    if (row == nullptr) {
        QEL_LOGE("TblChapter: no row %d; the chapter has no known end", chapter);
        return std::nullopt;
    }
    const int count = config::readInt(row, cols::TblChapter::ChapterCount);
    if (count < 1) {
        QEL_LOGE("TblChapter: row %d has the level count %d; the chapter has no known end", chapter, count);
        return std::nullopt;
    }
    return count;
}

// Level `level` is the chapter's last (or beyond it).
bool endsChapter(int chapter, int level) {
    const std::optional<int> count = chapterCount(chapter);
    return count.has_value() && level >= *count;
}

// Gives null, after logging, when the part has no row; the readers of its columns then fall back
// to their defaults.
const rapidjson::Value* partRow(const rapidjson::Value* levelRow) {
    const int part = config::readInt(levelRow, cols::TblGameLevelTable::PartID);
    const rapidjson::Value* const row = ConfigDataCenter::findRow(tables().tblPart(), part);
    if (row == nullptr) {
        QEL_LOGE("TblGamePart: no row %d", part);
    }
    return row;
}

// The -1 fills the field in which the other steps carry a scene id.
NextStep resultScreen(float delay) { return NextStep{NextKind::ResultScreen, delay, -1}; }

// The unlock tip ids of a first clear: the "UnlockList" ids when there are 1 to 3 of them.
std::vector<int> unlockTips(const rapidjson::Value* levelRow) {
    // A missing column reads as "NA", the same as a row that states it has no unlocks.
    const std::string text = config::readStr(levelRow, cols::TblGameLevelTable::UnlockList, "NA");
    if (text == "NA") {
        return {};
    }
    const std::vector<int> ids = logic::intList(text);
    // A list of four or more ids gives no tips at all, not the first three.
    return ids.empty() || ids.size() > kMaxUnlockTips ? std::vector<int>{} : ids;
}

}  // namespace

int levelBeingPlayed(const Player& player, int chapter) {
    // A nextLevelId of -1 stands for the chapter's last level: with a count of 10 the result is
    // 10. If the count is unknown the result is -1, for which callers must expect to find no row.
    // Settlement overwrites nextLevelId, so ask before that happens.
    return player.nextLevelId == -1 ? chapterCount(chapter).value_or(-1) : player.nextLevelId;
}

const rapidjson::Value* findLevelRow(int chapter, int level) {
    const rapidjson::Document& table = tables().tblGameLevel();
    if (!table.IsArray()) {
        return nullptr;
    }
    // Levels are matched by the pair of chapter and level rather than by a row id, hence the scan;
    // the first match wins.
    for (const rapidjson::Value& row : table.GetArray()) {
        if (config::readInt(&row, cols::TblGameLevelTable::MapID) == chapter &&
            config::readInt(&row, cols::TblGameLevelTable::LevelID) == level) {
            return &row;
        }
    }
    return nullptr;
}

const rapidjson::Value* playedLevelRow(const Player& player) {
    if (player.gameModel != kModelMain) {
        // The other models have a table each, picked by game model and indexed by the player's
        // copyLevelId.
        return ConfigDataCenter::findRow(tables().tblGameCopyLevel(player.gameModel), player.copyLevelId);
    }
    const int chapter = player.getBattle()->getCurrGameChapter();
    return findLevelRow(chapter, levelBeingPlayed(player, chapter));
}

float LevelSettlement::goldBonusPercent() const {
    const std::vector<float>& total = player_.totalProperty;
    const auto index = static_cast<std::size_t>(logic::kPropGoldBonus);
    // A property vector too short to hold the entry means no bonus.
    return index < total.size() ? total[index] : 0.0f;
}

// battleStart matters only to the kModelWDSL branch, which stores the time taken.
Settlement LevelSettlement::settle(long long battleStart) {
    if (player_.gameModel == kModelMain) {
        return showJiesuanLogic();
    }
    return showJiesuanLogic_Copy(battleStart);
}

// --- main chapters ---

Settlement LevelSettlement::showJiesuanLogic() {
    Battle& battle = *player_.getBattle();
    Settlement out;
    out.model = kModelMain;
    out.settled = true;
    out.chapter = battle.getCurrGameChapter();
    // Taken once, before showBaoxiangAndGoldAni moves nextLevelId on; asking again later would
    // name a different level.
    out.level = levelBeingPlayed(player_, out.chapter);
    const int c = out.chapter;
    const int l = out.level;
    const rapidjson::Value* const row = findLevelRow(c, l);
    if (row == nullptr) {
        QEL_LOGE("TblGameLevelTable: no row for level %d-%d; it gives no rewards", c, l);
    }

    notify::post(NOTIFY_SHOWZHEZHAOLAYOUT);
    SDKTalkingData::instance()->onMissionCompleted(SDKTalkingData::missionName(c, l));
    // Must be read before showBaoxiangAndGoldAni raises the stored level. With 4 stored, clearing
    // level 5 is a first clear; with 5 stored, clearing it again is not.
    out.firstClear = battle.getGameChapterLevel(c) < l;
    if (out.firstClear) {
        out.unlockTips = unlockTips(row);
    }
    showBaoxiangAndGoldAni(row, out);
    player_.getRest()->calcRandomEventRec(false, false);

    // A stored level of -1 marks the next chapter as not yet opened. Requiring it means that
    // replaying the last level of chapter 2 does not reset progress already made in chapter 3.
    if (c <= kLastUnlockingChapter && endsChapter(c, l) && battle.getGameChapterLevel(c + 1) == -1) {
        battle.setGameChapterLevel(c + 1, 0);
        if (player_.isUnlockNPC(0)) {
            player_.getRole()->reqRoleTishengstatus(1);
        }
        out.chapterUnlocked = true;
    }

    out.missionIndex = player_.getMission()->onLevelReached(c, l);
    // A negative index means that no mission was reached, so no form is shown.
    if (out.missionIndex >= 0) {
        notify::post(NOTIFY_SHOWMISSIONFINISHFORM, out.missionIndex);
    }

    // Relies on the ids set by showBaoxiangAndGoldAni and on the unlock decided above.
    out.next = nextLevelLogic(row, out.chapterUnlocked, l);
    // A last level that leads to a rest stop is not reported as finishing the chapter, because its
    // next step is not the result screen.
    out.chapterFinished = out.next.kind == NextKind::ResultScreen && endsChapter(c, l);
    battle.reqBattleMainEnd(out.gold.total);
    if (out.partComplete && out.next.kind == NextKind::RestStop) {
        // No result screen and no chest follow on the road to the rest stop: the part's rewards
        // are granted now, and nothing is left pending for a later chest to grant again.
        battle.reqBattleMainTongguan();
        player_.getBattle()->pendingRewards.clear();
        out.partRewardsGranted = true;
    }
    return out;
}

void LevelSettlement::showBaoxiangAndGoldAni(const rapidjson::Value* levelRow, Settlement& out) {
    Battle& battle = *player_.getBattle();
    const int c = out.chapter;
    const int l = out.level;
    out.gold = drawLevelGold(levelRow, goldBonusPercent());
    out.levelRewards = calcGiftFunc(levelRow);
    out.chestType = config::readInt(levelRow, cols::TblGameLevelTable::BaoxiangType);
    // -1, also the default for a missing column, means that no rest stop follows this level;
    // nextLevelLogic tests for it first.
    player_.restLevelId = config::readInt(levelRow, cols::TblGameLevelTable::RestLevelID, -1);

    const rapidjson::Value* const part = partRow(levelRow);
    // The last entry closes the part: with levels 6, 7 and 8, clearing 8 completes it and clearing
    // 7 does not. The chapter's last level completes it too. An unknown chapter count matches no
    // level, since an empty optional equals no int.
    const std::vector<int> partLevels = logic::intList(config::readStr(part, cols::TblGamePart::LevelList));
    // A level without a row ends its part: relaying to the level after it would start a level
    // that the table does not describe either.
    out.partComplete = levelRow == nullptr || l == chapterCount(c) || (!partLevels.empty() && l == partLevels.back());
    if (out.partComplete) {
        calcGameSuccessGift(part);
        // Tells nextLevelLogic that there is no level to relay to. It is written only after the
        // level just played has been read into out.level.
        player_.nextLevelId = -1;
    } else {
        player_.nextLevelId = l + 1;
    }
    // Progress is only raised here, so replaying an early level keeps the later one stored.
    if (battle.getGameChapterLevel(c) < l) {
        battle.setGameChapterLevel(c, l);
    }
}

std::vector<std::string> LevelSettlement::calcGiftFunc(const rapidjson::Value* levelRow) {
    // The whole chest is stored however many rewards it holds: the chest screen grants them all
    // (what fits, the player told of the rest) and shows as many as it has slots for.
    std::vector<std::string> rewards = calcLevelGifts(levelRow);
    // An empty chest is not stored, so the box lists gain no entry for it.
    if (rewards.empty()) {
        return rewards;
    }
    // Bound by reference so that the push below lands in the player's own list. Any nonzero chest
    // type goes to goodBoxInfo, and 0 or a missing column to commonBoxInfo.
    std::vector<std::string>& boxes = config::readInt(levelRow, cols::TblGameLevelTable::BaoxiangType) != 0
                                          ? player_.goodBoxInfo
                                          : player_.commonBoxInfo;
    boxes.push_back(Player::changeBoxInfo(rewards));
    return rewards;
}

void LevelSettlement::calcGameSuccessGift(const rapidjson::Value* partRow) {
    // Assigns rather than appends: rewards still pending from before are replaced.
    player_.getBattle()->pendingRewards = calcLevelGifts(partRow);
}

NextStep LevelSettlement::nextLevelLogic(const rapidjson::Value* levelRow, bool unlocked, int level) {
    Battle& battle = *player_.getBattle();
    const int c = battle.getCurrGameChapter();
    // The rest stop is tested first and so wins over both the relay and the result screen, even
    // when the part is complete.
    if (player_.restLevelId != -1) {
        player_.getBattle()->chestChosen = false;
        // Saves where the chapter goes on after the rest: the following level, or -1 when this
        // level completed its part.
        battle.setInChapterSaveLevelId(c, player_.nextLevelId);
        return NextStep{NextKind::RestStop, kRestStopDelay, kSceneRestStop};
    }
    // The part still has levels, so play goes on without a result screen.
    if (player_.nextLevelId != -1) {
        return NextStep{NextKind::LoadingRelay, kLoadingDelay, kSceneLoading};
    }
    const int chapterOfRow = config::readInt(levelRow, cols::TblGameLevelTable::MapID, c);
    // The level itself had no rest stop, or this point would not be reached; from here the player
    // carries the part's own one, or -1.
    player_.restLevelId = config::readInt(partRow(levelRow), cols::TblGamePart::RestLevelID, -1);
    if (!endsChapter(chapterOfRow, level)) {
        // The part is over but the chapter is not: the saved level is cleared and the chapter
        // stays current.
        battle.setInChapterSaveLevelId(c, -1);
    } else {
        player_.getLaohun()->clearLaohunStatus();
        player_.getRest()->calcRandomEventRec(false, true);
        // The current chapter moves on only when this very clear opened the next one, so a
        // replayed last level leaves the player in the chapter.
        if (unlocked) {
            battle.saveCurrGameChapter(c + 1);
        }
    }
    return resultScreen(kMainResultDelay);
}

// --- dungeons and the martial trial ---

Settlement LevelSettlement::showJiesuanLogic_Copy(long long battleStart) {
    Battle& battle = *player_.getBattle();
    Settlement out;
    out.model = player_.gameModel;
    // Set before the switch, so an unknown model also returns with a result screen to go to, but
    // with settled left false.
    out.next = resultScreen(kCopyResultDelay);
    const int id = player_.copyLevelId;
    switch (player_.gameModel) {
        case kModelJY:
            notify::post(NOTIFY_SHOWZHEZHAOLAYOUT);
            battle.setGameCopyJYCount(id, battle.getGameCopyJYCount(id) + 1);
            // Moves the stored index forward or leaves it equal; replaying an earlier level does
            // not lower it.
            if (battle.getGameCopyJYLevel(player_.jyChapter) <= player_.jyLevelIndex) {
                battle.setGameCopyJYLevel(player_.jyChapter, player_.jyLevelIndex);
            }
            out.expShown = player_.getBattle()->expGainedInBattle;
            // The EXP collected during the battle is turned into levels here, before the end
            // request, and the gained levels are reported to the caller.
            out.levelsGained = calcHeroLevelAndEXP(player_, out.expShown);
            calcGameCopySuccessGift(kModelJY);
            battle.reqBattleJYEnd();
            break;
        case kModelZY:
            notify::post(NOTIFY_SHOWZHEZHAOLAYOUT);
            // Wins are counted per zyCopyType, while the cleared mark on the next line is kept per
            // level id.
            battle.setGameCopyZYCount(player_.zyCopyType, battle.getGameCopyZYCount(player_.zyCopyType) + 1);
            battle.setGameCopyZYLevel(id, 1);
            calcGameCopySuccessGift(kModelZY);
            battle.reqBattleZYEnd();
            break;
        case kModelXZ:
            notify::post(NOTIFY_SHOWZHEZHAOLAYOUT);
            // Progress is a plain counter raised by one per win; the level id plays no part in it.
            battle.setGameCopyXZLevel(battle.getGameCopyXZLevel() + 1);
            calcGameCopySuccessGift(kModelXZ);
            battle.reqBattleXZEnd();
            break;
        case kModelWDSL: {
            notify::post(NOTIFY_SHOWZHEZHAOLAYOUT);
            // Must run before setWDSLLevel(id) below: the rewards depend on the level stored so
            // far, and afterwards both arguments would be the same.
            calcWDSLSuccessGift(battle.getWDSLLevel(), id);
            // battleStart has to come from the same engine clock for the difference to be the time
            // taken.
            const long long elapsed = static_cast<long long>(engine::sys::time()) - battleStart;
            battle.setWDSLTime(static_cast<int>(elapsed), id);
            battle.setWDSLLevel(id);
            battle.setWDSLCount(battle.getWDSLCount() + 1);
            battle.reqBattleWDSLEnd();
            break;
        }
        default:
            QEL_LOGE("settlement: unknown game model %d; nothing settled", player_.gameModel);
            return out;
    }
    out.settled = true;
    return out;
}

void LevelSettlement::calcGameCopySuccessGift(int model) {
    const rapidjson::Value* const row = ConfigDataCenter::findRow(tables().tblGameCopyLevel(model), player_.copyLevelId);
    if (row == nullptr) {
        QEL_LOGE("dungeon table of model %d: no row %d; no rewards", model, player_.copyLevelId);
    }
    // The last argument is false for kModelZY alone. As on the main path, the gifts replace
    // whatever was pending.
    player_.getBattle()->pendingRewards = calcCopyGifts(row, goldBonusPercent(), model != kModelZY);
}

void LevelSettlement::calcWDSLSuccessGift(int storedLevel, int level) {
    player_.getBattle()->pendingRewards = calcWDSLGifts(storedLevel, level);
}

}  // namespace play
