// Draws a recorded frame into an image, for real, with cairo: the engine's way of showing what a
// player would see when there is no screen (the host's snapshots, layout reviews, tests).
//
// The image is the design area (y up in the world, top row first in the image) over black. The
// commands are drawn in recorded order, each with its world transform, displayed colour and
// opacity: sprites with their image's pixels (a frame by its rectangle, flips, colour as a
// multiplier), labels through TextPainter, solid and gradient colour layers, draw-node polygons,
// dots and segments, progress bars (the shown part) and radial timers (the swept sector),
// skeleton meshes as textured triangles with their blend mode, and particle systems as a spray of
// points. Clipping draws its content into a layer and masks it with the stencil: the stencil's
// drawn shapes, or with an alpha threshold below 1 its pixels above the threshold; inverted
// clipping keeps what lies outside.
//
// Images are taken from the texture cache and decoded once (Texture2D::getPixels). An image that
// cannot be found or decoded draws as a placeholder box with the file's name, so the layout still
// shows; each such image is logged once per renderer. A tinted image is made once per image and
// tint and kept with the renderer (a bounded number of them), so a tinted sprite or skeleton does
// not copy its whole atlas page each frame. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/DrawRecorder.h"
#include "Engine/Ref.h"
#include "Engine/Texture.h"
#include "Engine/Types.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class FrameRenderer {
public:
    // An image of the given size in design units, one pixel per unit.
    explicit FrameRenderer(const Size& designSize = Size(640, 1136));
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // Draws the frame, replacing the last image.
    void render(const DrawRecorder& frame);

    // The colour of the last image at a design-space point (origin at the bottom left; the pixel
    // whose square holds it), alpha always 255; black outside the image.
    Color4B pixelAt(const Vec2& point) const;

    // The last image as PNG bytes; false when cairo cannot encode it.
    bool encodePng(std::string& bytes) const;
    // Writes the last image as a PNG file (through the file layer's safe write); false and a
    // logged error when it cannot.
    bool writePng(const std::string& fullPath) const;

private:
    // A texture as a cairo source, made once per path; `surface` is null when the image cannot
    // be drawn.
    struct Image {
        RefPtr<Texture2D> texture;
        cairo_surface_t* surface = nullptr;
    };
    // One clipping node being drawn: its content goes to a group on the main target, its stencil
    // into `mask`.
    struct Clip {
        cairo_surface_t* mask = nullptr;
        cairo_t* maskTarget = nullptr;
        bool inverted = false;
        bool solidStencil = true;  // the stencil's shapes count, not its pixels' alpha
        float alphaThreshold = 1.f;
    };

    const Image& imageFor(const std::string& path);
    // The image multiplied by the tint, made on first use; null when cairo cannot make it.
    cairo_surface_t* tintedFor(const std::string& path, const Image& image, const Color3B& tint);
    void forgetTinted();
    void draw(cairo_t* cr, const DrawCommand& command, bool solid);
    void drawImageInBox(cairo_t* cr, const DrawCommand& command, const std::string& path, const Rect& pixels,
                        bool solid);
    void drawSprite(cairo_t* cr, const DrawCommand& command, bool solid);
    void drawLayer(cairo_t* cr, const DrawCommand& command, bool solid) const;
    void drawShapes(cairo_t* cr, const DrawCommand& command, bool solid) const;
    void drawProgress(cairo_t* cr, const DrawCommand& command, bool solid);
    void drawMesh(cairo_t* cr, const DrawCommand& command, bool solid);
    void drawParticles(cairo_t* cr, const DrawCommand& command, bool solid) const;
    void drawPlaceholder(cairo_t* cr, const Size& box, const std::string& path) const;
    void beginClip(const DrawCommand& command);
    void endClip();
    // Sets `cr`'s matrix to the command's node space (y up) in the image.
    void useNodeSpace(cairo_t* cr, const AffineTransform& nodeToWorld) const;
    void useWorldSpace(cairo_t* cr) const;

    int width_ = 0;
    int height_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* target_ = nullptr;
    std::vector<Clip> clips_;
    std::map<std::string, Image> images_;
    std::map<std::pair<std::string, uint32_t>, cairo_surface_t*> tinted_;  // by path and packed tint
};

}  // namespace engine
