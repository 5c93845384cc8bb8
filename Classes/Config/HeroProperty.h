// The hero's base stats, read once from the single-object hero table. The player model turns them
// into its base property vector.
#pragma once

#include <vector>

#include "Config/JsonWraper.h"
#include "Engine/Types.h"

class HeroProperty : public JsonWraper<Entity> {
public:
    // Reads the hero table of the accessor object.
    HeroProperty();
    // Reads the given object (the whole hero document); a value that is no object gives the
    // defaults of every column.
    explicit HeroProperty(const rapidjson::Value& value);

    int blood;                    // "Blood", -1 when missing
    std::vector<int> attack;      // "Attack", {physical,ice,fire,thunder,poison}
    std::vector<int> defence;     // "Defence"
    float critRate;               // "CritRate"
    float critAttack;             // "CritAttack"
    float dodgeRate;              // "DodgeRate"
    int moveSpeed;                // "MoveSpeed", -1 when missing
    float attackTime;             // "AttackTime"
    float attackSpeed;            // "AttackSpeed"
    float baseNuqiValue;          // "BaseNuqiValue"
    engine::Size bodyRect;        // "BodyRect", {w,h}
    engine::Size attackRect;      // "AttackRect"
    std::vector<int> aniList;     // "AniList"
    std::vector<int> equipList;   // "EquipList"
};
