// The player's one-second timer: the heartbeat that keeps the game-server connection alive and
// closes a silent one, and the upgrade hints that tell the town, rest-stop and lobby screens
// which NPC deserves an attention icon. Each hint slot is gated by the unlocking of one NPC; the
// slot-to-NPC table below is the one description of that gate.
#include "Logic/Bag.h"
#include "Logic/Battle.h"
#include "Logic/Mission.h"
#include "Logic/Pet.h"
#include "Logic/Player.h"

#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Log.h"
#include "Engine/System.h"
#include "GUI/Notifications.h"
#include "Logic/IndexedValues.h"
#include "Logic/LogicPorts.h"
#include "Logic/NumberLists.h"
#include "Net/Messages.h"

namespace {

// The NPC whose unlocking gates each hint slot 0-8; -1 always unlocked.
constexpr signed char kTipNpc[9] = {22, 8, 18, 1, 11, 9, 12, -1, 19};

// Three hours; an elapsed time of exactly 10800 seconds already counts as due.
constexpr int kJiaoyisuoRefreshSeconds = 10800;
// Compared with a strict greater-than, so the pet refresh comes due at 1800 whole seconds, half an
// hour.
constexpr int kPetRefreshSeconds = 1799;
constexpr int kWdslPlaysPerDay = 10;
constexpr int kZyTypeCount = 6;
constexpr int kZyGameModel = 2;


int now() { return static_cast<int>(engine::sys::time()); }

ConfigDataCenter& tables() { return *ConfigDataCenter::instance(); }

void setHint(std::vector<int>& hints, int slot, bool on) { logic::setValueAt(hints, slot, on ? 1 : 0); }

// "chapter,level" of a table cell met by the player's chapter progress.
bool conditionMet(const Battle& battle, const std::string& text) {
    // A cell "3,5" is met once the progress in chapter 3 is 5 or more. Text with fewer than two
    // numbers counts as unmet, so an empty cell keeps its gate closed.
    const std::vector<int> condition = logic::intList(text);
    if (condition.size() < 2) {
        return false;
    }
    return battle.getGameChapterLevel(condition[0]) >= condition[1];
}

// The common bag holds at least `count` of the plain item `id`.
bool hasMaterial(const Bag& bag, int id, int count) {
    // The bag lookup gives null when it finds no such item, which counts as not enough even for a
    // count of 0.
    const obj_bag_item* const item = bag.getCommonBagItemByTypeAndId(logic::kItemPlain, id);
    return item != nullptr && item->count >= count;
}

}  // namespace

// Works in two stages. After more than 20 seconds of silence it sends one heartbeat and restarts
// the mark; if another such span passes with the heartbeat still unanswered, it closes the
// connection. resetHeartBeat puts both fields back to the answered state.
void Player::onTimer(float) {
    if (!logic::net_calls::isConnected()) {
        // Keeps the mark fresh while offline, so time spent disconnected is not counted as silence
        // once a connection exists.
        heartbeatMark = now();
    } else if (now() - heartbeatMark > logic::kHeartbeatSilenceSeconds) {
        if (heartbeatAnswered) {
            heartbeatMark = now();
            heartbeatAnswered = false;
            req_heartbeat heartbeat;
            logic::net_calls::send(heartbeat, true);
        } else {
            QEL_LOGW("game server silent after a heartbeat; closing the connection");
            logic::net_calls::close();
        }
    }
    refreshJiaoyisuoTishengStatus();
}

bool Player::isUnlockNPC(int slot) const {
    // The range test must come before the table read, because kTipNpc has nine entries and slot 9
    // lies outside it. That slot and the ones marked -1 count as unlocked.
    if (slot < 0 || slot > 8 || kTipNpc[slot] == -1) {
        return true;
    }
    const rapidjson::Value* const row = ConfigDataCenter::findRow(tables().tblNPCUnlock(), kTipNpc[slot]);
    if (row == nullptr) {
        QEL_LOGE("NPC %d has no unlock row; it stays locked", kTipNpc[slot]);
        return false;
    }
    return conditionMet(*battle_, config::readStr(row, cols::TblNPCUnlock::UnlockLevel));
}

void Player::refreshJiaoyisuoTishengStatus() {
    // The timer can tick before the login answer has filled the hints; until the list has its full
    // ten slots nothing is written or posted.
    if (hintFlags.size() != static_cast<std::size_t>(logic::kTipCount)) {
        return;
    }
    const bool due = isUnlockNPC(logic::kTipJiaoyisuo) && now() - getJiaoyisuoRefreshTime() >= kJiaoyisuoRefreshSeconds;
    setHint(hintFlags, logic::kTipJiaoyisuo, due);
    // Posted on every timer tick for as long as the hint is due, not only when it turns on.
    // Turning off posts nothing.
    if (due) {
        notify::post(NOTIFY_REFRESHTISHENGTIPS);
    }
}

