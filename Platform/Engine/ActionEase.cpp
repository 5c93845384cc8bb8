/*
 * Bends the progress of a wrapped interval action before passing it on. ActionEase::update sends
 * its t through easeValue, which applies the mode around the shape's curve from easeIn, and gives
 * the result to the inner action's update. Start and stop are forwarded as well, so both actions
 * work on the same node. A successful init has to come first, since inner_ is used without a null
 * check.
 */
#include "Engine/ActionEase.h"

#include <cmath>

#include "Engine/Log.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// 7.5625 is 2.75 squared, so the first arc reaches 1 at u = 1/2.75. The later arcs dip to 0.75,
// 0.9375 and 0.984375 and meet at 1 as well, so the joins show no jump.
float bounceFall(float u) {
    constexpr float kBounce = 7.5625f;
    if (u < 1.f / 2.75f) return kBounce * u * u;
    if (u < 2.f / 2.75f) {
        u -= 1.5f / 2.75f;
        return kBounce * u * u + 0.75f;
    }
    if (u < 2.5f / 2.75f) {
        u -= 2.25f / 2.75f;
        return kBounce * u * u + 0.9375f;
    }
    u -= 2.625f / 2.75f;
    return kBounce * u * u + 0.984375f;
}

// The "in" curve of each shape.
float easeIn(EaseShape shape, float parameter, float t) {
    switch (shape) {
        case EaseShape::Rate:
            // Odd-symmetric below 0, so a curve fed an overshooting progress stays defined.
            return std::copysign(std::pow(std::fabs(t), parameter), t);
        case EaseShape::Exponential:
            return t == 0.f ? 0.f : std::exp2(10.f * (t - 1.f));
        case EaseShape::Back:
            // Dips below 0 before rising: with a parameter of 1.70158, t = 0.5 gives about -0.088.
            return t * t * ((parameter + 1.f) * t - parameter);
        case EaseShape::Bounce:
            return 1.f - bounceFall(1.f - t);
        case EaseShape::Elastic: {
            if (t == 0.f) return 0.f;
            const float period = parameter;
            return -std::exp2(10.f * (t - 1.f)) *
                   std::sin((t - 1.f - period / 4.f) * 2.f * kPi / period);
        }
    }
    return t;
}

}  // namespace

float easeValue(EaseShape shape, EaseMode mode, float parameter, float t) {
    if (t == 0.f) return 0.f;
    if (t == 1.f) return 1.f;
    switch (mode) {
        case EaseMode::In:
            return easeIn(shape, parameter, t);
        case EaseMode::Out:
            return 1.f - easeIn(shape, parameter, 1.f - t);
        case EaseMode::InOut:
            // With a rate of 2, t = 0.25 gives 0.5^2 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 =
            // 0.875.
            return t < 0.5f ? easeIn(shape, parameter, 2.f * t) / 2.f
                            : 1.f - easeIn(shape, parameter, 2.f - 2.f * t) / 2.f;
    }
    return t;
}

bool ActionEase::init(ActionInterval* inner, EaseShape shape, EaseMode mode, float parameter) {
    if (!inner) {
        QEL_LOGE("ActionEase: no action given");
        return false;
    }
    // The negated test also refuses NaN. Elastic divides by its period, and a rate of 0 would hold
    // the curve at 1.
    if ((shape == EaseShape::Rate || shape == EaseShape::Elastic) && !(parameter > 0.f)) {
        QEL_LOGE("ActionEase: the rate or period must be above 0 (got %g)",
                 static_cast<double>(parameter));
        return false;
    }
    inner_ = inner;
    shape_ = shape;
    mode_ = mode;
    parameter_ = parameter;
    return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (target_) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (target_) inner_->update(easeValue(shape_, mode_, parameter_, t));
}

}  // namespace engine
