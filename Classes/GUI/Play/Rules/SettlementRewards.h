// The rewards a cleared level draws from its design row: the level's gold with the hero's gold
// bonus, equipment picked by percent weights, materials with a drawn count, star items (one drawn
// for a main-chapter level or part, every listed one for a dungeon level) and the martial trial's
// fixed rewards. Every draw is r, the engine's uniform [0, 1] number, taken afresh, so tests pin
// the results by queueing the stream. A column holding "NA" (or missing) gives no reward of its
// kind; a malformed column is logged and gives none either. Counts are bounded by what they can
// mean: an id may be picked again, but no more equipment picks than the common bag has slots
// (logged; more could never be stored), amounts and counts truncated to the int range. The results are reward strings "{type,id,count}".
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace play {

// One r in [0, 1].
float drawR();

// "{type,id,count}".
std::string convertBoxInfo(int type, int id, int count);

// t = int(r x 100); the first index whose running integer sum of the weights reaches t, else 0.
int calcEquipGift(const std::vector<float>& weights);

// The gold of a main-chapter level from its "GoldRect" pair a,b: g = a + r x (b - a), the bonus
// int(g x percent / 100) and the total int(g + bonus). Zero when the column holds no pair.
struct LevelGold {
    int total = 0;
    int bonus = 0;
};
LevelGold drawLevelGold(const rapidjson::Value* row, float bonusPercent);

// Rewards of a main-chapter level or part row: "EquipSum" equipment picks, the materials, one
// star item drawn from "XingzhouIDRect".
std::vector<std::string> calcLevelGifts(const rapidjson::Value* row);

// Rewards of a dungeon row: the gold (raised by the bonus percent when `withBonus`), equipment,
// materials, every "id,count" entry of "XingzhouIDRect".
std::vector<std::string> calcCopyGifts(const rapidjson::Value* row, float bonusPercent, bool withBonus);

// The martial trial: gold (b - a) x 30 and (b - a) trial tokens (item 17), from the stored trial
// level a and the level b just cleared; not above a gives counts of 0 or less.
std::vector<std::string> calcWDSLGifts(int storedLevel, int level);

}  // namespace play
