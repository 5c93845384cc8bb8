/*
 * Builds the hero's typed stats in one pass over the constructor's initializer list. The base
 * class stores the pointer to the row, and each member then queries one column through it, with
 * list texts split at commas and size texts parsed by QelUtils.
 */
#include "Config/HeroProperty.h"

#include "Config/ConfigDataCenter.h"
#include "Common/QelUtils.h"
#include "Config/TableColumns.h"

HeroProperty::HeroProperty() : HeroProperty(ConfigDataCenter::instance()->tblHero()) {}

// Base classes are initialised before members, so the queries here already have their row. The row
// is borrowed: value must outlive any later query on this record.
HeroProperty::HeroProperty(const rapidjson::Value& value)
    : JsonWraper<Entity>(&value),
      blood(queryInt(cols::WebHeroProperty::Blood, -1)),
      attack(qel::QelUtils::SplitStringToInt(queryStr(cols::WebHeroProperty::Attack), ",")),
      defence(qel::QelUtils::SplitStringToInt(queryStr(cols::WebHeroProperty::Defence), ",")),
      critRate(queryFloat(cols::WebHeroProperty::CritRate)),
      critAttack(queryFloat(cols::WebHeroProperty::CritAttack)),
      dodgeRate(queryFloat(cols::WebHeroProperty::DodgeRate)),
      moveSpeed(queryInt(cols::WebHeroProperty::MoveSpeed, -1)),
      attackTime(queryFloat(cols::WebHeroProperty::AttackTime)),
      attackSpeed(queryFloat(cols::WebHeroProperty::AttackSpeed)),
      baseNuqiValue(queryFloat(cols::WebHeroProperty::BaseNuqiValue)),
      bodyRect(qel::QelUtils::toSize(queryStr(cols::WebHeroProperty::BodyRect))),
      attackRect(qel::QelUtils::toSize(queryStr(cols::WebHeroProperty::AttackRect))),
      aniList(qel::QelUtils::SplitStringToInt(queryStr(cols::WebHeroProperty::AniList), ",")),
      equipList(qel::QelUtils::SplitStringToInt(queryStr(cols::WebHeroProperty::EquipList), ",")) {}
