/*
 * Turns a design row into reward strings by letting one helper per reward kind append to a shared
 * list. A faulty column costs only its own kind or entry, and the rest of the row is still
 * granted. The helpers share one random stream, so their order is part of the result: moving a
 * call, or adding a draw, changes what the later ones give for the same stream.
 */
#include "GUI/Play/Rules/SettlementRewards.h"

#include <algorithm>

#include "Common/QelCString.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Log.h"
#include "Engine/System.h"
#include "Logic/Bag.h"
#include "Logic/Battle.h"
#include "Logic/NumberLists.h"

namespace play {
namespace {

constexpr int kTypeEquip = 0;
constexpr int kTypeItem = 1;
constexpr int kTypeGold = 2;
constexpr int kTypeStar = 4;
constexpr int kTrialTokenItem = 17;
constexpr int kTrialGoldPerLevel = 30;

// A reward column, or the empty text for "NA" and a missing column.
std::string rewardColumn(const rapidjson::Value* row, Column<ColumnKind::T> key) {
    // The default makes a missing column take the same path as a written "NA".
    const std::string text = config::readStr(row, key, "NA");
    return text == "NA" ? std::string() : text;
}

// An index drawn uniformly from n items: min(n - 1, int(r x n)).
int drawIndex(int n) { return std::min(n - 1, static_cast<int>(drawR() * static_cast<float>(n))); }

// The "GoldRect" draw a + r x (b - a); false when the column holds no pair.
bool drawGold(const rapidjson::Value* row, float& gold) {
    const std::string text = rewardColumn(row, cols::RewardColumns::GoldRect);
    if (text.empty()) {
        return false;
    }
    const std::vector<float> pair = logic::floatList(text);
    if (pair.size() < 2) {
        QEL_LOGE("reward row: \"GoldRect\" \"%s\" is no pair; no gold", text.c_str());
        return false;
    }
    gold = pair[0] + drawR() * (pair[1] - pair[0]);
    return true;
}

void addEquipment(const rapidjson::Value* row, std::vector<std::string>& out) {
    int picks = config::readInt(row, cols::RewardColumns::EquipSum);
    const std::vector<int> ids = logic::intList(rewardColumn(row, cols::RewardColumns::EquipIDRect));
    const std::vector<float> weights = logic::floatList(rewardColumn(row, cols::RewardColumns::EquipIDRandom));
    // This returns before any pick is drawn, so the later reward kinds start from an unmoved
    // stream.
    if (picks > 0 && ids.empty()) {
        QEL_LOGE("reward row: \"EquipSum\" %d without \"EquipIDRect\"; no equipment", picks);
        return;
    }
    // Ids may repeat; the picks stay within what the common bag could ever hold.
    if (picks > logic::kBagSlots) {
        QEL_LOGE("reward row: \"EquipSum\" %d is more than a bag holds; %d picks", picks, logic::kBagSlots);
        picks = logic::kBagSlots;
    }
    for (int i = 0; i < picks; ++i) {
        // One draw is spent per pick even when the pick is skipped below, and a skipped pick is
        // not repeated, so fewer pieces than asked for may come out. Without weights the index is
        // 0, which gives the first id.
        const int index = calcEquipGift(weights);
        if (index >= static_cast<int>(ids.size())) {
            QEL_LOGE("reward row: equipment weight %d has no id; none added", index);
            continue;
        }
        out.push_back(convertBoxInfo(kTypeEquip, ids[static_cast<std::size_t>(index)], 1));
    }
}

void addMaterials(const rapidjson::Value* row, std::vector<std::string>& out) {
    const std::string idText = rewardColumn(row, cols::RewardColumns::MaterialIDRect);
    const std::string countText = rewardColumn(row, cols::RewardColumns::MaterialCount);
    if (idText.empty() || countText.empty()) {
        return;
    }
    const std::vector<int> ids = logic::intList(idText);
    const std::vector<std::string> ranges = logic::splitText(countText, "|");
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Ranges belong to ids by position: the third id takes the third "|" entry. An id without
        // a full range is skipped before its draw.
        const std::vector<float> range = i < ranges.size() ? logic::floatList(ranges[i]) : std::vector<float>{};
        if (range.size() < 2) {
            QEL_LOGE("reward row: material %d has no count range; none added", ids[i]);
            continue;
        }
        // A range of 2 to 6 with r at 0.5 gives 4.
        const int count = qel::QelCString::double2Int(range[0] + drawR() * (range[1] - range[0]));
        // A count of zero is dropped here, after its draw has been taken, so no empty entry enters
        // the chest.
        if (count > 0) {
            out.push_back(convertBoxInfo(kTypeItem, ids[i], count));
        }
    }
}

// The ids are equally likely: with four of them, r at 0.6 gives 2.4 and so index 2, while r at
// exactly 1 would give 4 and is held to 3. An empty column takes no draw.
void addOneStarItem(const rapidjson::Value* row, std::vector<std::string>& out) {
    const std::vector<int> ids = logic::intList(rewardColumn(row, cols::RewardColumns::XingzhouIDRect));
    if (ids.empty()) {
        return;
    }
    out.push_back(convertBoxInfo(kTypeStar, ids[static_cast<std::size_t>(drawIndex(static_cast<int>(ids.size())))], 1));
}

// Takes no draw: the listed pairs are granted with the counts the row writes.
void addEveryStarItem(const rapidjson::Value* row, std::vector<std::string>& out) {
    const std::string text = rewardColumn(row, cols::RewardColumns::XingzhouIDRect);
    if (text.empty()) {
        return;
    }
    for (const std::string& entry : logic::splitText(text, "|")) {
        const std::vector<int> pair = logic::intList(entry);
        if (pair.size() < 2) {
            QEL_LOGE("reward row: star-item entry \"%s\" is no id,count; skipped", entry.c_str());
            continue;
        }
        out.push_back(convertBoxInfo(kTypeStar, pair[0], pair[1]));
    }
}

}  // namespace

