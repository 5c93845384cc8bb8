/*
 * Owns the running scene and the per-frame services, and maps the design resolution onto the
 * window. A scene change is only queued in nextScene_; mainLoop carries it out at the start of a
 * frame, then updates the scheduler, then the actions, then records the scene, and drains the
 * autorelease pool last. The scene pointers each hold a retained reference, which passes from
 * nextScene_ to runningScene_ on a switch. Both size setters end in applyResolution, whose results
 * the visible-area and viewport getters use.
 */
#include "Engine/Director.h"

#include <algorithm>

#include "Engine/ActionManager.h"
#include "Engine/DrawRecorder.h"
#include "Engine/EventDispatcher.h"
#include "Engine/Log.h"
#include "Engine/Ref.h"
#include "Engine/Scene.h"
#include "Engine/Scheduler.h"

namespace engine {
namespace {

const Size kDefaultFrameSize{640, 1136};

}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction may still ask for it.
    static Director* const instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      eventDispatcher_(new EventDispatcher()),
      lastFrame_(new DrawRecorder()) {}

Director::~Director() = default;

// --- Scenes -----------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        QEL_LOGE("Director::runWithScene: null scene");
        return;
    }
    if (runningScene_) {
        QEL_LOGW("Director::runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    // The first scene enters at once instead of waiting for the next frame.
    scene->retain();
    runningScene_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        QEL_LOGE("Director::replaceScene: null scene");
        return;
    }
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    // The same scene is already queued and retained, so a second retain would never be balanced.
    if (scene == nextScene_) return;
    scene->retain();
    if (nextScene_) nextScene_->release();  // the last request wins
    nextScene_ = scene;
}

// Gives up the director's reference. The exit callbacks are skipped for a scene that is not
// running, but cleanup is still called.
void Director::leaveAndRelease(Scene* scene) {
    if (!scene) return;
    if (scene->isRunning()) {
        scene->onExitTransitionDidStart();
        scene->onExit();
    }
    scene->cleanup();
    scene->release();
}

// Needs a queued scene. The queue is emptied before any callback runs, so a replaceScene made from
// onExit or onEnter is kept for the next frame.
void Director::switchScene() {
    Scene* const next = nextScene_;
    nextScene_ = nullptr;
    if (next == runningScene_) {  // asked to replace the scene with itself
        // Balances the retain from replaceScene. Asking for the running scene thus also cancels
        // another scene that was queued before it.
        next->release();
        return;
    }
    Scene* const old = runningScene_;
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
    }
    runningScene_ = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
    // The old scene stays alive until the new one has entered, so nodes or data they share are not
    // freed in between.
    if (old) {
        old->cleanup();
        old->release();
    }
}

// Both pointers are cleared first, so callbacks run during the teardown find no scene here. The
// queued scene never entered and needs just a release.
void Director::purge() {
    Scene* const next = nextScene_;
    Scene* const running = runningScene_;
    nextScene_ = nullptr;
    runningScene_ = nullptr;
    if (next) next->release();
    leaveAndRelease(running);
}

// Only sets a flag, so it can be called from inside a frame; the teardown happens in the next
// mainLoop.
void Director::end() { ending_ = true; }

// --- Window and design resolution -------------------------------------------------------------

void Director::setFrameSize(const Size& size) {
    if (size.width <= 0 || size.height <= 0) {
        QEL_LOGE("Director::setFrameSize: invalid size %.1f x %.1f", static_cast<double>(size.width),
                 static_cast<double>(size.height));
        return;
    }
    frameSize_ = size;
    applyResolution();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        QEL_LOGE("Director::setDesignResolutionSize: invalid size %.1f x %.1f", static_cast<double>(width),
                 static_cast<double>(height));
        return;
    }
    designSize_ = Size(width, height);
    policy_ = policy;
    applyResolution();
}

