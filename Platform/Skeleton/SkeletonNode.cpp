/*
 * Ties skeleton data to the scene graph: each form of init settles who holds the data, then setUp
 * builds the pose and the animation state over one raw pointer to it. A frame runs in two halves
 * that meet in the pose: update advances the state and applies it to the skeleton, and draw turns
 * that pose into draw items in drawList_ and copies them into recorder commands. The playing and
 * pose methods go through skeleton_ or state_, so they need an init that succeeded.
 */
#include "Skeleton/SkeletonNode.h"

#include "Engine/DrawRecorder.h"
#include "Engine/FileUtils.h"
#include "Engine/Log.h"
#include "Skeleton/SkeletonJson.h"

namespace engine {

SkeletonNode* SkeletonNode::createWithData(skel::SkeletonData* data, bool ownsData) {
    return makeAutoreleased<SkeletonNode>(data, ownsData);
}

SkeletonNode* SkeletonNode::createWithSharedData(std::shared_ptr<skel::SkeletonData> data) {
    return makeAutoreleased<SkeletonNode>(std::move(data));
}

SkeletonNode* SkeletonNode::createWithFile(const std::string& jsonPath, const std::string& atlasPath, float scale) {
    return makeAutoreleased<SkeletonNode>(jsonPath, atlasPath, scale);
}

bool SkeletonNode::init(skel::SkeletonData* data, bool ownsData) {
    if (data == nullptr) {
        logLine(LogLevel::Error, "skeleton", "a skeleton node needs skeleton data");
        return false;
    }
    // Ownership is taken before setUp, so data handed over is freed with the node even if setUp
    // fails. Without ownsData the caller must keep the data alive as long as the node.
    if (ownsData) ownData_.reset(data);
    return setUp(data);
}

bool SkeletonNode::init(std::shared_ptr<skel::SkeletonData> data) {
    if (data == nullptr) {
        logLine(LogLevel::Error, "skeleton", "a skeleton node needs skeleton data");
        return false;
    }
    sharedData_ = std::move(data);
    return setUp(sharedData_.get());
}

bool SkeletonNode::init(const std::string& jsonPath, const std::string& atlasPath, float scale) {
    std::string atlasText;
    std::string jsonText;
    if (!FileUtils::getInstance()->readText(atlasPath, atlasText) ||
        !FileUtils::getInstance()->readText(jsonPath, jsonText)) {
        return false;  // the file layer has logged which one
    }
    std::string error;
    ownAtlas_ = skel::Atlas::parse(atlasText, atlasPath, error);
    // The atlas comes first because the reader resolves regions in it. If it fails, ownData_ stays
    // null and error still holds the atlas message, so the one check below covers both failures.
    if (ownAtlas_ != nullptr) ownData_ = skel::readSkeletonJson(jsonText, *ownAtlas_, scale, error);
    if (ownData_ == nullptr) {
        logLine(LogLevel::Error, "skeleton", "%s: %s", jsonPath.c_str(), error.c_str());
        return false;
    }
    return setUp(ownData_.get());
}

// data_ is a borrowed pointer, so whatever holds the data, a member or the caller, must already do
// so when this runs.
bool SkeletonNode::setUp(skel::SkeletonData* data) {
    if (!Node::init()) return false;
    data_ = data;
    skeleton_ = std::make_unique<skel::Skeleton>(*data);
    state_ = std::make_unique<skel::AnimationState>(*data);
    scheduleUpdate();
    return true;
}

// state_ is still null when init failed before setUp created it.
SkeletonNode::~SkeletonNode() {
    // The state reports to listeners that may point at this node: silence them first.
    if (state_ != nullptr) {
        state_->setStartListener(nullptr);
        state_->setEndListener(nullptr);
        state_->setCompleteListener(nullptr);
        state_->setEventListener(nullptr);
    }
}

const skel::TrackEntry* SkeletonNode::setAnimation(int trackIndex, const std::string& name, bool loop) {
    return state_->setAnimation(trackIndex, name, loop);
}

const skel::TrackEntry* SkeletonNode::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    return state_->addAnimation(trackIndex, name, loop, delay);
}

void SkeletonNode::setBonesToSetupPose() {
    skeleton_->setBonesToSetupPose();
    // Recomputes the world values from the restored bones; the debug dots, for one, read worldX
    // and worldY.
    skeleton_->updateWorldTransform();
}

