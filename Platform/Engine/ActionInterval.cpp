/*
 * Moves node properties from a start value to an end value as progress goes from 0 to 1. Settings
 * are stored by init, startWithTarget reads the node's current value, and update computes the new
 * value from the two and sets it on the node. The start must therefore come before the first
 * update, and starting again takes a fresh start value, which is how a repeated "By" action adds
 * up. Apart from MoveBy, the actions compute from that fixed start value, so changes others make
 * to the same property are overwritten at the next update.
 */
#include "Engine/ActionInterval.h"

#include <cmath>

#include "Engine/Log.h"
#include "Engine/Node.h"

namespace engine {

namespace {

// Straight-line value between two ends; t = 1 gives the end itself, with no rounding left over.
float lerp(float from, float to, float t) { return t == 1.f ? to : from + (to - from) * t; }

// Both axes share the same t, so the path is a straight line.
Vec2 lerp(const Vec2& from, const Vec2& to, float t) {
    return {lerp(from.x, to.x, t), lerp(from.y, to.y, t)};
}

// A colour channel or opacity, rounded and held within 0..255.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    // Rounds to the nearest step instead of cutting off: 255 to 0 at t = 0.5 is 127.5 and gives
    // 128.
    const float value = std::round(lerp(from, to, t));
    // Held in range before the cast, since converting an out-of-range float to uint8_t is
    // undefined. From 200 to 255 at t = 1.1 the value is 260.5, rounded to 261 and held at 255.
    return static_cast<uint8_t>(value < 0.f ? 0.f : (value > 255.f ? 255.f : value));
}

}  // namespace

// --- MoveBy -------------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return makeAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    // Equal to start_, so the first update sees no outside move unless the node is moved in
    // between.
    previous_ = start_;
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever moved the node since the last update moves the path along with it.
    start_ += target_->getPosition() - previous_;
    // With a start of 0 and a delta of 100, t = 0.5 sets 50. If something then moves the node to
    // 70, start_ becomes 20, so t = 0.6 sets 80 and the move ends on 120.
    const Vec2 next = t == 1.f ? start_ + delta_ : start_ + delta_ * t;
    target_->setPosition(next);
    // Remembers what this action set, so that the next update counts only the moves made by
    // others.
    previous_ = next;
}

// --- MoveTo -------------------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return makeAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not in init, so a MoveTo late in a sequence sets off from where the
    // earlier parts left the node.
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(lerp(start_, end_, t));
}

// --- ScaleTo / ScaleBy --------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // The axes are set one by one because they may start and end on different scales.
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return makeAutoreleased<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    // One zero factor is enough to refuse the action, and nothing is stored in that case.
    if (factorX == 0.f || factorY == 0.f) {
        QEL_LOGE("ScaleBy: a factor of 0 has no reverse; use ScaleTo");
        return false;
    }
    factorX_ = factorX;
    factorY_ = factorY;
    return initWithDuration(duration);
}

ScaleBy* ScaleBy::clone() const { return create(duration_, factorX_, factorY_); }
// The inverse factors undo the scaling: 3 scaled by 4 ends on 12, and 12 scaled by 0.25 is back at
// 3.
ScaleBy* ScaleBy::reverse() const { return create(duration_, 1.f / factorX_, 1.f / factorY_); }

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleBy::update(float t) {
    if (!target_) return;
    // The factor applies to the scale read at the start, not to the current one, so updates don't
    // compound: from 3 with a factor of 2, t = 0.5 gives 4.5 and t = 1 gives 6.
    target_->setScaleX(lerp(startX_, startX_ * factorX_, t));
    target_->setScaleY(lerp(startY_, startY_ * factorY_, t));
}

// --- RotateTo / RotateBy ------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    return makeAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const { return create(duration_, end_); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The shorter way round: the end minus the start, brought into [-180, 180].
    start_ = target->getRotation();
    // From 350 to 20 the difference is -330, which becomes a turn of +30. An exact half turn keeps
    // its sign here: 0 to 180 turns +180 and 180 to 0 turns -180.
    turn_ = std::remainder(end_ - start_, 360.f);
}

void RotateTo::update(float t) {
    // start_ + turn_ can differ from end_ by whole turns: 350 + 30 is 380, while the angle asked
    // for is 20. Setting end_ at t = 1 changes the number but not the direction the node faces.
    if (target_) target_->setRotation(t == 1.f ? end_ : start_ + turn_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return makeAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    delta_ = degrees;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // The delta is not shortened as in RotateTo, so 720 degrees makes two full turns.
    if (target_) target_->setRotation(lerp(start_, start_ + delta_, t));
}

// --- FadeTo / FadeIn / FadeOut ------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return makeAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const { return create(duration_, end_); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A fade that starts midway runs from the opacity found here, over the full duration.
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(start_, end_, t));
}

FadeIn* FadeIn::create(float duration) { return makeAutoreleased<FadeIn>(duration, uint8_t{255}); }
FadeIn* FadeIn::clone() const { return create(duration_); }
// The reverse goes down to 0, not back to the opacity this fade started from: after a fade from
// 100 to 255 it ends on 0.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) { return makeAutoreleased<FadeOut>(duration, uint8_t{0}); }
FadeOut* FadeOut::clone() const { return create(duration_); }
// Likewise ends on 255, whatever the opacity was before the fade out.
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// --- TintTo -------------------------------------------------------------------------------------

TintTo* TintTo::create(float duration, const Color3B& color) {
    return makeAutoreleased<TintTo>(duration, color);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

bool TintTo::init(float duration, const Color3B& color) {
    end_ = color;
    return initWithDuration(duration);
}

TintTo* TintTo::clone() const { return create(duration_, end_); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    // Each channel is rounded and held in range on its own, so an overshooting ease may stop one
    // channel at 255 while the others go on.
    target_->setColor(Color3B(lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t),
                              lerpByte(start_.b, end_.b, t)));
}

// --- DelayTime ----------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) { return makeAutoreleased<DelayTime>(duration); }
DelayTime* DelayTime::clone() const { return create(duration_); }
// A wait reads the same in both directions. Having a reverse matters, because a Sequence holding a
// part without one can't be reversed.
DelayTime* DelayTime::reverse() const { return create(duration_); }

}  // namespace engine
