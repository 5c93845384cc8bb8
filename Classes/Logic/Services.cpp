/*
 * Turns worn equipment, equipment sets, star items, carried artifacts and dishes into changes of
 * the player's total property vector, and sets or reads the stored levels and counters behind
 * them. Each bonus method copies the vector, adds signed amounts found in the config tables and
 * hands the result to refreshVecTotalHeroProperty. Set and star bonuses are undone from amounts
 * stored on the player. Equipment, artifact and dish bonuses are worked out again from the present
 * levels, so they must be removed before those levels or the carried choice change, and added
 * afterwards.
 */
#include "Logic/Services.h"

#include <algorithm>

#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Engine/Log.h"
#include "Logic/HeroProperties.h"
#include "Logic/IndexedValues.h"
#include "Logic/LogicPorts.h"
#include "Logic/NumberLists.h"
#include "Logic/Player.h"
#include "Net/Messages.h"

namespace {

// "index,value" of a table cell as an int and a float; false when it has fewer than two numbers.
bool readPair(const std::string& text, int& index, float& value) {
    // The text "3,0.5" gives index 3 and value 0.5, and further numbers are ignored. On failure
    // both outputs keep what the caller put in them, which is why callers start them at 0.
    const std::vector<float> numbers = logic::floatList(text);
    if (numbers.size() < 2) {
        return false;
    }
    index = static_cast<int>(numbers[0]);
    value = numbers[1];
    return true;
}

ConfigDataCenter& tables() { return *ConfigDataCenter::instance(); }

}  // namespace

// --- equipment ---

void Equip::setEquipPropertyValue(const std::pair<int, float>& pair, bool add) {
    const float amount = add ? pair.second : -pair.second;
    std::vector<float> total = player_.totalProperty;
    logic::addToProperty(total, logic::targetsOfPropertyIndex(pair.first), amount);
    // Putting on a piece that raises maximum blood raises current blood by the same amount. Taking
    // it off lowers only the total here.
    if (add && pair.first == logic::kPropMaxBlood) {
        player_.curBlood += pair.second;
    }
    player_.refreshVecTotalHeroProperty(total);
}

void Equip::setEquipPrefixValue(const obj_bag_item& item, bool add) {
    std::vector<float> total = player_.totalProperty;
    // Ids and values are parallel lists, so the shorter one sets the limit and an id without a
    // value is skipped.
    const std::size_t count = std::min(item.prefix_ids.size(), item.prefix_values.size());
    for (std::size_t j = 0; j < count; ++j) {
        const rapidjson::Value* const row = ConfigDataCenter::findRow(tables().tblPrefix(), item.prefix_ids[j]);
        if (row == nullptr) {
            QEL_LOGE("equipment prefix %d has no table row", item.prefix_ids[j]);
            continue;
        }
        const float value = static_cast<float>(item.prefix_values[j]);
        logic::addToProperty(total, logic::targetsOfEquipPrefixType(config::readInt(row, "Type")), add ? value : -value);
    }
    // All prefixes are summed in the local copy and written back once; a prefix without a table
    // row does not stop the others.
    player_.refreshVecTotalHeroProperty(total);
}

// Removal repeats the same table lookup with the sign turned, so the item must have the same level
// and prefixes as when it was added, or the total keeps the difference.
void Equip::setEquipProperty(const obj_bag_item& item, bool add) {
    const rapidjson::Value* const row = ConfigDataCenter::findRow(tables().equip(), item.id);
    int index = 0;
    float value = 0.0f;
    if (row != nullptr && readPair(logic::pieceAt(config::readStr(row, "MainProperty"), "\n", item.level), index, value)) {
        setEquipPropertyValue({index, value}, add);
    } else {
        QEL_LOGE("equipment %d has no main property at level %d", item.id, item.level);
    }
    // The prefixes are applied even when the main property is missing. They start from a fresh
    // copy of the total, so the main property written just before is kept.
    setEquipPrefixValue(item, add);
}

// Takes off what setBonusProperty says was added, without looking at the bag, so it still works
// after the worn pieces have changed. It must run before each new addTaozhuangStatus, which adds
// to the stored sums and then applies them whole: a leftover 5 plus a new 5 would apply 10 on top
// of the 5 already in the total.
void Equip::clearTaozhuangStatus() {
    std::vector<float> total = player_.totalProperty;
    std::vector<float>& bonus = player_.setBonusProperty;
    bonus.resize(logic::kSetBonusCount, 0.0f);
    for (int kind = 0; kind < logic::kSetBonusCount; ++kind) {
        const float value = bonus[static_cast<std::size_t>(kind)];
        // Only bonuses above 0 are taken off, matching the test in addTaozhuangStatus, which
        // applies no others.
        if (value > 0.0f) {
            logic::addToProperty(total, logic::targetsOfSetBonusKind(kind), -value);
        }
    }
    bonus.assign(logic::kSetBonusCount, 0.0f);
    player_.refreshVecTotalHeroProperty(total);
}

