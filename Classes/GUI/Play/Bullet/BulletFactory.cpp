#include "GUI/Play/Bullet/BulletFactory.h"

BulletGeneral* BulletFactory::Create(MonsterBase*, int, const play::DamageInts&, bool, int) { return nullptr; }
