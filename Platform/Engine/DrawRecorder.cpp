/*
 * Keeps one frame's commands in a vector whose used part is the first count_ entries; clear resets
 * the counters, and add hands out the next slot after resetting what its last use left there. The
 * stencil and clip depths are running state stamped on each command as it is added, so begin and
 * end calls have to be paired and made in draw order. The queries walk the used part, and the
 * pointers they return hold only until the vector is filled again.
 */
#include "Engine/DrawRecorder.h"

#include <cstdio>

namespace engine {

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new kind without a name.
const char* toString(DrawKind kind) {
    switch (kind) {
        case DrawKind::Sprite: return "sprite";
        case DrawKind::Label: return "label";
        case DrawKind::LayerColor: return "layer-color";
        case DrawKind::Shapes: return "shapes";
        case DrawKind::ProgressBar: return "progress-bar";
        case DrawKind::ProgressRadial: return "progress-radial";
        case DrawKind::Particles: return "particles";
        case DrawKind::Mesh: return "mesh";
        case DrawKind::ClipBegin: return "clip-begin";
        case DrawKind::ClipEnd: return "clip-end";
    }
    return "?";
}

Rect DrawCommand::bounds() const { return Rect::enclosing(quad); }

void DrawRecorder::clear() {
    // Slots past count_ keep their old contents, node pointers included, so nothing may read
    // beyond end().
    count_ = 0;
    stencilDepth_ = 0;
    clipDepth_ = 0;
}

DrawCommand& DrawRecorder::add(DrawKind kind, const Node& node, const AffineTransform& nodeToWorld) {
    // Growing may move the commands, which leaves references from earlier calls dangling.
    if (count_ == commands_.size()) commands_.emplace_back();
    DrawCommand& c = commands_[count_++];
    c.kind = kind;
    c.node = &node;
    c.name = node.getName();
    c.tag = node.getTag();
    c.transform = nodeToWorld;
    const Size& size = node.getContentSize();
    c.size = size;
    c.quad[0] = nodeToWorld.apply(Vec2(0, 0));
    c.quad[1] = nodeToWorld.apply(Vec2(size.width, 0));
    c.quad[2] = nodeToWorld.apply(Vec2(size.width, size.height));
    c.quad[3] = nodeToWorld.apply(Vec2(0, size.height));
    // The slot may have served another kind of node, so the fields that only some kinds fill go
    // back to their defaults. A field added to DrawCommand needs a line here too, or it shows a
    // value from an earlier frame.
    c.texture.clear();
    c.frame.clear();
    c.textureRect = Rect();
    c.color = node.getDisplayedColor();
    c.opacity = node.getDisplayedOpacity();
    c.flippedX = false;
    c.flippedY = false;
    c.text.clear();
    c.font.clear();
    c.fontSize = 0.f;
    c.wrapWidth = 0.f;
    c.hAlign = TextHAlignment::Left;
    c.vAlign = TextVAlignment::Top;
    c.textColor = Color4B();
    c.outlineColor = Color4B();
    c.outlineWidth = 0;
    c.gradient = false;
    c.value = 0.f;
    c.midpoint = Vec2(0.5f, 0.5f);
    c.reverse = false;
    c.shapes.clear();
    // A Mesh command may still hold the meshes of the slot's last use, so its caller has to resize
    // and overwrite them.
    if (kind != DrawKind::Mesh) c.meshes.clear();
    c.inverted = false;
    c.alphaThreshold = 1.f;
    c.stencil = stencilDepth_ > 0;
    c.clipDepth = clipDepth_;
    return c;
}

void DrawRecorder::beginClip(const Node& clipper, const AffineTransform& nodeToWorld, bool inverted,
                             float alphaThreshold) {
    DrawCommand& c = add(DrawKind::ClipBegin, clipper, nodeToWorld);
    c.inverted = inverted;
    c.alphaThreshold = alphaThreshold;
    // Raised after the marker is added, while endClip lowers it before adding its own, so both
    // markers carry the outer depth: a single clipper gives 0, then 1 for its content, then 0.
    ++clipDepth_;
}

void DrawRecorder::endClip(const Node& clipper, const AffineTransform& nodeToWorld) {
    // The guard keeps an unmatched end from making the depth, and with it the indent in describe,
    // negative.
    if (clipDepth_ > 0) --clipDepth_;
    add(DrawKind::ClipEnd, clipper, nodeToWorld);
}

const DrawCommand* DrawRecorder::find(const Node* node) const {
    for (const DrawCommand& c : *this) {
        if (c.node == node) return &c;
    }
    return nullptr;
}

const DrawCommand* DrawRecorder::findByName(const std::string& name) const {
    for (const DrawCommand& c : *this) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

const DrawCommand* DrawRecorder::findByTag(int tag) const {
    for (const DrawCommand& c : *this) {
        if (c.tag == tag) return &c;
    }
    return nullptr;
}

int DrawRecorder::indexOf(const Node* node) const {
    const DrawCommand* c = find(node);
    // The commands are contiguous, so the pointer difference is the index.
    return c ? static_cast<int>(c - begin()) : -1;
}

std::size_t DrawRecorder::count(DrawKind kind) const {
    return static_cast<std::size_t>(std::count_if(begin(), end(), [kind](const DrawCommand& c) { return c.kind == kind; }));
}

std::vector<const DrawCommand*> DrawRecorder::all(DrawKind kind) const {
    std::vector<const DrawCommand*> found;
    for (const DrawCommand& c : *this) {
        if (c.kind == kind) found.push_back(&c);
    }
    return found;
}

bool DrawRecorder::hasText(const std::string& text) const {
    return std::any_of(begin(), end(), [&](const DrawCommand& c) {
        // A label in a stencil shapes the clip and does not count; one that is clipped counts even
        // where the stencil hides it.
        return c.kind == DrawKind::Label && !c.stencil && c.text == text;
    });
}

std::string DrawRecorder::describe() const {
    std::string out;
    // The formatted part is cut at 159 characters, so a long name can cost the numbers after it;
    // the texture, text and line break are appended separately and stay whole.
    char line[160];
    for (const DrawCommand& c : *this) {
        // These are world bounds, not the content size: a 10 by 20 node turned by 90 degrees is
        // listed as 20 by 10.
        const Rect b = c.bounds();
        std::snprintf(line, sizeof line, "%*s%s%s \"%s\" tag %d at (%.1f, %.1f) size (%.1f, %.1f) opacity %u",
                      c.clipDepth * 2, "", c.stencil ? "stencil " : "", toString(c.kind), c.name.c_str(), c.tag,
                      static_cast<double>(b.origin.x), static_cast<double>(b.origin.y),
                      static_cast<double>(b.size.width), static_cast<double>(b.size.height),
                      static_cast<unsigned>(c.opacity));
        out += line;
        if (!c.texture.empty()) out += " texture " + c.texture;
        if (c.kind == DrawKind::Label) out += " text \"" + c.text + "\"";
        out += '\n';
    }
    return out;
}

}  // namespace engine
