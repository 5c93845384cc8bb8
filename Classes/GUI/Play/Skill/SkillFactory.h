// Makes the skill effect of an id: the class of the id (0-10), a `SkillGeneral` for any other id,
// nothing for -1. The hero is its only caller, on its skeletal event "effect"; the hero places the
// skill and registers it in the battle's object list.
#pragma once

#include "Common/Singleton.h"
#include "Engine/Ref.h"
#include "GUI/Play/Skill/SkillBase.h"

class SkillFactory : public qel::Singleton<SkillFactory, engine::Ref> {
public:
    // A new, initialised, autoreleased skill, or null (logged) for id -1 or a skill whose
    // initialisation failed.
    SkillBase* Create(const EGameSkillID& id);

private:
    friend class qel::Singleton<SkillFactory, engine::Ref>;
    SkillFactory() = default;
};
