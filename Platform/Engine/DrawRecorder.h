// The record of what one frame would draw. The engine has no screen: visiting the running scene
// fills a DrawRecorder with one command per drawing node, in draw order, carrying what a renderer
// would need (world quad or transform, texture, displayed colour and opacity, label text, the
// primitives of a draw node, the textured triangles of a skeleton, clipping begin and end). Tests
// and the host read it to check what is on screen, and the frame renderer draws it into an image.
// Commands are reused from frame to frame, so filling it costs no allocation once the scene is
// stable.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Engine/Node.h"
#include "Engine/Types.h"

namespace engine {

enum class DrawKind {
    Sprite,
    Label,
    LayerColor,
    Shapes,         // a draw node's primitives
    ProgressBar,
    ProgressRadial,
    Particles,
    Mesh,           // textured triangles (a skeleton's slots)
    ClipBegin,      // what follows up to the matching ClipEnd is clipped by the stencil
    ClipEnd,
};

const char* toString(DrawKind kind);

// One primitive of a draw node, in world space.
struct DrawShape {
    enum class Type { Polygon, Dot, Segment };
    Type type = Type::Polygon;
    std::vector<Vec2> points;  // polygon vertices, the dot's centre, or the segment's two ends
    Color4F fill;              // polygon fill, dot and segment colour
    Color4F border;            // polygon border
    float width = 0.f;         // polygon border width, dot and segment radius (node units)
    bool filled = true;        // false for an outline-only polygon
};

// Textured triangles of one image, in the node's space.
struct DrawMesh {
    enum class Blend { Normal, Additive, Multiply, Screen };
    std::string texture;                  // image path
    std::vector<Vec2> positions;          // node space
    std::vector<Vec2> uvs;                // 0..1 across the image, v down from its top
    std::vector<unsigned short> triangles;  // three indices into positions per triangle
    Color4B color;                        // vertex colour (premultiplied by alpha when the image is)
    bool premultipliedAlpha = false;
    Blend blend = Blend::Normal;
};

struct DrawCommand {
    DrawKind kind = DrawKind::Sprite;
    const Node* node = nullptr;
    std::string name;
    int tag = Node::kInvalidTag;
    AffineTransform transform;   // node to world
    Size size;                   // the node's content size: the rectangle the transform places
    Vec2 quad[4];                // world corners of the drawn rectangle: bl, br, tr, tl
    std::string texture;         // image path (sprites, progress timers), file (particles)
    std::string frame;           // sprite-frame name, when drawn from one
    Rect textureRect;            // sprites: the part of the image shown, in its pixels from the top
                                 // left; empty for the whole image
    Color3B color;               // displayed colour
    uint8_t opacity = 255;       // displayed opacity
    bool flippedX = false;
    bool flippedY = false;
    std::string text;            // labels
    std::string font;            // labels: font file or system font name
    float fontSize = 0.f;
    float wrapWidth = 0.f;       // labels: the width lines wrap to (0: only at line breaks)
    TextHAlignment hAlign = TextHAlignment::Left;  // labels: the lines in the quad
    TextVAlignment vAlign = TextVAlignment::Top;
    Color4B textColor;           // labels: text colour; LayerColor: the fill as drawn (colour and
                                 // opacity), the bottom colour of a gradient
    Color4B outlineColor;        // labels: outline colour; LayerColor: a gradient's top colour
    int outlineWidth = 0;
    bool gradient = false;       // LayerColor: a vertical gradient from textColor to outlineColor
    float value = 0.f;           // progress timers: percentage; particles: elapsed seconds
    Vec2 midpoint{0.5f, 0.5f};   // radial progress: the centre, as fractions of the content
    bool reverse = false;        // radial progress: counter-clockwise
    std::vector<DrawShape> shapes;  // draw nodes
    std::vector<DrawMesh> meshes;   // Mesh: sized and filled by the node; kept between frames, so
                                    // a stable skeleton refills it without allocating
    bool inverted = false;       // ClipBegin
    float alphaThreshold = 1.f;  // ClipBegin
    bool stencil = false;        // drawn into a clipping stencil, not on screen
    int clipDepth = 0;           // number of clipping nodes around this command

    // The axis-aligned world bounds of the quad.
    Rect bounds() const;
};

class DrawRecorder {
public:
    // Forgets the last frame (keeps the storage).
    void clear();

    // A fresh command for `node`, filled with the node's name, tag, transform, displayed colour
    // and opacity, and its content rectangle as the quad. Valid until the next add or clear.
    DrawCommand& add(DrawKind kind, const Node& node, const AffineTransform& nodeToWorld);

    // Clipping: commands added between beginStencil and endStencil are the stencil's; between
    // beginClip and endClip they are clipped.
    void beginClip(const Node& clipper, const AffineTransform& nodeToWorld, bool inverted, float alphaThreshold);
    void endClip(const Node& clipper, const AffineTransform& nodeToWorld);
    void beginStencil() { ++stencilDepth_; }
    void endStencil() { if (stencilDepth_ > 0) --stencilDepth_; }

    // --- Queries ----------------------------------------------------------------------------
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const DrawCommand& at(std::size_t index) const { return commands_[index]; }
    const DrawCommand* begin() const { return commands_.data(); }
    const DrawCommand* end() const { return commands_.data() + count_; }

    // The first command of the node / of a node with that name or tag (stencil commands
    // included), or null.
    const DrawCommand* find(const Node* node) const;
    const DrawCommand* findByName(const std::string& name) const;
    const DrawCommand* findByTag(int tag) const;
    // Position in draw order, or -1.
    int indexOf(const Node* node) const;
    std::size_t count(DrawKind kind) const;
    std::vector<const DrawCommand*> all(DrawKind kind) const;
    // Whether an on-screen label shows exactly this text.
    bool hasText(const std::string& text) const;
    // One line per command, for traces and failing tests.
    std::string describe() const;

private:
    std::vector<DrawCommand> commands_;
    std::size_t count_ = 0;
    int stencilDepth_ = 0;
    int clipDepth_ = 0;
};

}  // namespace engine
