// Builds the monsters' projectiles: the one concrete projectile class, made for the firing
// monster with its skin, the damage fixed at the shot, the critical flag and the monster's type,
// initialised and handed to the autorelease pool. The caller adds it to the role layer and the
// bullet list. A projectile whose initialisation fails gives null (an assertion line in the
// log). Main thread only.
#pragma once

#include "Common/Singleton.h"
#include "Engine/Ref.h"
#include "GUI/Play/Rules/DamageModel.h"

class MonsterBase;
class BulletGeneral;

class BulletFactory : public qel::Singleton<BulletFactory, engine::Ref> {
public:
    // `monsterType` is the owner's `EMonsterType`. The projectile (autoreleased), or null.
    BulletGeneral* Create(MonsterBase* owner, int skinId, const play::DamageInts& damage, bool critical,
                          int monsterType);

private:
    friend class qel::Singleton<BulletFactory, engine::Ref>;
    BulletFactory() = default;
};
