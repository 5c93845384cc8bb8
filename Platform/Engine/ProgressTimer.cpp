/*
 * Shows part of a sprite without adding it as a child: the timer keeps a counted reference, takes
 * over its content size and records its texture path when drawn. The setters bring percentage,
 * midpoint and rate into range, so the geometry needs no checks of its own. Drawing and hit
 * testing of a bar share getShownRect, which keeps what is touched equal to what is seen.
 */
#include "Engine/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "Engine/DrawRecorder.h"
#include "Engine/Log.h"
#include "Engine/Sprite.h"

namespace engine {
namespace {

Vec2 clampUnit(const Vec2& v) { return Vec2(std::clamp(v.x, 0.f, 1.f), std::clamp(v.y, 0.f, 1.f)); }

constexpr float kRadiansToDegrees = 180.f / 3.14159265358979f;

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    ProgressTimer* timer = new ProgressTimer();
    return finishCreate(timer, timer->initWithSprite(sprite));
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite) {
        QEL_LOGE("ProgressTimer: null sprite");
        return false;
    }
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // The new sprite is retained before the old one is released, so setting the same sprite again
    // cannot destroy it.
    sprite_ = RefPtr<Sprite>(sprite);
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
    // NaN is tested first because std::clamp would hand it back, every ordering comparison with
    // NaN being false.
    percentage_ = std::isnan(percentage) ? 0.f : std::clamp(percentage, 0.f, 100.f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) { midpoint_ = clampUnit(midpoint); }
void ProgressTimer::setBarChangeRate(const Vec2& rate) { barChangeRate_ = clampUnit(rate); }

Rect ProgressTimer::getShownRect() const {
    const float alpha = percentage_ / 100.f;
    // For a 200 x 20 content, rate (1, 0), midpoint x 0.5 and 40 percent, fx is 0.4 and fy is 1:
    // the part starts at x = 0.5 x 0.6 x 200 = 60, is 80 wide and keeps the full height.
    const float fx = (1.f - barChangeRate_.x) + barChangeRate_.x * alpha;
    const float fy = (1.f - barChangeRate_.y) + barChangeRate_.y * alpha;
    const Size& size = getContentSize();
    return Rect(midpoint_.x * (1.f - fx) * size.width, midpoint_.y * (1.f - fy) * size.height, fx * size.width,
                fy * size.height);
}

float ProgressTimer::getSweepDegrees() const {
    const float sweep = percentage_ * 3.6f;
    return reverse_ ? -sweep : sweep;
}

void ProgressTimer::draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) {
    if (!sprite_ || percentage_ <= 0.f) return;
    const bool bar = type_ == ProgressType::Bar;
    DrawCommand& command = recorder.add(bar ? DrawKind::ProgressBar : DrawKind::ProgressRadial, *this, nodeToWorld);
    command.texture = sprite_->getTexturePath();
    command.value = percentage_;
    command.midpoint = midpoint_;
    command.reverse = reverse_;
    if (bar) {
        const Rect shown = getShownRect();
        // Each corner is transformed on its own, so the quad stays right under rotation or skew.
        command.quad[0] = nodeToWorld.apply(Vec2(shown.getMinX(), shown.getMinY()));
        command.quad[1] = nodeToWorld.apply(Vec2(shown.getMaxX(), shown.getMinY()));
        command.quad[2] = nodeToWorld.apply(Vec2(shown.getMaxX(), shown.getMaxY()));
        command.quad[3] = nodeToWorld.apply(Vec2(shown.getMinX(), shown.getMaxY()));
    }
}

bool ProgressTimer::drawsAtPoint(const Vec2& nodePoint) const {
    const Size& size = getContentSize();
    if (!sprite_ || percentage_ <= 0.f || !Rect(0, 0, size.width, size.height).containsPoint(nodePoint)) return false;
    if (type_ == ProgressType::Bar) return getShownRect().containsPoint(nodePoint);
    if (percentage_ >= 100.f) return true;
    // Angle of the point from 12 o'clock around the midpoint, clockwise (or counter-clockwise).
    const Vec2 centre(midpoint_.x * size.width, midpoint_.y * size.height);
    const Vec2 d = nodePoint - centre;
    // The midpoint has no angle of its own and counts as shown at any percentage above zero.
    if (d.x == 0.f && d.y == 0.f) return true;
    // Passing x before y puts zero at the top and makes angles grow clockwise. A point straight
    // right of the midpoint gives 90 and is inside a 30 percent sweep of 108; reversed it gives
    // -90, wrapped to 270, and is outside.
    float angle = std::atan2(reverse_ ? -d.x : d.x, d.y) * kRadiansToDegrees;
    if (angle < 0.f) angle += 360.f;
    return angle <= percentage_ * 3.6f;
}

}  // namespace engine