void Equip::addTaozhuangStatus() {
    std::vector<std::pair<int, int>> pieces;  // set id, worn pieces, in order of first appearance
    for (const logic::BagItemPtr& item : player_.getBag()->items(logic::kBagWornEquip)) {
        const rapidjson::Value* const row = ConfigDataCenter::findRow(tables().equip(), item->id);
        const int set = config::readInt(row, "TaozhuangID", -1);
        // A set id of -1 means the piece belongs to no set.
        if (set == -1) {
            continue;
        }
        auto found = std::find_if(pieces.begin(), pieces.end(), [set](const auto& p) { return p.first == set; });
        if (found == pieces.end()) {
            pieces.emplace_back(set, 1);
        } else {
            ++found->second;
        }
    }
    std::vector<float>& bonus = player_.setBonusProperty;
    bonus.resize(logic::kSetBonusCount, 0.0f);
    for (const auto& [set, count] : pieces) {
        const rapidjson::Value* const row = ConfigDataCenter::findRow(tables().tblTaozhuang(), set);
        if (row == nullptr) {
            QEL_LOGE("equipment set %d has no table row", set);
            continue;
        }
        const std::vector<int> thresholds = logic::intList(config::readStr(row, "EquipSum"));
        const std::vector<std::string> effects = logic::splitText(config::readStr(row, "EffectValue"), "\n");
        // Thresholds and effects are paired by position, and surplus entries of the longer list
        // are ignored.
        for (std::size_t k = 0; k < thresholds.size() && k < effects.size(); ++k) {
            int kind = 0;
            float value = 0.0f;
            // Each threshold is tested by itself, so the steps add up: with thresholds 2 and 4,
            // three worn pieces give the first effect and four give both.
            if (count < thresholds[k] || !readPair(effects[k], kind, value)) {
                continue;
            }
            if (kind < 0 || kind >= logic::kSetBonusCount) {
                QEL_LOGE("set %d names bonus kind %d; ignored", set, kind);
                continue;
            }
            // Adding, not assigning, lets several sets or steps feed the same bonus kind.
            bonus[static_cast<std::size_t>(kind)] += value;
        }
    }
    std::vector<float> total = player_.totalProperty;
    for (int kind = 0; kind < logic::kSetBonusCount; ++kind) {
        const float value = bonus[static_cast<std::size_t>(kind)];
        if (value > 0.0f) {
            logic::addToProperty(total, logic::targetsOfSetBonusKind(kind), value);
        }
    }
    player_.refreshVecTotalHeroProperty(total);
}

// --- star items ---

void Xingzhou::clearXingzhouEffectValue() {
    // The stored effects are the record of what to take off, so the worn items need not be the
    // same as when they were added. The resize gives a short vector zeros, which makes the loop
    // harmless on first use.
    std::vector<float> total = player_.totalProperty;
    std::vector<float>& effects = player_.starProperty;
    effects.resize(logic::kStarEffectCount, 0.0f);
    for (int type = 0; type < logic::kStarEffectCount; ++type) {
        logic::addToProperty(total, logic::targetsOfStarEffectType(type), -effects[static_cast<std::size_t>(type)]);
    }
    effects.assign(logic::kStarEffectCount, 0.0f);
    player_.refreshVecTotalHeroProperty(total);
}

void Xingzhou::addXingzhouEffectValue() {
    std::vector<float> total = player_.totalProperty;
    std::vector<float>& effects = player_.starProperty;
    effects.resize(logic::kStarEffectCount, 0.0f);
    for (const logic::BagItemPtr& item : player_.getBag()->items(logic::kBagWornStar)) {
        const rapidjson::Value* const row = ConfigDataCenter::findRow(tables().tblXingzhouItem(), item->id);
        int type = 0;
        float value = 0.0f;
        if (row == nullptr ||
            !readPair(logic::pieceAt(config::readStr(row, "xingzhouEffect"), "\n", item->level), type, value)) {
            QEL_LOGE("star item %d has no effect at level %d", item->id, item->level);
            continue;
        }
        if (type < 0 || type >= logic::kStarEffectCount) {
            QEL_LOGE("star item %d names effect type %d; ignored", item->id, type);
            continue;
        }
        effects[static_cast<std::size_t>(type)] = value;
        logic::addToProperty(total, logic::targetsOfStarEffectType(type), value);
        // Effect type 0 also raises current blood. Clearing the effects lowers the total but
        // leaves current blood as it is, so each clear and add cycle raises it again.
        if (type == 0) {
            player_.curBlood += value;
        }
    }
    player_.refreshVecTotalHeroProperty(total);
}

