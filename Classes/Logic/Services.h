// The service modules the player owns, besides the bag and the battle progress (Bag.h,
// Battle.h): what each keeps and the setters the login answer uses. The modules that change
// the hero's strength (equipment, star items, artifacts, dishes) carry their contributor
// operations here; their requests to the server and the other module operations belong to the
// modules' own issues. A module reaches the player through the reference it is built with.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Engine/Ref.h"
#include "Net/NetRecords.h"

class Player;

// Base of the modules that work on the player's values.
class PlayerModule : public engine::Ref {
public:
    explicit PlayerModule(Player& player) : player_(player) {}

protected:
    Player& player_;
};

// The account of the platform login and the notices of the login web service.
class Login : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    std::string userId;
    std::string noticeGame;
    std::string noticeUpdate;
    std::string noticeActivity;
};

class Pay : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
};

// The rankings and the martial trial's own values.
class Rank : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    int ownTrialRank = 0;
    int ownGoldRank = 0;
    int ownGradeRank = 0;
    int ownLevelRank = 0;
    bool trialRewardTaken = false;
    bool rankListsLoaded = false;
    bool trialListLoaded = false;
    std::vector<obj_rank_gold> goldRanks;
    std::vector<obj_rank_grade> gradeRanks;
    std::vector<obj_rank_level> levelRanks;
    std::vector<obj_rank_wdsl> trialRanks;
    std::map<int, obj_rank_playerinfo> profiles;  // by rank
};

// The mails by id in ascending order.
class Mail : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    // Stores the mail unless its id is already stored (the stored record stays).
    void addMail(int id, const obj_mail_data& mail) { mails.emplace(id, mail); }
    std::map<int, obj_mail_data> mails;
    bool listLoaded = false;
    bool openWhenLoaded = false;
};

// Equipment: main properties, prefixes and set bonuses of the worn pieces.
class Equip : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    // Adds (or takes off) the value to the total property `pair.first`; adding to the maximum
    // blood also adds it to the current blood.
    void setEquipPropertyValue(const std::pair<int, float>& pair, bool add);
    // The item's rolled prefixes.
    void setEquipPrefixValue(const obj_bag_item& item, bool add);
    // The item's main property at its strengthening level, then its prefixes.
    void setEquipProperty(const obj_bag_item& item, bool add);
    void clearTaozhuangStatus();
    void addTaozhuangStatus();
};

// Star items: the effects of the five worn slots.
class Xingzhou : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    void clearXingzhouEffectValue();
    void addXingzhouEffectValue();
};

class Skill : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    // Equipped skills = the list when it has 5 entries, else {0, -1, -1, -1, -1}.
    void initVecSkillPool(const std::vector<int>& list);
    // Skill levels = the list when it has 11 entries, else eleven 1s.
    void initSkillLevel(const std::vector<int>& list);
};

// Artifacts: ranks, levels and the carried formation's bonus.
class Shenqi : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    // Each list when it has 7 entries, else seven 0s.
    void initShenqiLevel(const std::vector<int>& ranks, const std::vector<int>& levels);
    void clearShenqiPropertyValue();
    void refreshShenqiPropertyValue();

private:
    void applyCarried(float sign);
};

// Dishes: ranks, stars and the carried dish's bonus.
class Cook : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    // Each list when it has 3 entries, else {1, 1, 1}.
    void initCookLevel(const std::vector<int>& ranks, const std::vector<int>& stars);
    void clearCookPropertyValue();
    void refreshCookPropertyValue(int dish);

private:
    void applyDish(int dish, float sign);
};

class miniGame : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
};

class Jiaoyisuo : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
};

class Mission : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    void initMissionItemStatus(const std::vector<int>& list) { states_ = list; }
    void initMissionItemValue(const std::vector<int>& list) { values_ = list; }
    int getMissionItemStatus(int index) const;
    int getMissionItemValue(int index) const;
    std::vector<int> getMissionStatus() const { return states_; }
    const std::vector<int>& missionValues() const { return values_; }

private:
    std::vector<int> states_;
    std::vector<int> values_;
};

// Achievement tiers, progress counts and claim states by achievement id.
class Achieve : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    int getAchieverLevel(int id) const;
    int getChengjiuCount(int id) const;
    int getIsGetChengjiu(int id) const;
    void initAchieverLevel(const std::vector<int>& list) { levels_ = list; }
    void initChengjiuCount(const std::vector<int>& list) { counts_ = list; }
    void initIsGetChengjiu(const std::vector<int>& list) { states_ = list; }
    void setAchieverLevel(int id, int step);
    void setChengjiuCount(int id, int step);
    void setIsGetChengjiu(int id, int state);
    // Sends the three vectors in `req_achieve_refurbish`.
    void reqAchieveRefurbish();
    const std::vector<int>& levels() const { return levels_; }
    const std::vector<int>& counts() const { return counts_; }
    const std::vector<int>& states() const { return states_; }

private:
    std::vector<int> levels_;
    std::vector<int> counts_;
    std::vector<int> states_;
};

// Head icons and the attribute points.
class Role : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    bool getIsLockedHead(int index) const;
    int getUpClickHead(int index) const;
    void setIsLockedHead(int index, int flag);
    void setUpClickHead(int index, int state);
    void initIsLockedHead(const std::vector<int>& list) { lockedHeads_ = list; }
    void initUpClickHead(const std::vector<int>& list) { clickedHeads_ = list; }
    // The player's attribute points = the list when it has 4 entries, else four zeros.
    void initVecAttrPoints(const std::vector<int>& list);
    const std::vector<int>& lockedHeads() const { return lockedHeads_; }
    const std::vector<int>& clickedHeads() const { return clickedHeads_; }

private:
    std::vector<int> lockedHeads_;
    std::vector<int> clickedHeads_;
};

// Soul stones.
class Laohun : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    // The player's soul-stone values = the list when it has 11 entries, else eleven zeros.
    void initCurrLaohunValue(const std::vector<int>& list);
};

class Activation : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
};

// The rest stop's random-event record: {property index, amount, remaining count} or empty.
class Rest : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    std::vector<int> randomEventRecord;
};

class Pet : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    int petOutputKind = 0;  // -2 away, -1 back with a find to draw, 0.. the find drawn
    int petFood = 0;        // food bar; the minutes left while away
    int petHappiness = 0;
};

// The damage record of one battle.
class BattleResultInfo : public engine::Ref {
public:
    BattleResultInfo() { initBattleResultInfo(); }
    // Four vectors of five zeros and no boss.
    void initBattleResultInfo();
    std::vector<float> damageDealt;
    std::vector<float> damageTaken;
    std::vector<float> damageTakenFromElites;
    std::vector<float> damageDealtToElites;
    int bossSkinId = -1;
};
