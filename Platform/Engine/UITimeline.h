// A layout's timeline: the named animations of one layout file, run on the layout's root node as
// an action (so it advances with the director and pauses with the node). Each animation has a
// duration in frames, tracks of keyed properties on named nodes below the root (the same
// property names as the layout's nodes use), and named frame events.
//
// Timing. `play(name, loop)` puts the play head on frame 0 and applies it at once (when the
// timeline runs on a node); every later action step moves the head by dt x fps frames and applies
// the tracks there (numbers in a straight line between keys, texts and flags switching at their
// key). An event fires at the step where the head reaches its frame (frame 0 at `play`). At the
// step where the head reaches the duration the last frame is applied and the last-frame callback
// runs; a looped animation then goes on from the start (keeping the overshoot), a single one
// stops there. So at 60 fps and steps of 1/60 s an animation of 30 frames calls back at the 30th
// step after `play`. A callback may play another animation. Frame counts within 1e-3 of a
// boundary count as reaching it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Action.h"
#include "Engine/UILayoutProperties.h"

namespace engine {
namespace ui {

struct TimelineKey {
    float frame = 0.f;
    PropertyValue value;
};

struct TimelineTrack {
    std::string node;  // empty: the root
    const PropertyInfo* property = nullptr;
    std::vector<TimelineKey> keys;  // ascending frames
};

struct TimelineEvent {
    float frame = 0.f;
    std::string name;
};

struct TimelineAnimation {
    std::string name;
    float duration = 0.f;  // frames
    std::vector<TimelineTrack> tracks;
    std::vector<TimelineEvent> events;  // ascending frames
};

struct TimelineData {
    float fps = 60.f;
    std::vector<TimelineAnimation> animations;
    const TimelineAnimation* find(const std::string& name) const;
};

class Timeline : public Action {
public:
    using Callback = std::function<void()>;
    using FrameEventCallback = std::function<void(const std::string& event)>;

    // Autoreleased; null without data.
    static Timeline* create(std::shared_ptr<const TimelineData> data);
    bool init(std::shared_ptr<const TimelineData> data);

    // False (logged) when the layout has no animation of that name; what played goes on.
    bool play(const std::string& name, bool loop);
    // Stops where the head is (no callback).
    void stopPlaying() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    // The current (or last) animation's name, its duration in frames, the head's frame.
    const std::string& getCurrentAnimation() const { return current_ ? current_->name : empty_; }
    float getDuration() const { return current_ ? current_->duration : 0.f; }
    // An animation's duration in frames; 0 when there is none of that name.
    float getDuration(const std::string& name) const;
    float getCurrentFrame() const { return head_; }
    float getFps() const { return data_->fps; }
    bool hasAnimation(const std::string& name) const { return data_->find(name) != nullptr; }
    std::vector<std::string> getAnimationNames() const;

    void setLastFrameCallFunc(Callback callback) { lastFrame_ = std::move(callback); }
    void clearLastFrameCallFunc() { lastFrame_ = nullptr; }
    void setFrameEventCallFunc(FrameEventCallback callback) { frameEvent_ = std::move(callback); }

    // --- Action --------------------------------------------------------------------------------
    Action* clone() const override;
    // Runs as long as its node (stop it with the node's actions).
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    Timeline() = default;
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);

private:
    void apply(float frame) const;
    // Fires the events in (from, to]; returns false when a handler started another animation.
    bool fireEvents(float from, float to);

    std::shared_ptr<const TimelineData> data_;
    const TimelineAnimation* current_ = nullptr;
    bool playing_ = false;
    bool loop_ = false;
    float head_ = 0.f;
    unsigned playCount_ = 0;
    Callback lastFrame_;
    FrameEventCallback frameEvent_;
    std::string empty_;
};

}  // namespace ui
}  // namespace engine
