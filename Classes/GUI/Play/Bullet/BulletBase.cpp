#include "GUI/Play/Bullet/BulletBase.h"

BulletBase::BulletBase(MonsterBase* owner, int skinId, const play::DamageInts& damage, bool critical,
                       int monsterType)
    : skinId_(skinId), monsterType_(monsterType), damage_(damage), critical_(critical), owner_(owner) {}

BulletBase::~BulletBase() = default;

bool BulletBase::init() { return BaseControl::init(); }

void BulletBase::update(float) {}

bool BulletBase::onTriggerCheck() { return true; }

void BulletBase::TriggerShowAni() { removed_ = true; }

void BulletBase::StartMoveBullet() {}

bool BulletBase::CheckTrigger() { return false; }

engine::Rect BulletBase::band() const {
    const engine::Vec2& p = getPosition();
    return engine::Rect(p.x - width_, p.y - kBandReach, width_ + kBandReach, 2.0f * kBandReach);
}

MonsterBase* BulletBase::liveOwner() const { return nullptr; }
