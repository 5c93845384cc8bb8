// Eases: an interval action run through a curve that reshapes its progress, so that it starts
// slowly, ends slowly, overshoots or bounces. An ease has the duration of the action it wraps.
//
// Every curve is one of five shapes in one of three modes. A shape is defined by its "in" curve
// f(t) on [0, 1] with f(0) = 0 and f(1) = 1:
//   Rate         f(t) = t^r                              (r: the rate, 2 by default)
//   Exponential  f(t) = 2^(10 (t - 1)), and f(0) = 0
//   Back         f(t) = t^2 ((s + 1) t - s)              (s: the overshoot, 1.70158 by default)
//   Bounce       f(t) = 1 - b(1 - t), b the bouncing fall below
//   Elastic      f(t) = -2^(10 (t - 1)) sin((t - 1 - p/4) 2 pi / p)   (p: the period, 0.3)
// where b(u) = 7.5625 u^2 for u < 1/2.75, else 7.5625 (u - c)^2 + k with (c, k) = (1.5/2.75,
// 0.75) below 2/2.75, (2.25/2.75, 0.9375) below 2.5/2.75 and (2.625/2.75, 0.984375) above.
// The modes: In is f itself; Out is the mirror 1 - f(1 - t); InOut is f(2t)/2 on the first half
// and 1 - f(2 - 2t)/2 on the second. Every curve gives exactly 0 at t = 0 and 1 at t = 1.
// The reverse of an eased action is the mirrored curve (In <-> Out) around the reversed action.
#pragma once

#include "Engine/Action.h"
#include "Engine/Ref.h"

namespace engine {

enum class EaseShape { Rate, Exponential, Back, Bounce, Elastic };
enum class EaseMode { In, Out, InOut };

// The curve's value at progress t; `parameter` is the rate, overshoot or period of the shape.
float easeValue(EaseShape shape, EaseMode mode, float parameter, float t);
constexpr float defaultEaseParameter(EaseShape shape) {
    return shape == EaseShape::Rate      ? 2.f
           : shape == EaseShape::Back    ? 1.70158f
           : shape == EaseShape::Elastic ? 0.3f
                                         : 0.f;
}
constexpr EaseMode mirrored(EaseMode mode) {
    return mode == EaseMode::In ? EaseMode::Out : mode == EaseMode::Out ? EaseMode::In : mode;
}

class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* inner, EaseShape shape, EaseMode mode, float parameter);

    ActionInterval* getInnerAction() const { return inner_.get(); }
    EaseShape getShape() const { return shape_; }
    EaseMode getMode() const { return mode_; }
    float getParameter() const { return parameter_; }

    ActionEase* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    RefPtr<ActionInterval> inner_;
    EaseShape shape_ = EaseShape::Rate;
    EaseMode mode_ = EaseMode::In;
    float parameter_ = 0.f;
};

// One ease class per shape and mode; `create` wraps an action (null when the action is null).
template <EaseShape Shape, EaseMode Mode>
class Ease : public ActionEase {
public:
    static Ease* create(ActionInterval* inner, float parameter = defaultEaseParameter(Shape)) {
        return makeAutoreleased<Ease>(inner, parameter);
    }
    bool init(ActionInterval* inner, float parameter) {
        return ActionEase::init(inner, Shape, Mode, parameter);
    }
    Ease* clone() const override { return create(inner_->clone(), parameter_); }
    ActionEase* reverse() const override {
        ActionInterval* const reversed = inner_->reverse();
        return reversed ? Ease<Shape, mirrored(Mode)>::create(reversed, parameter_) : nullptr;
    }
};

using EaseIn = Ease<EaseShape::Rate, EaseMode::In>;  // create(action, rate)
using EaseOut = Ease<EaseShape::Rate, EaseMode::Out>;
using EaseInOut = Ease<EaseShape::Rate, EaseMode::InOut>;
using EaseExponentialIn = Ease<EaseShape::Exponential, EaseMode::In>;
using EaseExponentialOut = Ease<EaseShape::Exponential, EaseMode::Out>;
using EaseExponentialInOut = Ease<EaseShape::Exponential, EaseMode::InOut>;
using EaseBackIn = Ease<EaseShape::Back, EaseMode::In>;
using EaseBackOut = Ease<EaseShape::Back, EaseMode::Out>;
using EaseBackInOut = Ease<EaseShape::Back, EaseMode::InOut>;
using EaseBounceIn = Ease<EaseShape::Bounce, EaseMode::In>;
using EaseBounceOut = Ease<EaseShape::Bounce, EaseMode::Out>;
using EaseBounceInOut = Ease<EaseShape::Bounce, EaseMode::InOut>;
using EaseElasticIn = Ease<EaseShape::Elastic, EaseMode::In>;  // create(action, period)
using EaseElasticOut = Ease<EaseShape::Elastic, EaseMode::Out>;
using EaseElasticInOut = Ease<EaseShape::Elastic, EaseMode::InOut>;

}  // namespace engine