// Example: a 640 x 1136 frame with a 320 x 480 design gives sx = 2 and sy = 2.367. ShowAll scales
// by 2 and NoBorder by 2.367. FixedHeight changes winSize_ to about 270.4 x 480, and FixedWidth to
// 320 x 568.
void Director::applyResolution() {
    // With no design size set, one unit is one frame pixel.
    if (designSize_.width <= 0 || designSize_.height <= 0) {
        winSize_ = frameSize_;
        scaleX_ = scaleY_ = 1.f;
        return;
    }
    const float sx = frameSize_.width / designSize_.width;
    const float sy = frameSize_.height / designSize_.height;
    winSize_ = designSize_;
    switch (policy_) {
        case ResolutionPolicy::ExactFit:
            scaleX_ = sx;
            scaleY_ = sy;
            break;
        case ResolutionPolicy::NoBorder:
            scaleX_ = scaleY_ = std::max(sx, sy);
            break;
        case ResolutionPolicy::ShowAll:
            scaleX_ = scaleY_ = std::min(sx, sy);
            break;
        case ResolutionPolicy::FixedHeight:
            scaleX_ = scaleY_ = sy;
            winSize_.width = frameSize_.width / sy;
            break;
        case ResolutionPolicy::FixedWidth:
            scaleX_ = scaleY_ = sx;
            winSize_.height = frameSize_.height / sx;
            break;
    }
}

// NoBorder is the case where part of winSize_ falls outside the frame. In the example at
// applyResolution the visible size is about 270.4 x 480, and getVisibleOrigin returns about (24.8,
// 0).
Size Director::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NoBorder && designSize_.width > 0) {
        return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    }
    return winSize_;
}

Vec2 Director::getVisibleOrigin() const {
    const Size visible = getVisibleSize();
    return Vec2((winSize_.width - visible.width) / 2, (winSize_.height - visible.height) / 2);
}

// Centred in the frame, in frame pixels. ShowAll in the same example gives 640 x 960 at y = 88,
// leaving bars; under NoBorder x is negative, about -58.7.
Rect Director::getViewportRect() const {
    const float width = winSize_.width * scaleX_;
    const float height = winSize_.height * scaleY_;
    return Rect((frameSize_.width - width) / 2, (frameSize_.height - height) / 2, width, height);
}

// --- The frame --------------------------------------------------------------------------------

void Director::mainLoop(float dt) {
    if (ending_) {
        // Runs on the first frame after end; later calls just drain the pool.
        if (runningScene_ || nextScene_) purge();
        AutoreleasePool::current().drain();
        return;
    }
    // A negative or NaN step becomes 0, so time never runs backwards.
    deltaTime_ = dt > 0 ? dt : 0.f;
    if (nextScene_) switchScene();
    if (animating_) {
        scheduler_->update(deltaTime_);
        // The scale is read after the scheduler has run, so a change made by a scheduled callback
        // applies to this frame's actions. At scale 0.5 a 0.02 s frame steps them by 0.01 s.
        actionManager_->update(deltaTime_ * scheduler_->getTimeScale());
        // Cleared even when recording is off, so no stale frame is left to read.
        lastFrame_->clear();
        if (runningScene_ && recordsFrames_) runningScene_->visit(*lastFrame_, AffineTransform::identity());
        ++totalFrames_;
    }
    AutoreleasePool::current().drain();
}

void Director::reset() {
    // The scenes go while the old services still exist, so their exit and cleanup reach the
    // objects they registered with.
    purge();
    AutoreleasePool::current().drain();
    // Each reset installs the new object before the old one is destroyed, so nodes released while
    // the old one goes already see the new one.
    scheduler_.reset(new Scheduler());
    actionManager_.reset(new ActionManager());
    eventDispatcher_.reset(new EventDispatcher());
    // Frees what was autoreleased while the old services were destroyed.
    AutoreleasePool::current().drain();
    lastFrame_->clear();
    frameSize_ = kDefaultFrameSize;
    winSize_ = kDefaultFrameSize;
    designSize_ = Size(0, 0);
    scaleX_ = scaleY_ = 1.f;
    policy_ = ResolutionPolicy::ShowAll;
    animationInterval_ = 1.0 / 60;
    animating_ = true;
    recordsFrames_ = true;
    ending_ = false;
    totalFrames_ = 0;
    deltaTime_ = 0.f;
}

}  // namespace engine
