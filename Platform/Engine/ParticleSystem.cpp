/*
 * Acts as a clock for an effect. Creation from a file ends in the same initialization as creation
 * from a duration, entering the scene schedules the update while the system is active, and each
 * update adds its step to the elapsed time until the duration is reached. Drawing hands the file
 * name and elapsed time to the recorder.
 */
#include "Engine/ParticleSystem.h"

#include "Engine/DrawRecorder.h"
#include "Engine/FileUtils.h"
#include "Engine/JsonParse.h"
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
    // This default stands when the text cannot be read or parsed or has no number under
    // "duration"; only a missing file or a failed node init makes this return false.
    float duration = kDurationInfinity;
    std::string text;
    if (files->readText(file, text)) {
        JsonDocument json;
        std::string error;
        if (!json.parse(text, error)) {
            QEL_LOGE("ParticleSystem: particle file \"%s\": %s; plays for ever", file.c_str(), error.c_str());
        } else if (json.root().IsObject() && json.root().HasMember("duration") && json.root()["duration"].IsNumber()) {
            duration = json.root()["duration"].GetFloat();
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
    // Outside a running scene only the active flag is set; onEnter sees it later and schedules the
    // update.
    if (isRunning()) scheduleUpdate();
}

void ParticleSystem::stopSystem() {
    // The elapsed time is kept here and goes back to zero only in resetSystem.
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
    // A negative duration never ends. With a duration of 1 and steps of 0.4 the elapsed time goes
    // 0.4, 0.8, 1.2, so the third update stops the system; a duration of 0 stops it on the first.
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
