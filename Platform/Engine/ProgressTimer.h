// A sprite shown in part, by a percentage: a bar (the cooldown and patience bars) or a radial
// sweep (the skill cards' cooldown masks). The percentage is kept within 0-100.
//
// Bar: along each axis the shown fraction is (1 - rate) + rate x percentage / 100 (rate from the
// bar change rate, each within [0, 1]); the shown part grows from the midpoint: it spans
// [m x (1 - f), m x (1 - f) + f] of the content, so midpoint 0 grows from the left or bottom,
// 1 from the right or top, 0.5 from the centre both ways.
// Radial: the shown sector starts at 12 o'clock around the midpoint and sweeps percentage x 3.6
// degrees clockwise, counter-clockwise when the direction is reversed.
#pragma once

#include "Engine/Node.h"
#include "Engine/Ref.h"

namespace engine {

class Sprite;

enum class ProgressType { Radial, Bar };

class ProgressTimer : public Node {
public:
    // Null (logged) without a sprite.
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(ProgressType type) { type_ = type; }
    ProgressType getType() const { return type_; }
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    // Bar: the shown part of the content, in node space.
    Rect getShownRect() const;
    // Radial: the swept angle in degrees (negative: counter-clockwise).
    float getSweepDegrees() const;

    void draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) override;
    bool drawsAtPoint(const Vec2& nodePoint) const override;

protected:
    ProgressTimer() = default;

private:
    RefPtr<Sprite> sprite_;
    ProgressType type_ = ProgressType::Radial;
    float percentage_ = 0.f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.f, 1.f};
    bool reverse_ = false;
};

}  // namespace engine
