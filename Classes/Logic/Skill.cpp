/*
 * Stores the player's equipped skills, skill levels and unlocked skills, and reports each change
 * with one request. Login data passes through the init methods, which swap a slot or level list of
 * the wrong length for a default, whereas a request with such a list is refused before anything
 * changes.
 */
#include "Logic/Skill.h"

#include "Common/QelUtils.h"
#include "Engine/Log.h"
#include "Logic/IndexedValues.h"
#include "Logic/LogicPorts.h"
#include "Logic/LoginInfoPart.h"
#include "Logic/Player.h"
#include "Logic/ServiceCosts.h"
#include "Net/Messages.h"

void Skill::initVecSkillPool(const std::vector<int>& list) {
    player_.equippedSkills =
        list.size() == logic::kSkillSlotCount ? list : std::vector<int>{0, -1, -1, -1, -1};
}

void Skill::initSkillLevel(const std::vector<int>& list) {
    player_.skillLevels = logic::exactOr(list, logic::kSkillCount, 1);
}

void Skill::reqSkillFiton(const std::vector<int>& slots) {
    if (slots.size() != logic::kSkillSlotCount) {
        QEL_LOGE("%zu skill slots given, %d expected; refused", slots.size(), logic::kSkillSlotCount);
        return;
    }
    player_.equippedSkills = slots;
    req_skill_fiton message;
    message.skill_slots = slots;
    logic::net_calls::send(message, false);
}

void Skill::reqSkillUpgrade(int cost, const std::vector<int>& levels) {
    if (levels.size() != logic::kSkillCount) {
        QEL_LOGE("skill upgrade with %zu levels refused", levels.size());
        return;
    }
    // Taken after the count check and before the levels are stored, so a refused request neither
    // costs gold nor raises a level.
    if (!logic::takeCosts(player_, {{logic::Currency::Gold, cost}}, "skill upgrade")) {
        return;
    }
    player_.skillLevels = levels;
    req_skill_upgrade message;
    message.gold_cost = cost;
    message.skill_levels = levels;
    logic::net_calls::send(message, false);
}

// The list replaces the old one whole and may have any length, so it has to hold the complete set.
void Skill::saveNewSkill(const std::vector<int>& skills) {
    player_.newSkills = skills;
    req_skill_newunlock message;
    message.new_skills = skills;
    logic::net_calls::send(message, false);
}

void Skill::fillLoginInfo(const ack_login_info& info) {
    initVecSkillPool(info.skill_slots.values());
    initSkillLevel(info.skill_levels.values());
    player_.newSkills = info.new_skills.values();
}