// Recomputes six slots from the current bag, gold, level and play counts, and posts no
// notification itself. The pet and jiaoyisuo slots have their own refresh methods.
void Player::refreshTishengStatus() {
    setHint(hintFlags, logic::kTipShenqi, isUnlockNPC(logic::kTipShenqi) && getShenqiTishengStatus());
    setHint(hintFlags, logic::kTipCook, isUnlockNPC(logic::kTipCook) && getCookTishengStatus());
    setHint(hintFlags, logic::kTipLiaolidian, isUnlockNPC(logic::kTipLiaolidian) && getLiaoLiCount() >= 1);

    bool zyOpen = false;
    if (isUnlockNPC(logic::kTipZyCopy)) {
        const rapidjson::Value& types = tables().tblZYCopyType();
        const rapidjson::Value& levels = tables().tblGameCopyLevel(kZyGameModel);
        // Looks for a type whose first listed level has its unlock condition met and whose play
        // count is still below the type's PlayCount. A type with an empty level list is passed
        // over.
        for (int type = 0; type < kZyTypeCount; ++type) {
            const rapidjson::Value* const row = ConfigDataCenter::findRow(types, type);
            const std::vector<int> levelIds = logic::intList(config::readStr(row, cols::TblZYCopyType::LevelIdxList));
            const rapidjson::Value* const first =
                levelIds.empty() ? nullptr : ConfigDataCenter::findRow(levels, levelIds.front());
            if (first != nullptr &&
                conditionMet(*battle_, config::readStr(first, cols::TblGameZYCopy::UnLockCondition)) &&
                battle_->getGameCopyZYCount(type) < config::readInt(row, cols::TblZYCopyType::PlayCount)) {
                zyOpen = true;
                break;
            }
            zyOpen = false;
        }
        // An unmet condition on level row 1 turns the hint off, whatever the loop above found.
        // When it is met, a play count below its type's limit is enough to turn the hint on.
        const rapidjson::Value* const rowOne = ConfigDataCenter::findRow(levels, 1);
        if (rowOne == nullptr ||
            !conditionMet(*battle_, config::readStr(rowOne, cols::TblGameZYCopy::UnLockCondition))) {
            zyOpen = false;
        } else {
            const std::vector<int>& plays = battle_->zyCounts();
            for (std::size_t u = 0; u < plays.size(); ++u) {
                const rapidjson::Value* const row = ConfigDataCenter::findRow(types, static_cast<double>(u));
                if (plays[u] < config::readInt(row, cols::TblZYCopyType::PlayCount)) {
                    zyOpen = true;
                    break;
                }
            }
        }
    }
    setHint(hintFlags, logic::kTipZyCopy, zyOpen);

    setHint(hintFlags, logic::kTipWdsl,
            isUnlockNPC(logic::kTipWdsl) && battle_->getWDSLCount() < kWdslPlaysPerDay);

    bool claimable = false;
    if (isUnlockNPC(logic::kTipMission)) {
        // State 1 is the one that lights the hint; a single mission in that state is enough.
        for (const int state : mission_->getMissionStatus()) {
            claimable = claimable || state == 1;
        }
    }
    setHint(hintFlags, logic::kTipMission, claimable);
}

// True as soon as one artifact's next step can be paid for in both gold and material. Table row i
// goes with entry i of shenqiStages and shenqiStars, so the table order must match those lists.
bool Player::getShenqiTishengStatus() const {
    const rapidjson::Value& artifacts = tables().tblShenqi();
    if (!artifacts.IsArray()) {
        return false;
    }
    for (rapidjson::SizeType i = 0; i < artifacts.Size(); ++i) {
        const rapidjson::Value* const row = &artifacts[i];
        const int rank = logic::valueAt(shenqiStages, static_cast<int>(i));
        const int level = logic::valueAt(shenqiStars, static_cast<int>(i));
        // Stage and stars form one key: stage 2 with 3 stars reads row 23. An artifact whose key
        // has no row is skipped.
        const rapidjson::Value* const upgrade = ConfigDataCenter::findRow(tables().tblShenqiUpLevel(), rank * 10 + level);
        if (upgrade == nullptr) {
            continue;
        }
        // Below 10 stars the step uses the tisheng item and qihunCount; from 10 stars on it uses
        // the tupo item and its own amount. The gold cost comes from the same column in both
        // cases.
        const bool isUpgrade = level < 10;
        const int material =
            config::readInt(row, isUpgrade ? cols::TblShenqi::tishengItemID : cols::TblShenqi::tupoItemID, -1);
        const int amount =
            config::readInt(upgrade, isUpgrade ? cols::TblShenqiUpLevel::qihunCount : cols::TblShenqiUpLevel::tupoItem);
        const int cost = config::readInt(upgrade, cols::TblShenqiUpLevel::goldCount);
        if (cost <= gold && hasMaterial(*bag_, material, amount)) {
            return true;
        }
    }
    return false;
}

