// A particle effect, headless: it knows its file and plays for its duration, then stops (and,
// when asked, removes itself from its parent). Particles themselves are not simulated; the frame
// record shows the effect while it is active.
//
// Files: the file must exist (through the file layer; a missing file is logged and `create`
// returns null). When its text is a JSON object with a number "duration" (seconds; -1 for
// ever) that is the duration; any other content plays for ever (ambient effects).
#pragma once

#include <string>

#include "Engine/Node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    static constexpr float kDurationInfinity = -1.f;

    static ParticleSystem* create(const std::string& file);
    static ParticleSystem* createWithDuration(float duration);
    bool initWithFile(const std::string& file);
    bool initWithDuration(float duration);

    const std::string& getFile() const { return file_; }
    void setDuration(float duration) { duration_ = duration < 0 ? kDurationInfinity : duration; }
    float getDuration() const { return duration_; }
    float getElapsed() const { return elapsed_; }
    bool isActive() const { return active_; }
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    // Plays again from the start.
    void resetSystem();
    // Stops at once; the node stays where it is.
    void stopSystem();

    void onEnter() override;
    void update(float dt) override;
    void draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) override;

protected:
    ParticleSystem() = default;

private:
    std::string file_;
    float duration_ = kDurationInfinity;
    float elapsed_ = 0.f;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
};

}  // namespace engine
