/*
 * Turns drags, guide notifications and direct calls into page changes of a street, and runs each
 * change as a chain of engine actions. turn() scrolls the street, its callback settles the page
 * number and the arrows, walkToPage() sends the holder after it, and arrive() lets turns in again.
 * moving_ is the lock around that chain. It starts out true, so after attach() no turn is taken
 * until enter() has run its course.
 */
#include "GUI/Town/StreetPager.h"

#include <utility>

#include "Common/QelLayout.h"
#include "Engine/Actions.h"
#include "Engine/Director.h"
#include "Engine/EventDispatcher.h"
#include "Engine/EventListener.h"
#include "Engine/Touch.h"
#include "GUI/FormKit.h"
#include "Spine/SpineCache.h"
#include "Spine/mySpine.h"

namespace {

constexpr float kArrowY = 630.f;
constexpr float kNextArrowX = 610.f;
constexpr float kBackArrowX = 30.f;

}  // namespace

void StreetPager::attach(engine::Node& screen, engine::Node* street, engine::Node* holder, float pageWidth,
                         const engine::Vec2& firstStop, int arrowZ, Figures figures) {
    street_ = street;
    holder_ = holder;
    pageWidth_ = pageWidth;
    firstStop_ = firstStop;
    figures_ = std::move(figures);
    nextArrow_ = makeArrow(screen, kNextArrowName, kNextArrowX, 1.f, arrowZ);
    backArrow_ = makeArrow(screen, kBackArrowName, kBackArrowX, -1.f, arrowZ);
    formkit::showNode(backArrow_, false);

    engine::EventListenerTouchOneByOne* const listener = engine::EventListenerTouchOneByOne::create();
    if (listener != nullptr) {
        // The pager accepts a touch without swallowing it, so buttons lying under the drag can
        // still react to a tap.
        listener->setSwallowTouches(false);
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return touchBegan(*touch); };
        listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { touchMoved(*touch); };
        listener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
        listener->onTouchCancelled = [](engine::Touch*, engine::Event*) {};
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, &screen);
    }
    // The guide names the page by where the street goes: "to the right page" shows the next one.
    observers_.observe(NOTIFY_TURNTORIGHTPAGE, [this] { turnForward(); });
    observers_.observe(NOTIFY_TURNTOLEFTPAGE, [this] { turnBack(); });
}

engine::Node* StreetPager::makeArrow(engine::Node& screen, const char* name, float x, float mirror, int z) {
    mySpine* const arrow = SpineCache::instance()->AddSpineAni(kArrowJson, kArrowAtlas);
    if (arrow == nullptr) {
        return nullptr;
    }
    arrow->setName(name);
    arrow->setPosition(x * QEL_SCALE_X, kArrowY * QEL_SCALE_Y);
    // A scale of -1 mirrors the skeleton, so one asset serves both directions.
    arrow->setScaleX(mirror);
    arrow->setAnimation(0, "jiantou", true);
    screen.addChild(arrow, z);
    return arrow;
}

engine::Vec2 StreetPager::stop(int page) const {
    // With a first stop at x 320 and pages 640 wide, pages 0, 1 and 2 have their stops at 320, 960
    // and 1600.
    return engine::Vec2(firstStop_.x + static_cast<float>(page) * pageWidth_, firstStop_.y);
}

void StreetPager::enter(float delay, std::function<void()> arrived) {
    if (holder_ == nullptr) {
        moving_ = false;  // no hero to wait for
        return;
    }
    holder_->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                engine::MoveTo::create(kWalkSeconds, stop(0)),
                                                engine::CallFunc::create([this, arrived = std::move(arrived)] {
                                                    if (arrived) {
                                                        arrived();
                                                    }
                                                    // Unlocked after the callback, so turns are still
                                                    // refused while `arrived` runs.
                                                    moving_ = false;
                                                })));
}

bool StreetPager::touchBegan(const engine::Touch& touch) {
    // Refusing the touch here drops the whole drag: one that starts during a walk cannot turn the
    // page when the walk ends.
    if (isMoving()) {
        return false;
    }
    touchStart_ = touch.getStartLocation();
    return true;
}

void StreetPager::touchMoved(const engine::Touch& touch) {
    if (isMoving()) {
        return;
    }
    const float dx = touch.getLocation().x - touchStart_.x;
    // A drag from x 500 to 290 gives dx -210 and turns forward; exactly 200 either way does
    // nothing.
    if (dx < -kSwipeDistance) {
        turnForward();
    } else if (dx > kSwipeDistance) {
        turnBack();
    } else {
        return;
    }
    // The start moves even when turn() refused at the first or last page.
    touchStart_ = touch.getLocation();  // a further turn needs a further drag
}

void StreetPager::turnForward() { turn(+1); }

void StreetPager::turnBack() { turn(-1); }

void StreetPager::turn(int step) {
    const int target = page_ + step;
    if (isMoving() || target < 0 || target >= kPages || street_ == nullptr) {
        return;
    }
    moving_ = true;
    // Both arrows come on for the scroll, and the callback hides the one that leads nowhere. Going
    // from page 0 to 1, this is what brings the back arrow into view.
    formkit::showNode(nextArrow_, true);
    formkit::showNode(backArrow_, true);
    street_->runAction(engine::Sequence::create(
        engine::MoveBy::create(kPageScrollSeconds, engine::Vec2(-static_cast<float>(step) * pageWidth_, 0.f)),
        engine::CallFunc::create([this, step] {
            // page_ changes when the scroll ends, so page() still gives the old page until then.
            page_ += step;
            if (page_ == kPages - 1) {
                formkit::showNode(nextArrow_, false);
            }
            if (page_ == 0) {
                formkit::showNode(backArrow_, false);
            }
            // walkToPage() would stop the holder's actions and so cancel the leaving walk.
            // Returning with moving_ still set changes nothing, because held_ refuses turns
            // anyway.
            if (held_ && holder_ != nullptr && holder_->getNumberOfRunningActions() > 0) {
                return;  // the hero leaves on the walk his screen gave him
            }
            walkToPage(step > 0);
        })));
}

void StreetPager::walkToPage(bool forward) {
    if (figures_.walk) {
        figures_.walk(forward);
    }
    if (holder_ == nullptr) {
        moving_ = false;
        return;
    }
    // An earlier move left running would pull the holder against the new MoveTo.
    holder_->stopAllActions();
    holder_->runAction(engine::Sequence::create(engine::MoveTo::create(kWalkSeconds, stop(page_)),
                                                engine::CallFunc::create([this] { arrive(); })));
}

void StreetPager::arrive() {
    if (figures_.stand) {
        figures_.stand();
    }
    moving_ = false;
}
