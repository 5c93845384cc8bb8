// The engine node that shows and plays one skeleton. It owns a posed Skeleton and an
// AnimationState over shared SkeletonData, advances them only in its per-frame update (so
// nothing moves unless the director's scheduler steps it, and a paused node stands still), and
// records what it would draw (its textured triangles, and debug shapes when asked) each time it is
// visited. Skeleton space is the node's own space.
//
// Listeners receive the track entry (track index, animation name, loop count) as the animation
// state describes in AnimationState.h. The node keeps itself alive while it updates, so a
// listener may remove it from the scene; the rest of that step is still played and reported.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/Node.h"
#include "Skeleton/AnimationState.h"
#include "Skeleton/Atlas.h"
#include "Skeleton/Skeleton.h"
#include "Skeleton/SkeletonData.h"
#include "Skeleton/SkeletonDraw.h"

namespace engine {

class SkeletonNode : public Node {
public:
    // A node over data that someone else keeps (ownsData false) or that the node deletes with
    // itself (true). Null for null data.
    static SkeletonNode* createWithData(skel::SkeletonData* data, bool ownsData);
    // A node sharing data with its other holders (a cache): the data lives while any holder does.
    static SkeletonNode* createWithSharedData(std::shared_ptr<skel::SkeletonData> data);
    // Reads its own atlas and skeleton through the file layer; null (logged) when either fails.
    static SkeletonNode* createWithFile(const std::string& jsonPath, const std::string& atlasPath, float scale = 1.f);

    using Node::init;
    bool init(skel::SkeletonData* data, bool ownsData);
    bool init(std::shared_ptr<skel::SkeletonData> data);
    bool init(const std::string& jsonPath, const std::string& atlasPath, float scale);
    ~SkeletonNode() override;

    // --- Playing (see AnimationState.h) -----------------------------------------------------
    const skel::TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    const skel::TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0.f);
    void clearTrack(int trackIndex = 0) { state_->clearTrack(trackIndex); }
    void clearTracks() { state_->clearTracks(); }
    const skel::TrackEntry* getCurrent(int trackIndex = 0) const { return state_->getCurrent(trackIndex); }
    void setTimeScale(float scale) { state_->setTimeScale(scale); }
    float getTimeScale() const { return state_->getTimeScale(); }

    void setStartListener(skel::AnimationState::EntryListener listener) { state_->setStartListener(std::move(listener)); }
    void setEndListener(skel::AnimationState::EntryListener listener) { state_->setEndListener(std::move(listener)); }
    void setCompleteListener(skel::AnimationState::CompleteListener listener) {
        state_->setCompleteListener(std::move(listener));
    }
    void setEventListener(skel::AnimationState::EventListener listener) { state_->setEventListener(std::move(listener)); }

    // --- Pose ---------------------------------------------------------------------------------
    void setToSetupPose() { skeleton_->setToSetupPose(); }
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // False (logged) for an unknown skin name; the skin in use stays.
    bool setSkin(const std::string& skinName);
    const skel::Bone* findBone(const std::string& name) const { return skeleton_->findBone(name); }
    const skel::Slot* findSlot(const std::string& name) const { return skeleton_->findSlot(name); }
    const skel::Skeleton& getSkeleton() const { return *skeleton_; }
    const skel::SkeletonData& getSkeletonData() const { return *data_; }

    // --- Drawing ------------------------------------------------------------------------------
    // What the last visit drew, in skeleton (node) space.
    const std::vector<skel::DrawItem>& getDrawList() const { return drawList_; }
    // Debug drawing: slot outlines and bone origins, recorded as one shapes command.
    void setDebugSlotsEnabled(bool enabled) { debugSlots_ = enabled; }
    void setDebugBonesEnabled(bool enabled) { debugBones_ = enabled; }

    void onEnter() override;
    void update(float dt) override;
    void draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) override;

protected:
    SkeletonNode() = default;
    // The node's displayed colour and opacity as the skeleton colour of the draw rules.
    Color4F skeletonColor() const;
    // Rebuilds the per-draw list from the current pose; subclasses may change it before it is
    // recorded. The shared skeleton data is never written.
    std::vector<skel::DrawItem>& buildDrawList();
    // Records the draw list as one mesh command, then the debug drawing when it is on.
    void record(DrawRecorder& recorder, const AffineTransform& nodeToWorld) const;

private:
    template <class T, class... Args>
    friend T* makeAutoreleased(Args&&... args);
    bool setUp(skel::SkeletonData* data);
    void recordDebug(DrawRecorder& recorder, const AffineTransform& nodeToWorld) const;

    // Holders of the data come first, so that they outlive the skeleton and the state.
    std::shared_ptr<skel::SkeletonData> sharedData_;
    std::unique_ptr<skel::Atlas> ownAtlas_;
    std::unique_ptr<skel::SkeletonData> ownData_;
    skel::SkeletonData* data_ = nullptr;
    std::unique_ptr<skel::Skeleton> skeleton_;
    std::unique_ptr<skel::AnimationState> state_;
    std::vector<skel::DrawItem> drawList_;
    bool debugSlots_ = false;
    bool debugBones_ = false;
};

}  // namespace engine