// The clamp holds r inside the closed range, which keeps drawn indexes and amounts within their
// bounds; 1 itself remains possible, so users of r must allow for it.
float drawR() { return std::clamp(engine::sys::random01(), 0.0f, 1.0f); }

std::string convertBoxInfo(int type, int id, int count) { return Battle::rewardString(type, id, count); }

// With weights 30, 50, 20 and r at 0.5 the threshold is 50; the sums run 30, then 80, so index 1
// is picked. The sum is cut to a whole number after each addition, so 33.4 adds only 33.
int calcEquipGift(const std::vector<float>& weights) {
    const int threshold = static_cast<int>(drawR() * 100.0f);
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        sum = static_cast<int>(static_cast<float>(sum) + weights[i]);
        if (sum >= threshold) {
            return static_cast<int>(i);
        }
    }
    // Reached when the weights are empty or add up to less than the threshold, as 30 and 50 do for
    // a threshold of 90.
    return 0;
}

LevelGold drawLevelGold(const rapidjson::Value* row, float bonusPercent) {
    LevelGold result;
    float gold = 0.0f;
    if (!drawGold(row, gold)) {
        return result;
    }
    result.bonus = qel::QelCString::double2Int(gold * bonusPercent / 100.0f);
    // The bonus is made whole before it is added, so the total contains exactly the bonus that is
    // reported: 200 gold at 15 percent gives a bonus of 30 and a total of 230.
    result.total = qel::QelCString::double2Int(gold + static_cast<float>(result.bonus));
    return result;
}

// Gold is not in this list; a caller that wants it takes it from drawLevelGold.
std::vector<std::string> calcLevelGifts(const rapidjson::Value* row) {
    std::vector<std::string> out;
    addEquipment(row, out);
    addMaterials(row, out);
    addOneStarItem(row, out);
    return out;
}

// Here the gold is an entry of the list, first in order. The bonus flag changes the amount but not
// the number of draws. 100 gold with a 20 percent bonus becomes 120.
std::vector<std::string> calcCopyGifts(const rapidjson::Value* row, float bonusPercent, bool withBonus) {
    std::vector<std::string> out;
    float gold = 0.0f;
    if (drawGold(row, gold)) {
        if (withBonus) {
            gold += gold * bonusPercent / 100.0f;
        }
        const int amount = qel::QelCString::double2Int(gold);
        // The amount fills both the id and the count field, as in the trial's gold entry.
        out.push_back(convertBoxInfo(kTypeGold, amount, amount));
    }
    addEquipment(row, out);
    addMaterials(row, out);
    addEveryStarItem(row, out);
    return out;
}

std::vector<std::string> calcWDSLGifts(int storedLevel, int level) {
    // The subtraction is done in double, as is the product below, so extreme levels cannot
    // overflow an int on the way. From stored level 3 to level 5, climbed is 2: the gold is 60 and
    // two tokens follow. Equal levels still return both entries, with counts of 0.
    const int climbed = qel::QelCString::double2Int(static_cast<double>(level) - storedLevel);
    const int gold = qel::QelCString::double2Int(static_cast<double>(climbed) * kTrialGoldPerLevel);
    return {convertBoxInfo(kTypeGold, gold, gold), convertBoxInfo(kTypeItem, kTrialTokenItem, climbed)};
}

}  // namespace play
