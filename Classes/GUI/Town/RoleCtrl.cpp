/*
 * Builds and drives one lobby walker. create() hands out an autoreleased walker that is dressed
 * and idle; from then on update() runs a timed decision, which picks the status and its animation,
 * and a step on each frame that moves the whole control along x. status_ links the two: the
 * decision writes it and the step reads it.
 */
#include "GUI/Town/RoleCtrl.h"

#include "Common/PeriodReached.h"
#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Director.h"
#include "Engine/Log.h"
#include "GUI/Town/HeroOutfit.h"
#include "Spine/SpineCache.h"

namespace {

constexpr const char* kIdle = "idle";
constexpr const char* kWalk = "walk";

}  // namespace

RoleCtrl* RoleCtrl::create(int poolRow) {
    RoleCtrl* const walker = new RoleCtrl(poolRow);
    if (!walker->init()) {
        delete walker;
        return nullptr;
    }
    walker->autorelease();
    return walker;
}

bool RoleCtrl::init() {
    if (!BaseControl::init()) {
        return false;
    }
    skeleton_ = SpineCache::instance()->AddSpineAni(kHeroSkeletonJson, kHeroSkeletonAtlas);
    if (skeleton_ == nullptr) {
        QEL_LOGE("RoleCtrl: no walker skeleton %s", kHeroSkeletonJson);
        return false;
    }
    windowWidth_ = engine::Director::getInstance()->getWinSize().width;
    holder_ = engine::Node::create();
    addChild(holder_, kHolderZ);
    skeleton_->setPosition(0.f, 0.f);
    holder_->addChild(skeleton_);
    // About half of the walkers start mirrored, so they do not all face the same way before their
    // first walk.
    if (town::drawLobbyUnit() < 0.5f) {
        skeleton_->setScaleX(-1.f);
    }
    skeleton_->setAnimation(0, kIdle, true);
    setHeroAvatar();
    scheduleUpdate();
    return true;
}

void RoleCtrl::update(float dt) {
    timer_ += dt;
    if (qel::periodReached(timer_, town::kDecisionSeconds)) {
        // Starts again from zero and drops the overshoot, so a long frame leads to one decision
        // and not several.
        timer_ = 0.f;
        refreshRoleStatus();
    }
    refreshRolePosition(dt);
}

void RoleCtrl::refreshRoleStatus() {
    setRoleAnimation(town::decideStatus(status_, getPositionX(), windowWidth_, town::drawLobbyUnit()));
}

void RoleCtrl::setRoleAnimation(town::ERoleStatus status) {
    // Setting the same animation again would restart its loop in the middle of a step.
    if (status == status_) {
        return;
    }
    status_ = status;
    if (skeleton_ == nullptr) {
        return;
    }
    skeleton_->setToSetupPose();
    if (town::isWalking(status)) {
        skeleton_->setScaleX(town::isWalkingLeft(status) ? 1.f : -1.f);
        skeleton_->setAnimation(0, kWalk, true);
    } else {
        skeleton_->setAnimation(0, kIdle, true);
    }
    skeleton_->setTimeScale(1.f);
}

void RoleCtrl::refreshRolePosition(float dt) { setRolePosition(town::walkStep(status_, dt)); }

void RoleCtrl::setRolePosition(float dx) {
    if (dx != 0.f) {
        setPositionX(getPositionX() + dx);
    }
}

void RoleCtrl::setHeroAvatar() {
    const rapidjson::Value* const row = ConfigDataCenter::rowAt(ConfigDataCenter::instance()->tblRolePool(), poolRow_);
    if (row == nullptr) {
        QEL_LOGE("RoleCtrl: no role pool row %d; the walker wears the defaults", poolRow_);
    }
    const std::string ids = config::readStr(row, cols::TblRolePool::EquipId);
    // An empty id string is not split; outfitFromIds then gets an empty list.
    dressHero(skeleton_, outfitFromIds(ids.empty() ? std::vector<int>() : qel::QelUtils::SplitStringToInt(ids, ",")));
}