// --- skills ---

void Skill::initVecSkillPool(const std::vector<int>& list) {
    // A list that does not have five entries is replaced as a whole by skill 0 in the first slot
    // and -1 in the other four.
    player_.equippedSkills = list.size() == 5 ? list : std::vector<int>{0, -1, -1, -1, -1};
}

// Anything but 11 entries sets every skill to level 1.
void Skill::initSkillLevel(const std::vector<int>& list) { player_.skillLevels = logic::exactOr(list, 11, 1); }

// --- artifacts ---

void Shenqi::initShenqiLevel(const std::vector<int>& ranks, const std::vector<int>& levels) {
    // Ranks and levels are checked separately, so a bad length in one list resets only that one to
    // seven zeros.
    player_.shenqiStages = logic::exactOr(ranks, 7, 0);
    player_.shenqiStars = logic::exactOr(levels, 7, 0);
}

namespace {
// Applies base_j + factor x step_j of the two "index,value" lists of a row, times sign.
void applyStepped(std::vector<float>& total, const rapidjson::Value* row, float factor, float sign) {
    const std::vector<std::string> bases = logic::splitText(config::readStr(row, "xiedaiShuxingValue"), "|");
    const std::vector<std::string> steps = logic::splitText(config::readStr(row, "xiedaiShuxingAddValue"), "|");
    for (std::size_t j = 0; j < bases.size(); ++j) {
        int index = 0;
        float base = 0.0f;
        if (!readPair(bases[j], index, base)) {
            continue;
        }
        int stepIndex = 0;
        float step = 0.0f;
        // A missing or unreadable step leaves 0, so the base applies unchanged. The property comes
        // from the base pair; the index in the step pair is read but not used.
        if (j < steps.size()) {
            readPair(steps[j], stepIndex, step);
        }
        // With a base of 10, a step of 2 and a factor of 3 the property changes by 16, or by -16
        // when sign is -1.
        logic::addToProperty(total, logic::targetsOfPropertyIndex(index), sign * (base + factor * step));
    }
}
}  // namespace

// Slot 0 holds the formation and slots 1 and 2 the artifacts, with -1 for an empty slot. Adding
// and removing share this code, so the same slots, ranks and levels give amounts that cancel out.
void Shenqi::applyCarried(float sign) {
    const std::vector<int>& slots = player_.shenqiSlots;
    std::vector<float> total = player_.totalProperty;
    std::vector<int> ranks;
    for (std::size_t s = 1; s < slots.size() && s < 3; ++s) {
        const int artifact = slots[s];
        if (artifact == -1) {
            continue;
        }
        const rapidjson::Value* const row = ConfigDataCenter::rowAt(tables().tblShenqi(), artifact);
        if (row == nullptr) {
            QEL_LOGE("carried artifact %d has no table row", artifact);
            continue;
        }
        const int rank = logic::valueAt(player_.shenqiStages, artifact);
        const int level = logic::valueAt(player_.shenqiStars, artifact);
        ranks.push_back(rank);
        // The factor counts steps from rank 1, level 1, which gives 0; rank 2, level 3 gives 20 +
        // 3 - 11 = 12.
        applyStepped(total, row, static_cast<float>(rank * 10 + level - 11), sign);
    }
    const int formation = logic::valueAt(slots, 0, -1);
    // The formation bonus needs both artifacts. A rank is stored only after its table row was
    // found, so an artifact without a row also rules the bonus out.
    if (formation != -1 && ranks.size() == 2) {
        const rapidjson::Value* const row = ConfigDataCenter::rowAt(tables().tblShenqiShangzhen(), formation);
        if (row == nullptr) {
            QEL_LOGE("artifact formation %d has no table row", formation);
        } else {
            const int sum = ranks[0] + ranks[1];
            // Ranks 2 and 3 give a sum of 5 and a step of 6 / 2 - 1 = 2.
            const int step = (sum + 1) / 2 - 1;  // ceil(sum / 2) - 1 for ranks of 0 and above
            applyStepped(total, row, static_cast<float>(step), sign);
        }
    }
    player_.refreshVecTotalHeroProperty(total);
}

// Call this while the slots, ranks and levels are still those that were applied, and
// refreshShenqiPropertyValue after changing them.
void Shenqi::clearShenqiPropertyValue() { applyCarried(-1.0f); }
void Shenqi::refreshShenqiPropertyValue() { applyCarried(1.0f); }

