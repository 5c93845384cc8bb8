// The director: owns the running scene, the scheduler, the action manager and the event
// dispatcher, knows the window and the design resolution, and steps the game one frame at a time
// with `mainLoop(dt)`. The host calls it in real time or with a fixed step; tests call it with the
// step they choose.
//
// One frame, in this order:
//   1. a scene switch asked for since the last frame takes place (the old scene gets onExit, the
//      new one onEnter and onEnterTransitionDidFinish, then the old one is released);
//   2. the scheduler runs (functions queued from other threads, per-frame updates, timed callbacks);
//   3. the action manager steps every running action;
//   4. the running scene is visited and what it would draw is recorded;
//   5. the autorelease pool is drained.
// While animation is stopped (the app is in the background) steps 2-4 are skipped. The actions
// see the same scaled step as the scheduler's callbacks (the scheduler's time scale).
//
// runWithScene makes the first scene run at once (it enters during the call). Design resolution:
// the frame is fitted to the design size by the policy; with show-all the whole design area is
// visible and scaled by the smaller of the two ratios (letterboxed inside the frame), with
// no-border by the larger (the visible part of the design area is then smaller and centred),
// exact-fit stretches, fixed-height / fixed-width keep that side and widen the other to the
// frame's aspect.
#pragma once

#include <memory>

#include "Engine/Types.h"

namespace engine {

class ActionManager;
class DrawRecorder;
class EventDispatcher;
class Scene;
class Scheduler;

enum class ResolutionPolicy { ExactFit, NoBorder, ShowAll, FixedHeight, FixedWidth };

class Director {
public:
    static Director* getInstance();

    // Scenes. runWithScene starts the first scene; replaceScene switches at the next frame.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }

    // The device's frame in pixels (the host sets it) and the design resolution.
    void setFrameSize(const Size& size);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size the game works in (the frame size until a design resolution is set).
    const Size& getWinSize() const { return winSize_; }
    // The part of the design space that is on screen, and its origin.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return scaleX_; }  // design to frame pixels
    float getScaleY() const { return scaleY_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Where the design area lands in the frame, in frame pixels (bottom-left origin).
    Rect getViewportRect() const;

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // Asks the application to end; the host's loop stops when it sees it. The running scene is
    // left and released at the next mainLoop.
    void end();
    bool isEnding() const { return ending_; }

    void mainLoop(float dt);
    unsigned getTotalFrames() const { return totalFrames_; }
    float getDeltaTime() const { return deltaTime_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    // What the last frame drew.
    const DrawRecorder& getLastFrame() const { return *lastFrame_; }
    // Whether step 4 visits the scene and records the frame (on by default, and after `reset`). A
    // fixed-step simulation that shows nothing turns it off; nothing but the record depends on it.
    void setFrameRecording(bool on) { recordsFrames_ = on; }
    bool isFrameRecording() const { return recordsFrames_; }

    // Leaves the running scene and starts afresh: new scheduler, action manager and event
    // dispatcher, no scene, default sizes (tests).
    void reset();

private:
    Director();
    ~Director();
    void switchScene();
    void purge();
    void applyResolution();
    static void leaveAndRelease(Scene* scene);

    bool recordsFrames_ = true;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    Size frameSize_{640, 1136};
    Size winSize_{640, 1136};
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    Size designSize_{0, 0};
    double animationInterval_ = 1.0 / 60;
    bool animating_ = true;
    bool ending_ = false;
    unsigned totalFrames_ = 0;
    float deltaTime_ = 0.f;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<DrawRecorder> lastFrame_;
};

}  // namespace engine
