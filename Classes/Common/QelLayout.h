// Placement in the game's design space. The game is drawn for a portrait screen of 640 x 1136;
// on a screen of another shape the design space is widened or lengthened to the screen's aspect
// (so nothing is cropped), and positions given for 640 x 1136 are stretched by the scale factors
// QEL_SCALE_X and QEL_SCALE_Y (design size over 640 x 1136). A 3 x 3 grid of anchors lets a
// position be given relative to a corner, an edge centre or the centre of the screen.
//
// `QelLayoutInit` computes the design size and the scales from the window's frame size; the
// application runs it at launch. The scale getters compute it on first use if nobody has.
#pragma once

#include "Engine/Types.h"

namespace engine {
class Node;
}

// Anchor of a grid position: column = value % 3 (left, centre, right), row = value / 3 (bottom,
// middle, top).
enum QelAlignment : int {
    QEL_ALIGN_LEFT_BOTTOM = 0,
    QEL_ALIGN_CENTER_BOTTOM = 1,
    QEL_ALIGN_RIGHT_BOTTOM = 2,
    QEL_ALIGN_LEFT_MIDDLE = 3,
    QEL_ALIGN_CENTER = 4,
    QEL_ALIGN_RIGHT_MIDDLE = 5,
    QEL_ALIGN_LEFT_TOP = 6,
    QEL_ALIGN_CENTER_TOP = 7,
    QEL_ALIGN_RIGHT_TOP = 8,
};

// Which of a node's scales `setRelativePos` sets to the design scale.
enum EQelScale : int {
    QEL_SCALE_NONE = 0,
    QEL_SCALE_ONLY_X = 1,
    QEL_SCALE_ONLY_Y = 2,
    QEL_SCALE_BOTH = 3,
};

class QelLayout {
public:
    static constexpr float kBaseWidth = 640.f;
    static constexpr float kBaseHeight = 1136.f;

    // From the frame size: a width/height ratio above 640/1136 gives a design size of
    // (ratio x 1136) x 1136, otherwise 640 x (640 x height/width). An empty frame is logged and
    // gives the base size.
    static void QelLayoutInit();
    // Back to the values before any computation (a 500 x 1000 desktop window, scales 0); tests.
    static void QelLayoutReset();

    static float QelGetDesignWidth() { return designWidth_; }
    static float QelGetDesignHeight() { return designHeight_; }
    // The scales, computed first if they have not been yet.
    static float QelGetScaleX();
    static float QelGetScaleY();
    // The smaller and the larger of the two scales.
    static float QelGegMinScale();
    static float QelGegMaxScale();
    // Half the window width, half its height, or both.
    static float QelGetCenterX();
    static float QelGetCenterY();
    static engine::Vec2 QelGetCenterXY();

    // (x * scale X, y * scale Y) offset by the grid anchor: 0, half or all of the window width
    // for the columns, of the window height for the rows. An alignment outside 0..8 is logged
    // and read as left-bottom.
    static engine::Vec2 QelGetScreenPoint(float x, float y, int alignment);
    static engine::Vec2 QelGetScreenPoint(const engine::Vec2& point, int alignment);

    // Places the node at `QelGetScreenPoint` and sets the scales `scale` names (EQelScale) to
    // the design scales. A null node does nothing.
    static void setRelativePos(engine::Node* node, float x, float y, int alignment, int scale);
    static void setRelativePos(engine::Node* node, const engine::Vec2& point, int alignment, int scale);

private:
    static float designWidth_;
    static float designHeight_;
    static float scaleX_;
    static float scaleY_;
};

// The design size and scales, read where positions and sizes are written.
#define QEL_DEFAULT_W (::QelLayout::QelGetDesignWidth())
#define QEL_DEFAULT_H (::QelLayout::QelGetDesignHeight())
#define QEL_SCALE_X (::QelLayout::QelGetScaleX())
#define QEL_SCALE_Y (::QelLayout::QelGetScaleY())
