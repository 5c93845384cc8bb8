/*
 * Collects shapes in node space and serves two readers from the same list. The draw calls append
 * to shapes_; draw copies the list into a recorder command with the points carried to world space,
 * while drawsAtPoint compares a node-space point with the stored originals. Neither reader changes
 * the list.
 */
#include "Engine/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "Engine/Log.h"

namespace engine {
namespace {

// Projects p onto the line through a and b and clamps the fraction t, so a point past an end is
// measured to that end. With a = (0, 0), b = (10, 0) and p = (13, 4), t is 1.3, clamped to 1, and
// the distance is 5.
float distanceToSegment(const Vec2& p, const Vec2& a, const Vec2& b) {
    const Vec2 ab = b - a;
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    // Equal ends give no direction to project on, and the division below would be by zero.
    if (lengthSquared <= 0.f) return p.distance(a);
    const float t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared, 0.f, 1.f);
    return p.distance(a + ab * t);
}

// Casts a ray from p towards larger x and flips the result at each edge it crosses; an odd count
// means inside. j starts at the last vertex, which closes the outline.
bool insidePolygon(const Vec2& p, const std::vector<Vec2>& vertices) {
    bool inside = false;
    for (std::size_t i = 0, j = vertices.size() - 1; i < vertices.size(); j = i++) {
        const Vec2& a = vertices[i];
        const Vec2& b = vertices[j];
        // The first test holds only for an edge that spans p.y, so horizontal edges are skipped
        // and the divisor is not zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

bool onPolygonBorder(const Vec2& p, const std::vector<Vec2>& vertices, float halfWidth) {
    for (std::size_t i = 0, j = vertices.size() - 1; i < vertices.size(); j = i++) {
        if (distanceToSegment(p, vertices[j], vertices[i]) <= halfWidth) return true;
    }
    return false;
}

bool shapeCovers(const DrawShape& shape, const Vec2& p) {
    switch (shape.type) {
        case DrawShape::Type::Polygon:
            if (shape.filled && insidePolygon(p, shape.points)) return true;
            // The border straddles the outline: a width of 4 covers points up to 2 away on either
            // side.
            return shape.width > 0 && onPolygonBorder(p, shape.points, shape.width / 2);
        case DrawShape::Type::Dot:
            return p.distance(shape.points[0]) <= shape.width;
        case DrawShape::Type::Segment:
            return distanceToSegment(p, shape.points[0], shape.points[1]) <= shape.width;
    }
    return false;
}

}  // namespace

DrawNode* DrawNode::create() {
    DrawNode* node = new DrawNode();
    return finishCreate(node, node->init());
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fill, float borderWidth,
                           const Color4F& borderColor) {
    if (!vertices || count < 3) {
        QEL_LOGE("DrawNode::drawPolygon: %d vertices; a polygon needs 3", count);
        return;
    }
    DrawShape shape;
    shape.type = DrawShape::Type::Polygon;
    shape.points.assign(vertices, vertices + count);
    shape.fill = fill;
    shape.filled = fill.a > 0.f;
    shape.border = borderColor;
    shape.width = borderWidth > 0 ? borderWidth : 0.f;
    shapes_.push_back(std::move(shape));
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawPolygon(corners, 4, color, 0.f, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    // The transparent fill switches `filled` off, so only the outline, 1 unit wide, counts as
    // covered.
    drawPolygon(corners, 4, Color4F(0, 0, 0, 0), 1.f, color);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    DrawShape shape;
    shape.type = DrawShape::Type::Dot;
    shape.points = {position};
    shape.fill = color;
    shape.width = std::fabs(radius);
    shapes_.push_back(std::move(shape));
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    DrawShape shape;
    shape.type = DrawShape::Type::Segment;
    shape.points = {from, to};
    shape.fill = color;
    shape.width = std::fabs(radius);
    shapes_.push_back(std::move(shape));
}

void DrawNode::draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) {
    // A node without shapes adds no command, so the recorder has nothing to find for it.
    if (shapes_.empty()) return;
    DrawCommand& command = recorder.add(DrawKind::Shapes, *this, nodeToWorld);
    command.shapes.resize(shapes_.size());
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        DrawShape& out = command.shapes[i];
        out = shapes_[i];
        // Only the points are transformed; the command of a scaled node still carries the unscaled
        // width.
        for (Vec2& p : out.points) p = nodeToWorld.apply(p);
    }
}

bool DrawNode::drawsAtPoint(const Vec2& nodePoint) const {
    return std::any_of(shapes_.begin(), shapes_.end(), [&](const DrawShape& s) { return shapeCovers(s, nodePoint); });
}

}  // namespace engine
