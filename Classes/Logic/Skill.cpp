#include "Logic/Skill.h"

#include <algorithm>

#include "Logic/HeroProperties.h"
#include "Logic/IndexedValues.h"
#include "Logic/NumberLists.h"
#include "Logic/Player.h"

void Skill::initVecSkillPool(const std::vector<int>& list) {
    player_.equippedSkills = list.size() == 5 ? list : std::vector<int>{0, -1, -1, -1, -1};
}

void Skill::initSkillLevel(const std::vector<int>& list) { player_.skillLevels = logic::exactOr(list, 11, 1); }
