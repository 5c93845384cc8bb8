/*
 * Flies a monster's projectile from its creation to its removal. init() builds the skeleton and
 * starts the flight, after which two paths run side by side: the move action, whose last step
 * removes the projectile, and the per-frame update, which tests for a hit. Both end in
 * TriggerShowAni(), where the removed_ flag lets only the first one through.
 */
#include "GUI/Play/Bullet/BulletBase.h"

#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
#include "Config/TableColumns.h"
#include "Engine/Actions.h"
#include "Engine/Log.h"
#include "GUI/Play/Monster/MonsterBase.h"
#include "GUI/Play/Monster/MonsterHeroPort.h"
#include "GUI/Play/ObjectList.h"
#include "GUI/Play/PlayForm.h"
#include "Spine/SpineCache.h"
#include "Spine/mySpine.h"

namespace {

const char* const kFlightAnimation = "effect_attack";

// Without a play form the battle counts as still running.
bool battleOver() {
    const PlayForm* const form = PlayForm::getInstance();
    return form != nullptr && form->hasLevelEnded();
}

}  // namespace

BulletBase::BulletBase(MonsterBase* owner, int skinId, const play::DamageInts& damage, bool critical,
                       int monsterType)
    : skinId_(skinId), monsterType_(monsterType), damage_(damage), critical_(critical), owner_(owner) {}

BulletBase::~BulletBase() = default;

bool BulletBase::init() {
    if (!BaseControl::init()) return false;
    const rapidjson::Value* const skin =
        ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblMonsterSkin(), skinId_);
    if (skin == nullptr) {
        QEL_LOGE("projectile: no monster skin %d", skinId_);
        return false;
    }
    holder_ = engine::Node::create();
    addChild(holder_, kHolderZOrder);
    const std::vector<int> animations =
        qel::QelUtils::ReadIntList(config::readStr(skin, cols::TblMonsterSkin::BaseAniList));
    skeleton_ = animations.empty() ? nullptr : SpineCache::instance()->AddSpineById(animations[0], false);
    if (skeleton_ != nullptr) {
        skeleton_->setPosition(0.0f, 0.0f);
        holder_->addChild(skeleton_);
        skeleton_->setAnimation(0, kFlightAnimation, true);
    } else {
        QEL_LOGE("projectile of skin %d: no skeleton", skinId_);
    }
    width_ = config::readFloat(skin, cols::TblMonsterSkin::BulletWidth);
    StartMoveBullet();
    return true;
}

void BulletBase::StartMoveBullet() {
    const rapidjson::Value* const skin =
        ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblMonsterSkin(), skinId_);
    const float speed = config::readFloat(skin, cols::TblMonsterSkin::BulletMoveSpeed);
    float seconds = 0.0f;
    // The check also guards the division. A speed of 500 gives a flight of 1000 / 500 = 2 seconds.
    if (speed > 0.0f) {
        seconds = kFlightDistance / speed;
    } else {
        QEL_LOGE("projectile of skin %d: speed %.1f, the flight ends at once", skinId_, speed);
    }
    runAction(engine::Sequence::create(engine::MoveBy::create(seconds, engine::Vec2(-kFlightDistance, 0.0f)),
                                       engine::CallFunc::create([this] { TriggerShowAni(); })));
    scheduleUpdate();
}

void BulletBase::update(float) {
    if (removed_ || !onTriggerCheck()) return;
    // A hit may end the battle and empty the bullet list while this runs.
    const engine::RefPtr<BulletBase> keepAlive(this);
    if (CheckTrigger()) TriggerShowAni();
}

bool BulletBase::onTriggerCheck() { return true; }

void BulletBase::TriggerShowAni() {
    if (removed_) return;
    // Set before the list is touched, so a repeated call during the removal returns at once.
    removed_ = true;
    stopAllActions();
    unscheduleUpdate();
    ObjectList* const list = ObjectMgr::instance()->getObjectList();
    if (list != nullptr) list->removeHitBullet(this);
}

bool BulletBase::CheckTrigger() {
    MonsterHeroPort& hero = MonsterBase::heroPort();
    if (!hero.exists()) return false;
    const engine::Vec2 at = hero.position();
    const engine::Size body = hero.bodySize();
    const engine::Rect heroBody(at.x - body.width / 2.0f, at.y - body.height / 2.0f, body.width, body.height);
    const bool touched = band().intersectsRect(heroBody);
    // A touch without damage still returns true, which makes update() remove the projectile.
    if (!touched || !hero.isAlive() || battleOver()) return touched;
    const float taken = hero.hurt(skinId_, damage_, kAttackerState, critical_, monsterType_);
    // The owner is looked up after the hit, since the hit may end the battle and change the lists.
    if (MonsterBase* const owner = liveOwner()) owner->fanshangCallFunc(taken);
    return true;
}

// The band reaches width_ to the left and kBandReach to the right, behind the leftward flight, so
// a fast projectile cannot jump past the hero between two frames. With width 50 at (300, 200) it
// spans x 250 to 1300 and y -800 to 1200.
engine::Rect BulletBase::band() const {
    const engine::Vec2& p = getPosition();
    return engine::Rect(p.x - width_, p.y - kBandReach, width_ + kBandReach, 2.0f * kBandReach);
}

MonsterBase* BulletBase::liveOwner() const {
    const ObjectList* const list = ObjectMgr::instance()->getObjectList();
    if (!owner_ || list == nullptr || !list->hasMonster(owner_.get())) return nullptr;
    return owner_.get();
}
