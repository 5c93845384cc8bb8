// Drawing primitives kept by a node: polygons (filled and/or outlined), rectangles, dots and
// segments, in node space, drawn every frame until cleared. The tutorial uses one as the stencil
// of its highlight hole, so the shapes also answer whether they cover a point.
#pragma once

#include <vector>

#include "Engine/DrawRecorder.h"
#include "Engine/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    static DrawNode* create();

    // A polygon of `count` >= 3 vertices, filled with `fill` (alpha 0: not filled) and outlined
    // with `borderWidth` > 0 in `borderColor`. Fewer vertices are refused (logged).
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fill, float borderWidth,
                     const Color4F& borderColor);
    void drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fill, float borderWidth,
                     const Color4F& borderColor) {
        drawPolygon(vertices.data(), static_cast<int>(vertices.size()), fill, borderWidth, borderColor);
    }
    void drawSolidPoly(const Vec2* vertices, int count, const Color4F& color) {
        drawPolygon(vertices, count, color, 0.f, color);
    }
    // Axis-aligned rectangles between two opposite corners.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color) { drawSegment(from, to, 0.5f, color); }
    void clear() { shapes_.clear(); }

    const std::vector<DrawShape>& getShapes() const { return shapes_; }

    void draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) override;
    // Inside a filled polygon (even-odd rule), within the border of an outlined one, inside a dot,
    // or within a segment's radius.
    bool drawsAtPoint(const Vec2& nodePoint) const override;

protected:
    DrawNode() = default;

private:
    std::vector<DrawShape> shapes_;
};

}  // namespace engine
