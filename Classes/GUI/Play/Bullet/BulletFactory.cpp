/*
 * Creates a projectile and returns it only if its init() succeeded.
 */
#include "GUI/Play/Bullet/BulletFactory.h"

#include "Engine/Log.h"
#include "GUI/Play/Bullet/BulletGeneral.h"

BulletGeneral* BulletFactory::Create(MonsterBase* owner, int skinId, const play::DamageInts& damage, bool critical,
                                     int monsterType) {
    BulletGeneral* const bullet = new BulletGeneral(owner, skinId, damage, critical, monsterType);
    if (!bullet->init()) {
        // The object still holds the reference from new and is not in the autorelease pool yet, so
        // it is released by hand.
        bullet->release();
        QEL_LOGE("%s function:%s line:%d", "Classes/GUI/Play/Bullet/BulletFactory", "Create", 30);
        return nullptr;
    }
    bullet->autorelease();
    return bullet;
}