// True when at least one dish has all materials for its next step and the hero's level allows that
// step. Gold is not checked here, unlike for the artifacts.
bool Player::getCookTishengStatus() const {
    const rapidjson::Value& dishes = tables().cookItems();
    if (!dishes.IsArray()) {
        return false;
    }
    for (rapidjson::SizeType i = 0; i < dishes.Size(); ++i) {
        const rapidjson::Value* const row = &dishes[i];
        const int star = logic::valueAt(cookStars, static_cast<int>(i));
        const int rank = logic::valueAt(cookGrades, static_cast<int>(i));
        // Only grades 1 to 3 have a next step to look for; the check also keeps the index rank - 1
        // from going negative.
        if (rank >= 4 || rank < 1) {
            continue;
        }
        const bool starUpgrade = star < 10;
        std::string entries;
        // The star cell nests three levels: a line per grade, a piece per star, then "id,count"
        // entries split by "|". Grade 2 with 3 stars reads the third piece of the second line. At
        // 10 stars the grade cell is read instead, and it has no split by star.
        if (starUpgrade) {
            const std::string line =
                logic::pieceAt(config::readStr(row, cols::TblCook::TishengNeedMaterial), "\n", rank - 1);
            entries = logic::pieceAt(line, ";", star - 1);
        } else {
            entries = logic::pieceAt(config::readStr(row, cols::TblCook::JinjieNeedMaterial), "\n", rank - 1);
        }
        // Starts false for an empty cell, so a step without listed materials never counts as
        // affordable. One malformed or short entry makes the whole step fail.
        bool present = !entries.empty();
        for (const std::string& entry : logic::splitText(entries, "|")) {
            const std::vector<int> pair = logic::intList(entry);
            present = present && pair.size() >= 2 && hasMaterial(*bag_, pair[0], pair[1]);
        }
        const std::vector<int> unlock = logic::intList(config::readStr(row, cols::TblCook::UnlockLevel));
        // A missing unlock entry falls back to 1 << 30, a level out of reach, so it reads as
        // locked. With unlock levels 1,10,20 and a grade 2 dish, a level 15 hero passes the
        // current grade (10) but not the next (20): a star step is hinted, a grade step is not.
        const bool nextRankOpen = level >= logic::valueAt(unlock, rank, 1 << 30);
        const bool thisRankOpen = level >= logic::valueAt(unlock, rank - 1, 1 << 30) || rank == 1;
        if (present && (nextRankOpen || (starUpgrade && thisRankOpen))) {
            return true;
        }
    }
    return false;
}

void Player::refreshPetSystemTip() {
    // The order matters: getPetSystemIsHaveOut can change the pet's state and send a request, and
    // the short circuit prevents that while the NPC is locked.
    const bool back = isUnlockNPC(logic::kTipPet) && getPetSystemIsHaveOut();
    setHint(hintFlags, logic::kTipPet, back);
    if (back) {
        notify::post(NOTIFY_REFRESHTISHENGTIPS);
    }
}

void Player::setPetSystemTipType(int value) {
    logic::setValueAt(hintFlags, logic::kTipPet, value);
    notify::post(NOTIFY_REFRESHTISHENGTIPS);
}

// More than a query: it may save the stop time, set the away latch, or change the pet's values and
// request a refresh. An output kind other than -2 answers true at once, without touching anything.
bool Player::getPetSystemIsHaveOut() {
    if (pet_->petOutputKind != -2) {
        return true;
    }
    const int time = now();
    // Food is counted in minutes and used up one per full minute: 30 food with a food time 45
    // minutes ago gives -15, which is raised to 0 below.
    const int elapsed = (time - getPetFoodTime()) / 60;
    int remaining = pet_->petFood - elapsed;
    if (remaining <= 0) {
        // The stop time is saved only while it is still 0, so later calls with an empty bowl keep
        // the first moment at which the food was found used up.
        if (getPetStopTime() == 0) {
            savePetStopTime(time);
            savePetToStopTime(0);
        }
        remaining = 0;
        pet_->petAwayOverLatch = true;
    }
    // The pause saved in getPetToStopTime moves the start of the half hour later. Once the latch
    // is set, this branch cannot run, so a pet without food brings nothing.
    if (!pet_->petAwayOverLatch && time - (getPetClickAchieveTime() + getPetToStopTime()) > kPetRefreshSeconds) {
        pet_->petFood = remaining;
        // Leaving -2 makes the next call return true at the first check, so the same outing is not
        // requested again.
        pet_->petOutputKind = -1;
        pet_->reqPetRefresh();
        return true;
    }
    return false;
}
