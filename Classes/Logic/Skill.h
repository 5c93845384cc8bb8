// The skill service: the five battle slots of equipped skills, the level of each of the eleven
// hero skills and the list of unlocked skills. The skill screen and the HUD change these through
// this module, which stores the new values at once and sends one request; only the upgrade's
// answer corrects the gold.
#pragma once

#include <vector>

#include "Logic/PlayerModule.h"

namespace logic {
constexpr int kSkillSlotCount = 5;
constexpr int kSkillCount = 11;
}  // namespace logic

class Skill : public PlayerModule {
public:
    using PlayerModule::PlayerModule;

    // Its part of the login answer.
    void fillLoginInfo(const ack_login_info& info);
    // Equipped skills = the list when it has 5 entries, else {0, -1, -1, -1, -1}.
    void initVecSkillPool(const std::vector<int>& list);
    // Skill levels = the list when it has 11 entries, else eleven 1s.
    void initSkillLevel(const std::vector<int>& list);

    // Equipped skills = the five slots; `req_skill_fiton`. Refused (logged) for another count.
    void reqSkillFiton(const std::vector<int>& slots);
    // Gold -= cost, skill levels = the eleven levels; `req_skill_upgrade`. Refused (logged) for
    // another count or a cost that is negative or not covered (ServiceCosts.h).
    void reqSkillUpgrade(int cost, const std::vector<int>& levels);
    // Unlocked skills = the list; `req_skill_newunlock`.
    void saveNewSkill(const std::vector<int>& skills);
};
