// The one concrete projectile: everything is in `BulletBase`; its initialisation forwards there.
#pragma once

#include "GUI/Play/Bullet/BulletBase.h"

class BulletGeneral : public BulletBase {
public:
    using BulletBase::BulletBase;
    bool init() override { return BulletBase::init(); }
};
