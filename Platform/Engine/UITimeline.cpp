/*
 * Plays keyed animations on a node tree by moving a play head and writing the interpolated values
 * to the nodes. Both play() and step() set the head, call apply() for the tracks and then
 * fireEvents() for the events just passed, so handlers see the nodes already updated. Callbacks
 * may call play() again; playCount_ changes with each start, which lets the interrupted call
 * notice this and leave the new run alone.
 */
#include "Engine/UITimeline.h"

#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/UIHelper.h"

namespace engine {
namespace ui {

namespace {
constexpr float kFrameTolerance = 1e-3f;

// The track's value at a frame: the first key before the first key, the last after the last.
PropertyValue valueAt(const TimelineTrack& track, float frame) {
    // Needs at least one key; apply() skips tracks without any.
    const std::vector<TimelineKey>& keys = track.keys;
    if (frame <= keys.front().frame) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (frame > keys[i].frame + kFrameTolerance) continue;
        const TimelineKey& a = keys[i - 1];
        const TimelineKey& b = keys[i];
        // Values that aren't numbers hold the earlier key until the later one is reached. With
        // keys at 10 and 20, frame 15 gives the first text, while numbers are mixed at 0.5.
        if (track.property->kind != PropertyKind::Numbers) return frame + kFrameTolerance >= b.frame ? b.value : a.value;
        const float span = b.frame - a.frame;
        // Two keys on the same frame have no span; the later one is taken instead of dividing by
        // zero.
        return interpolate(a.value, b.value, span > 0 ? (frame - a.frame) / span : 1.f);
    }
    return keys.back().value;
}
}  // namespace

const TimelineAnimation* TimelineData::find(const std::string& name) const {
    for (const TimelineAnimation& animation : animations) {
        if (animation.name == name) return &animation;
    }
    return nullptr;
}

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data) { return makeAutoreleased<Timeline>(std::move(data)); }

bool Timeline::init(std::shared_ptr<const TimelineData> data) {
    data_ = std::move(data);
    return data_ != nullptr && data_->fps > 0;
}

float Timeline::getDuration(const std::string& name) const {
    const TimelineAnimation* animation = data_->find(name);
    return animation ? animation->duration : 0.f;
}

std::vector<std::string> Timeline::getAnimationNames() const {
    std::vector<std::string> names;
    for (const TimelineAnimation& animation : data_->animations) names.push_back(animation.name);
    return names;
}

// The copy shares the data and takes both callbacks, but it starts idle, without a current
// animation.
Action* Timeline::clone() const {
    Timeline* copy = Timeline::create(data_);
    if (copy) {
        copy->lastFrame_ = lastFrame_;
        copy->frameEvent_ = frameEvent_;
    }
    return copy;
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // A play() made before the timeline had a target changed no node, so the frame is applied
    // here.
    if (playing_) apply(head_);
}

bool Timeline::play(const std::string& name, bool loop) {
    const TimelineAnimation* animation = data_->find(name);
    if (!animation) {
        QEL_LOGE("Timeline: no animation \"%s\"", name.c_str());
        return false;
    }
    // Points into data_, which this object keeps alive through its shared pointer.
    current_ = animation;
    loop_ = loop;
    playing_ = true;
    head_ = 0.f;
    ++playCount_;
    apply(0.f);
    // The lower bound is exclusive, so -1 lets events on frame 0 through.
    fireEvents(-1.f, 0.f);
    return true;
}

void Timeline::apply(float frame) const {
    Node* root = getTarget();
    if (!root || !current_) return;
    for (const TimelineTrack& track : current_->tracks) {
        // Names are looked up at every call, and a track whose node isn't found is skipped.
        Node* node = track.node.empty() ? root : seekNodeByName(root, track.node);
        if (!node || track.keys.empty()) continue;
        track.property->apply(*node, valueAt(track, frame));
    }
}

bool Timeline::fireEvents(float from, float to) {
    if (!frameEvent_) return true;
    const unsigned run = playCount_;
    for (const TimelineEvent& event : current_->events) {
        if (event.frame <= from + kFrameTolerance || event.frame > to + kFrameTolerance) continue;
        const FrameEventCallback callback = frameEvent_;
        callback(event.name);
        if (run != playCount_ || !playing_) return false;
    }
    return true;
}

void Timeline::step(float dt) {
    if (!playing_ || !current_ || !getTarget()) return;
    const float duration = current_->duration;
    const float from = head_;
    head_ += dt * data_->fps;
    if (head_ + kFrameTolerance < duration) {
        apply(head_);
        fireEvents(from, head_);
        return;
    }
    // The last frame, exactly.
    const float overshoot = head_ - duration;
    head_ = duration;
    apply(duration);
    if (!fireEvents(from, duration)) return;
    const unsigned run = playCount_;
    // Cleared before the callback, so that a play() made inside it isn't undone afterwards.
    if (!loop_) playing_ = false;
    if (lastFrame_) {
        const Callback callback = lastFrame_;
        callback();
        if (run != playCount_) return;  // the callback played another animation
    }
    if (!loop_ || !playing_) return;
    // With a duration of 30 and a head at 31.5, the next round starts at 1.5 and fires the events
    // from 0 to 1.5.
    head_ = overshoot > kFrameTolerance && duration > 0 ? overshoot : 0.f;
    apply(head_);
    fireEvents(-1.f, head_);
}

}  // namespace ui
}  // namespace engine
