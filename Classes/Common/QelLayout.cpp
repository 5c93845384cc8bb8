/*
 * Derives a design size and two stretch factors from the frame size, keeps them in static members
 * and uses them to turn base positions into window positions. The scale getters fill these values
 * on first use, but a later change of frame size needs another `QelLayoutInit`. Anchors come from
 * the director's window size, so the director must have been given the design size for both to
 * agree.
 */
#include "Common/QelLayout.h"

#include <algorithm>
#include <cmath>

#include "Engine/Director.h"
#include "Engine/Log.h"
#include "Engine/Node.h"

namespace {

constexpr float kInitialWidth = 500.f;   // the desktop window before the first computation
constexpr float kInitialHeight = 1000.f;
constexpr float kUncomputed = 0.01f;     // a scale this close to 0 has not been computed

}  // namespace

// The design size getters return these as they are; unlike the scale getters, they do not trigger
// the computation.
float QelLayout::designWidth_ = kInitialWidth;
float QelLayout::designHeight_ = kInitialHeight;
float QelLayout::scaleX_ = 0.f;
float QelLayout::scaleY_ = 0.f;

void QelLayout::QelLayoutInit() {
    const engine::Size frame = engine::Director::getInstance()->getFrameSize();
    // Written as a negated test so that a NaN size lands here too, before any division.
    if (!(frame.width > 0.f && frame.height > 0.f)) {
        QEL_LOGE("QelLayoutInit: frame size %g x %g is empty, using the base design size",
                 frame.width, frame.height);
        designWidth_ = kBaseWidth;
        designHeight_ = kBaseHeight;
    } else if (frame.width / frame.height > kBaseWidth / kBaseHeight) {
        // A 1536 x 2048 frame has ratio 0.75, giving 852 x 1136 and scales 1.33125 and 1.
        designWidth_ = kBaseHeight * frame.width / frame.height;
        designHeight_ = kBaseHeight;
    } else {
        designWidth_ = kBaseWidth;
        // A 1080 x 2160 frame gives 640 x 1280 and scales 1 and about 1.127.
        designHeight_ = kBaseWidth * frame.height / frame.width;
    }
    scaleX_ = designWidth_ / kBaseWidth;
    scaleY_ = designHeight_ / kBaseHeight;
}

void QelLayout::QelLayoutReset() {
    designWidth_ = kInitialWidth;
    designHeight_ = kInitialHeight;
    scaleX_ = 0.f;
    scaleY_ = 0.f;
}

float QelLayout::QelGetScaleX() {
    if (std::fabs(scaleX_) <= kUncomputed) {
        // Sets both scales, so the other getter then has nothing to compute.
        QelLayoutInit();
    }
    return scaleX_;
}

float QelLayout::QelGetScaleY() {
    if (std::fabs(scaleY_) <= kUncomputed) {
        QelLayoutInit();
    }
    return scaleY_;
}

float QelLayout::QelGegMinScale() { return std::min(QelGetScaleX(), QelGetScaleY()); }

float QelLayout::QelGegMaxScale() { return std::max(QelGetScaleX(), QelGetScaleY()); }

float QelLayout::QelGetCenterX() { return engine::Director::getInstance()->getWinSize().width / 2; }

float QelLayout::QelGetCenterY() { return engine::Director::getInstance()->getWinSize().height / 2; }

engine::Vec2 QelLayout::QelGetCenterXY() { return {QelGetCenterX(), QelGetCenterY()}; }

engine::Vec2 QelLayout::QelGetScreenPoint(float x, float y, int alignment) {
    if (alignment < QEL_ALIGN_LEFT_BOTTOM || alignment > QEL_ALIGN_RIGHT_TOP) {
        QEL_LOGE("QelGetScreenPoint: alignment %d is not 0..8, using left-bottom", alignment);
        // Replaced before the grid arithmetic: 9 would give row 3, an anchor at 1.5 window
        // heights.
        alignment = QEL_ALIGN_LEFT_BOTTOM;
    }
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // Alignment 5 has column 2 and row 1, so its factors are 1 and 0.5: the middle of the right
    // edge.
    const float column = static_cast<float>(alignment % 3) * 0.5f;
    const float row = static_cast<float>(alignment / 3) * 0.5f;
    // Only the offset is stretched, not the anchor. On an 852 x 1136 design, (-20, 30) from
    // right-bottom is (-26.625 + 852, 30) = (825.375, 30).
    return {x * QelGetScaleX() + column * window.width, y * QelGetScaleY() + row * window.height};
}

engine::Vec2 QelLayout::QelGetScreenPoint(const engine::Vec2& point, int alignment) {
    return QelGetScreenPoint(point.x, point.y, alignment);
}

void QelLayout::setRelativePos(engine::Node* node, float x, float y, int alignment, int scale) {
    if (node == nullptr) {
        return;
    }
    node->setPosition(QelGetScreenPoint(x, y, alignment));
    // Replaces the node's own scale rather than multiplying it. With `QEL_SCALE_NONE` only the
    // position changes.
    if (scale == QEL_SCALE_ONLY_X || scale == QEL_SCALE_BOTH) {
        node->setScaleX(QelGetScaleX());
    }
    if (scale == QEL_SCALE_ONLY_Y || scale == QEL_SCALE_BOTH) {
        node->setScaleY(QelGetScaleY());
    }
}

void QelLayout::setRelativePos(engine::Node* node, const engine::Vec2& point, int alignment,
                               int scale) {
    setRelativePos(node, point.x, point.y, alignment, scale);
}
