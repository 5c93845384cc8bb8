#include "Config/HeroProperty.h"

#include <cstdio>

#include "Config/ConfigDataCenter.h"
#include "Config/ConfigText.h"

HeroProperty::HeroProperty() : HeroProperty(ConfigDataCenter::instance()->tblHero()) {}

HeroProperty::HeroProperty(const rapidjson::Value& value)
    : JsonWraper<Entity>(&value),
      blood(queryInt("Blood", -1)),
      attack(config::intList(queryStr("Attack"))),
      defence(config::intList(queryStr("Defence"))),
      critRate(queryFloat("CritRate")),
      critAttack(queryFloat("CritAttack")),
      dodgeRate(queryFloat("DodgeRate")),
      moveSpeed(queryInt("MoveSpeed", -1)),
      attackTime(queryFloat("AttackTime")),
      attackSpeed(queryFloat("AttackSpeed")),
      baseNuqiValue(queryFloat("BaseNuqiValue")),
      bodyRect(config::sizeOf(queryStr("BodyRect"))),
      attackRect(config::sizeOf(queryStr("AttackRect"))),
      aniList(config::intList(queryStr("AniList"))),
      equipList(config::intList(queryStr("EquipList"))) {}
