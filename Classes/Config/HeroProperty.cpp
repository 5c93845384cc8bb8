#include "Config/HeroProperty.h"

#include "Config/ConfigDataCenter.h"
#include "Common/QelUtils.h"

HeroProperty::HeroProperty() : HeroProperty(ConfigDataCenter::instance()->tblHero()) {}

HeroProperty::HeroProperty(const rapidjson::Value& value)
    : JsonWraper<Entity>(&value),
      blood(queryInt("Blood", -1)),
      attack(qel::QelUtils::SplitStringToInt(queryStr("Attack"), ",")),
      defence(qel::QelUtils::SplitStringToInt(queryStr("Defence"), ",")),
      critRate(queryFloat("CritRate")),
      critAttack(queryFloat("CritAttack")),
      dodgeRate(queryFloat("DodgeRate")),
      moveSpeed(queryInt("MoveSpeed", -1)),
      attackTime(queryFloat("AttackTime")),
      attackSpeed(queryFloat("AttackSpeed")),
      baseNuqiValue(queryFloat("BaseNuqiValue")),
      bodyRect(qel::QelUtils::toSize(queryStr("BodyRect"))),
      attackRect(qel::QelUtils::toSize(queryStr("AttackRect"))),
      aniList(qel::QelUtils::SplitStringToInt(queryStr("AniList"), ",")),
      equipList(qel::QelUtils::SplitStringToInt(queryStr("EquipList"), ",")) {}