void SkeletonNode::setSlotsToSetupPose() { skeleton_->setSlotsToSetupPose(); }

bool SkeletonNode::setSkin(const std::string& skinName) {
    if (skeleton_->setSkin(skinName)) return true;
    logLine(LogLevel::Error, "skeleton", "%s: no skin \"%s\"", data_->name.c_str(), skinName.c_str());
    return false;
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    scheduleUpdate();  // again, in case a cleanup stopped it before the node came back
}

void SkeletonNode::update(float dt) {
    retain();  // a listener may remove the node from its parent
    state_->update(dt);
    // Applying after the update makes the pose show the time just reached; the other way round it
    // would lag one step.
    state_->apply(*skeleton_);
    // Nothing may touch a member after this: if a listener dropped the last other reference, the
    // node goes away here.
    release();
}

Color4F SkeletonNode::skeletonColor() const {
    const Color3B color = getDisplayedColor();
    return Color4F(color.r / 255.f, color.g / 255.f, color.b / 255.f, getDisplayedOpacity() / 255.f);
}

std::vector<skel::DrawItem>& SkeletonNode::buildDrawList() {
    skel::collectDrawItems(*skeleton_, skeletonColor(), drawList_);
    return drawList_;
}

void SkeletonNode::draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) {
    buildDrawList();
    record(recorder, nodeToWorld);
}

namespace {

// The first match wins. The destination is tested for One before the source is looked at, so
// DestinationColor with One comes out as additive. A pair that matches none of the three is drawn
// as Normal.
DrawMesh::Blend meshBlend(const skel::BlendFunc& blend) {
    if (blend.destination == skel::BlendFactor::One) return DrawMesh::Blend::Additive;
    if (blend.source == skel::BlendFactor::DestinationColor) return DrawMesh::Blend::Multiply;
    if (blend.destination == skel::BlendFactor::OneMinusSourceColor) return DrawMesh::Blend::Screen;
    return DrawMesh::Blend::Normal;
}

}  // namespace

void SkeletonNode::record(DrawRecorder& recorder, const AffineTransform& nodeToWorld) const {
    // An empty list adds no mesh command, but the debug drawing below still runs, so bones can
    // show on a skeleton with nothing to draw.
    if (!drawList_.empty()) {
        DrawCommand& command = recorder.add(DrawKind::Mesh, *this, nodeToWorld);
        command.meshes.resize(drawList_.size());
        for (std::size_t i = 0; i < drawList_.size(); ++i) {
            const skel::DrawItem& item = drawList_[i];
            DrawMesh& mesh = command.meshes[i];
            mesh.texture = item.texture;
            mesh.positions = item.positions;
            mesh.uvs = item.uvs;
            mesh.triangles = item.triangles;
            mesh.color = item.color;
            mesh.premultipliedAlpha = item.premultipliedAlpha;
            mesh.blend = meshBlend(item.blend);
        }
    }
    recordDebug(recorder, nodeToWorld);
}

void SkeletonNode::recordDebug(DrawRecorder& recorder, const AffineTransform& nodeToWorld) const {
    if (!debugSlots_ && !debugBones_) return;
    DrawCommand& command = recorder.add(DrawKind::Shapes, *this, nodeToWorld);
    command.shapes.clear();
    if (debugSlots_) {
        for (const skel::DrawItem& item : drawList_) {
            DrawShape outline;
            outline.type = DrawShape::Type::Polygon;
            // Shape points are stored already in world space, while record copies mesh positions
            // in node space.
            for (const Vec2& p : item.positions) outline.points.push_back(nodeToWorld.apply(p));
            outline.filled = false;
            outline.border = Color4F(0, 0, 1, 1);
            outline.width = 1.f;
            command.shapes.push_back(std::move(outline));
        }
    }
    if (debugBones_) {
        for (const skel::Bone& bone : skeleton_->getBones()) {
            DrawShape dot;
            dot.type = DrawShape::Type::Dot;
            dot.points.push_back(nodeToWorld.apply(Vec2(bone.worldX, bone.worldY)));
            dot.fill = Color4F(1, 0, 0, 1);
            dot.width = 2.f;
            command.shapes.push_back(std::move(dot));
        }
    }
}

}  // namespace engine