// --- dishes ---

void Cook::initCookLevel(const std::vector<int>& ranks, const std::vector<int>& stars) {
    // Grades and stars start at 1, not 0, because applyDish subtracts 1 from each to find its
    // piece of the table cell.
    player_.cookGrades = logic::exactOr(ranks, 3, 1);
    player_.cookStars = logic::exactOr(stars, 3, 1);
}

void Cook::applyDish(int dish, float sign) {
    std::vector<float> total = player_.totalProperty;
    const rapidjson::Value* const row = ConfigDataCenter::rowAt(tables().cookItems(), dish);
    const int rank = logic::valueAt(player_.cookGrades, dish);
    const int star = logic::valueAt(player_.cookStars, dish);
    // The cell has one line per rank, and each line has one pair per star separated by "|". Rank
    // 2, star 3 reads piece 1 of the lines and then piece 2 of that line.
    const std::string line = logic::pieceAt(config::readStr(row, "xiedaiShuxingValue"), "\n", rank - 1);
    int index = 0;
    float value = 0.0f;
    if (row == nullptr || !readPair(logic::pieceAt(line, "|", star - 1), index, value)) {
        QEL_LOGE("dish %d has no carried bonus at rank %d star %d", dish, rank, star);
    } else {
        logic::addToProperty(total, logic::targetsOfPropertyIndex(index), sign * value);
    }
    player_.refreshVecTotalHeroProperty(total);
}

// Uses the dish stored on the player, so it has to run before carriedDish or that dish's grade or
// star changes. A value of -1 means no dish is carried.
void Cook::clearCookPropertyValue() {
    if (player_.carriedDish == -1) {
        return;
    }
    applyDish(player_.carriedDish, -1.0f);
}

// Applies the dish it is given without storing it in carriedDish; the caller has to keep the two
// in step, or a later clear takes off another dish's bonus.
void Cook::refreshCookPropertyValue(int dish) {
    if (dish == -1) {
        return;
    }
    applyDish(dish, 1.0f);
}

// --- missions ---

int Mission::getMissionItemStatus(int index) const { return logic::valueAt(states_, index); }
int Mission::getMissionItemValue(int index) const { return logic::valueAt(values_, index); }

// --- achievements ---

int Achieve::getAchieverLevel(int id) const { return logic::valueAt(levels_, id); }
int Achieve::getChengjiuCount(int id) const { return logic::valueAt(counts_, id); }
int Achieve::getIsGetChengjiu(int id) const { return logic::valueAt(states_, id); }
// The level and count setters add a step to the stored value, while setIsGetChengjiu replaces its
// value.
void Achieve::setAchieverLevel(int id, int step) { logic::addValueAt(levels_, id, step); }
void Achieve::setChengjiuCount(int id, int step) { logic::addValueAt(counts_, id, step); }
void Achieve::setIsGetChengjiu(int id, int state) { logic::setValueAt(states_, id, state); }

void Achieve::reqAchieveRefurbish() {
    req_achieve_refurbish message;
    // All three lists are sent whole as text, so one request covers any number of earlier changes.
    message.achieve_levels = qel::QelUtils::SplitIntToString(levels_);
    message.achieve_counts = qel::QelUtils::SplitIntToString(counts_);
    message.achieve_claimed = qel::QelUtils::SplitIntToString(states_);
    logic::net_calls::send(message, false);
}

// --- role ---

bool Role::getIsLockedHead(int index) const { return index < 1 || logic::valueAt(lockedHeads_, index) != 0; }
int Role::getUpClickHead(int index) const { return logic::valueAt(clickedHeads_, index); }
void Role::setIsLockedHead(int index, int flag) { logic::setValueAt(lockedHeads_, index, flag); }
void Role::setUpClickHead(int index, int state) { logic::setValueAt(clickedHeads_, index, state); }
void Role::initVecAttrPoints(const std::vector<int>& list) { player_.attrPoints = logic::exactOr(list, 4, 0); }

// --- soul stones ---

void Laohun::initCurrLaohunValue(const std::vector<int>& list) { player_.soulStones = logic::exactOr(list, 11, 0); }

// --- battle record ---

void BattleResultInfo::initBattleResultInfo() {
    // Assigning sets both length and contents, so nothing of an earlier battle remains in these
    // lists. A bossSkinId of -1 stands for none recorded yet.
    damageDealt.assign(5, 0.0f);
    damageTaken.assign(5, 0.0f);
    damageTakenFromElites.assign(5, 0.0f);
    damageDealtToElites.assign(5, 0.0f);
    bossSkinId = -1;
}
