#include "Engine/ParticleSystem.h"

#include <rapidjson/document.h>

#include "Engine/DrawRecorder.h"
#include "Engine/FileUtils.h"
#include "Engine/Log.h"

namespace engine {

ParticleSystem* ParticleSystem::create(const std::string& file) {
    ParticleSystem* system = new ParticleSystem();
    return finishCreate(system, system->initWithFile(file));
}

ParticleSystem* ParticleSystem::createWithDuration(float duration) {
    ParticleSystem* system = new ParticleSystem();
    return finishCreate(system, system->initWithDuration(duration));
}

bool ParticleSystem::initWithFile(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    if (file.empty() || !files->isFileExist(file)) {
        QEL_LOGE("ParticleSystem: particle file \"%s\" not found", file.c_str());
        return false;
    }
    float duration = kDurationInfinity;
    std::string text;
    if (files->readText(file, text)) {
        rapidjson::Document document;
        document.Parse(text.c_str(), text.size());
        if (!document.HasParseError() && document.IsObject() && document.HasMember("duration") &&
            document["duration"].IsNumber()) {
            duration = document["duration"].GetFloat();
        }
    }
    if (!initWithDuration(duration)) return false;
    file_ = file;
    return true;
}

bool ParticleSystem::initWithDuration(float duration) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setDuration(duration);
    return true;
}

void ParticleSystem::resetSystem() {
    elapsed_ = 0.f;
    active_ = true;
    if (isRunning()) scheduleUpdate();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    unscheduleUpdate();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    if (active_) scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    if (!active_) return;
    elapsed_ += dt;
    if (duration_ < 0.f || elapsed_ < duration_) return;
    stopSystem();
    if (autoRemoveOnFinish_) removeFromParent();  // may release this node: nothing after it
}

void ParticleSystem::draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) {
    if (!active_) return;
    DrawCommand& command = recorder.add(DrawKind::Particles, *this, nodeToWorld);
    command.texture = file_;
    command.value = elapsed_;
}

}  // namespace engine
