/*
 * Replays a recorded list of draw commands onto an in-memory cairo image and hands the result back
 * as single pixels or PNG bytes. render() clears the image, then sends visible commands to the
 * main context and stencil commands to the mask of the innermost open clip. draw() brackets a
 * command in a save and restore and picks the routine for its kind, which sets its own matrix
 * before adding any path. Routines that need pictures share a cache of image surfaces by path and
 * another of tinted copies, both living across frames. The read-back methods show whatever the
 * last render() left in the image.
 */
#include "Engine/FrameRenderer.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>

#include "Engine/FileUtils.h"
#include "Engine/Log.h"
#include "Engine/TextPainter.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Tinted images kept at most; past that they are all let go and made again as they are drawn.
constexpr std::size_t kMostTinted = 64;

// The placeholder of an image that cannot be drawn: a violet panel with its file name.
constexpr Color4F kPlaceholderFill(0.45f, 0.25f, 0.55f, 0.6f);
constexpr Color4F kPlaceholderLine(0.85f, 0.75f, 0.95f, 0.9f);

// Cairo takes the colour unpremultiplied and clamps components to 0..1, so opacity only needs to
// scale the alpha: an alpha of 0.6 at opacity 0.5 is painted at 0.3.
void setColor(cairo_t* cr, const Color4F& color, double opacity = 1.0) {
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a * opacity);
}

void setColor(cairo_t* cr, const Color4B& color) {
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
}

// "atlas/hero.png" gives "hero.png"; a path with no slash comes back whole, and one ending in a
// slash gives the empty text.
std::string baseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isInvertible(const AffineTransform& t) {
    const double det = static_cast<double>(t.a) * t.d - static_cast<double>(t.b) * t.c;
    return std::isfinite(det) && std::fabs(det) > 1e-12 && std::isfinite(t.tx) && std::isfinite(t.ty);
}

bool isWhite(const Color3B& c) { return c.r == 255 && c.g == 255 && c.b == 255; }

// A copy of the pixels with every channel multiplied by the tint (premultiplied stays valid).
cairo_surface_t* tintedCopy(const TexturePixels& pixels, const Color3B& tint) {
    // Cairo reports a failed creation through the status of the surface it returns, not by a null
    // pointer. The failed surface is passed on as it is, and the caller checks and destroys it.
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.width, pixels.height);
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) return copy;
    cairo_surface_flush(copy);
    unsigned char* data = cairo_image_surface_get_data(copy);
    const int stride = cairo_image_surface_get_stride(copy);
    // Integer scaling that rounds down: 200 under a factor of 128 becomes 25600 / 255 = 100. The
    // factor is at most 255, so a channel cannot grow past the alpha it was premultiplied with.
    const auto scale = [](uint32_t word, int shift, unsigned factor) {
        return (((word >> shift) & 0xFFu) * factor / 255u) << shift;
    };
    for (int y = 0; y < pixels.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        // The source rows are packed with no gap, so they step by width in words; the copy's rows
        // step by cairo's stride in bytes, which is cairo's to choose.
        const uint32_t* in = pixels.argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width);
        for (int x = 0; x < pixels.width; ++x) {
            const uint32_t p = in[x];
            row[x] = (p & 0xFF000000u) | scale(p, 16, tint.r) | scale(p, 8, tint.g) | scale(p, 0, tint.b);
        }
    }
    // Cairo must be told that its memory was written directly, or it may go on using what it had
    // cached of the surface.
    cairo_surface_mark_dirty(copy);
    return copy;
}

// Fills the current path with the current source (an image), bilinear, its edges padded so that
// a scaled image does not fade at its border. An opaque fill is the fast way; a translucent one
// clips to the path and paints with the alpha.
void paintPath(cairo_t* cr, double alpha) {
    // Filter and extend belong to the source pattern and not to the context, so the caller must
    // have set its image as the source before coming here; a new source starts with cairo's
    // defaults again.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    if (alpha >= 1.0) {
        cairo_fill(cr);
        return;
    }
    // The clip stays in force after the painting and can only be undone by a restore. Callers
    // therefore run inside a save and restore pair, and one that paints several paths needs a pair
    // for each.
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// Points are turned into device positions by the matrix in force at this moment, so the matrix
// must be set before the call and may be changed afterwards without moving the path. An empty list
// leaves an empty path.
void pathPolygon(cairo_t* cr, const std::vector<Vec2>& points) {
    cairo_new_path(cr);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0) {
            cairo_move_to(cr, points[i].x, points[i].y);
        } else {
            cairo_line_to(cr, points[i].x, points[i].y);
        }
    }
    cairo_close_path(cr);
}

cairo_operator_t operatorFor(DrawMesh::Blend blend) {
    switch (blend) {
        case DrawMesh::Blend::Additive: return CAIRO_OPERATOR_ADD;
        case DrawMesh::Blend::Multiply: return CAIRO_OPERATOR_MULTIPLY;
        case DrawMesh::Blend::Screen: return CAIRO_OPERATOR_SCREEN;
        case DrawMesh::Blend::Normal: break;
    }
    return CAIRO_OPERATOR_OVER;
}

// The affine map that takes the image pixels t0, t1, t2 to the node points p0, p1, p2; false when
// either triangle is degenerate.
bool triangleMap(const Vec2 t[3], const Vec2 p[3], cairo_matrix_t& map) {
    // Solves for the 2x2 part from the two edges leaving the first corner. For pixels (0,0),
    // (10,0), (0,10) and points (5,5), (25,5), (5,15) the determinant is 100, giving xx = 2, yy =
    // 1 and xy = yx = 0, with an offset of (5,5).
    const double e1x = t[1].x - t[0].x, e1y = t[1].y - t[0].y;
    const double e2x = t[2].x - t[0].x, e2y = t[2].y - t[0].y;
    const double f1x = p[1].x - p[0].x, f1y = p[1].y - p[0].y;
    const double f2x = p[2].x - p[0].x, f2y = p[2].y - p[0].y;
    const double det = e1x * e2y - e2x * e1y;
    // The first test keeps the divisions below away from zero. The second refuses a flat target
    // triangle, whose map could not be inverted and would put the context into its error state.
    if (std::fabs(det) < 1e-9 || std::fabs(f1x * f2y - f2x * f1y) < 1e-9) return false;
    const double xx = (f1x * e2y - f2x * e1y) / det;
    const double xy = (f2x * e1x - f1x * e2x) / det;
    const double yx = (f1y * e2y - f2y * e1y) / det;
    const double yy = (f2y * e1x - f1y * e2x) / det;
    // cairo_matrix_init takes the values column by column (xx, yx, xy, yy) and then the offset,
    // which is chosen so that t0 lands exactly on p0.
    cairo_matrix_init(&map, xx, yx, xy, yy, p[0].x - (xx * t[0].x + xy * t[0].y), p[0].y - (yx * t[0].x + yy * t[0].y));
    return true;
}

}  // namespace

// Sizes are rounded to whole pixels and kept at 1 or more, so 639.5 becomes 640 and a size of zero
// still gives an image that can be drawn on.
FrameRenderer::FrameRenderer(const Size& designSize)
    : width_(std::max(1, static_cast<int>(std::lround(designSize.width)))),
      height_(std::max(1, static_cast<int>(std::lround(designSize.height)))) {
    // RGB24 stores no alpha: the frame is opaque, and the top byte of a pixel word has no meaning.
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
    target_ = cairo_create(surface_);
}

FrameRenderer::~FrameRenderer() {
    for (Clip& clip : clips_) {
        cairo_destroy(clip.maskTarget);
        cairo_surface_destroy(clip.mask);
    }
    forgetTinted();
    // These surfaces borrow the pixels of the textures in the same entries. They go first; the
    // texture references are dropped later, when the map itself is destroyed. An entry without a
    // surface holds null, which cairo_surface_destroy ignores.
    for (auto& entry : images_) cairo_surface_destroy(entry.second.surface);
    cairo_destroy(target_);
    cairo_surface_destroy(surface_);
}

// A failure is stored too, as an entry with a null surface, so a bad path is not looked up or
// logged again. The returned reference stays good while further images are added, because map
// entries do not move and nothing here erases them.
const FrameRenderer::Image& FrameRenderer::imageFor(const std::string& path) {
    const auto found = images_.find(path);
    if (found != images_.end()) return found->second;
    Image image;
    TextureCache* const cache = TextureCache::getInstance();
    Texture2D* texture = path.empty() ? nullptr : cache->getTextureForKey(path);
    if (texture == nullptr && !path.empty()) texture = cache->addImage(path);  // logs a missing file
    image.texture = RefPtr<Texture2D>(texture);
    const TexturePixels* pixels = texture ? texture->getPixels() : nullptr;  // logs a damaged one
    if (pixels != nullptr && !pixels->argb.empty()) {
        // Cairo only reads a source surface; the pixels stay with the texture, which the entry holds.
        auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels->argb.data()));
        // The stride is width * 4 because the pixel rows have no padding: an image 100 wide has
        // rows of 400 bytes.
        image.surface =
            cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, pixels->width, pixels->height, pixels->width * 4);
        // An error surface is turned into null, so that callers have a single test for an image
        // that cannot be drawn.
        if (cairo_surface_status(image.surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(image.surface);
            image.surface = nullptr;
        }
    }
    return images_.emplace(path, std::move(image)).first->second;
}

// The image must have a surface, since its pixels are dereferenced here without a test; both
// callers check that first. The result belongs to the cache and may be destroyed by a later call,
// so it is to be used before another tint is asked for.
cairo_surface_t* FrameRenderer::tintedFor(const std::string& path, const Image& image, const Color3B& tint) {
    // The tint as one number, for the map key: (255, 128, 0) becomes 0xFF8000.
    const uint32_t packed = static_cast<uint32_t>(tint.r) << 16 | static_cast<uint32_t>(tint.g) << 8 | tint.b;
    const auto key = std::make_pair(path, packed);
    const auto found = tinted_.find(key);
    if (found != tinted_.end()) return found->second;
    cairo_surface_t* tinted = tintedCopy(*image.texture->getPixels(), tint);
    // A failed copy is not remembered, so the next draw tries again; until then the callers fall
    // back to the untinted image.
    if (cairo_surface_status(tinted) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(tinted);
        return nullptr;
    }
    // Emptying comes before the insert, or the new copy would be destroyed with the rest. With 64
    // copies held, the next new tint leaves just itself in the cache.
    if (tinted_.size() >= kMostTinted) forgetTinted();
    tinted_.emplace(key, tinted);
    return tinted;
}

void FrameRenderer::forgetTinted() {
    for (auto& entry : tinted_) cairo_surface_destroy(entry.second);
    tinted_.clear();
}

void FrameRenderer::useNodeSpace(cairo_t* cr, const AffineTransform& t) const {
    cairo_matrix_t m;
    // World y runs up and image rows run down, so the y terms are negated and the offset is taken
    // from the height. In an image 1136 high, a node origin at y = 100 lands on row 1036.
    cairo_matrix_init(&m, t.a, -t.b, t.c, -t.d, t.tx, height_ - static_cast<double>(t.ty));
    cairo_set_matrix(cr, &m);
}

// For points recorded in world coordinates already: only the turn from y up to y down is left to
// do.
void FrameRenderer::useWorldSpace(cairo_t* cr) const { useNodeSpace(cr, AffineTransform::identity()); }

// The SOURCE operator overwrites the last frame instead of blending with it; OVER must be back
// before any command is drawn.
void FrameRenderer::render(const DrawRecorder& frame) {
    cairo_set_operator(target_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(target_, 0, 0, 0);
    cairo_paint(target_);
    cairo_set_operator(target_, CAIRO_OPERATOR_OVER);
    for (const DrawCommand& command : frame) {
        if (command.kind == DrawKind::ClipBegin || command.kind == DrawKind::ClipEnd) {
            if (command.stencil) continue;  // a clipping node inside a stencil: its shapes count as the stencil's
            if (command.kind == DrawKind::ClipBegin) {
                beginClip(command);
            } else {
                endClip();
            }
            continue;
        }
        if (command.stencil) {
            // Nested clips stack up, and a stencil shape belongs to the one opened last. With no
            // clip open it has no mask to go to and is dropped.
            if (!clips_.empty()) draw(clips_.back().maskTarget, command, clips_.back().solidStencil);
            continue;
        }
        // Between a clip's begin and its end, target_ draws into the group that beginClip()
        // pushed, so clipped and unclipped content take the same call.
        draw(target_, command, false);
    }
    while (!clips_.empty()) endClip();
    // Clips left open by the recording have been closed by now, as their content would otherwise
    // stay in a group and not reach the image. The flush finishes pending drawing before pixelAt()
    // reads the memory directly.
    cairo_surface_flush(surface_);
}

// The mask is as large as the whole image and starts fully transparent, so mask and content share
// pixel positions. The clip entry and cairo's group are pushed together and popped together in
// endClip(), which keeps the two stacks in step when clips nest.
void FrameRenderer::beginClip(const DrawCommand& command) {
    Clip clip;
    clip.mask = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    clip.maskTarget = cairo_create(clip.mask);
    clip.inverted = command.inverted;
    clip.alphaThreshold = command.alphaThreshold;
    clip.solidStencil = command.alphaThreshold >= 1.f;
    clips_.push_back(clip);
    cairo_push_group(target_);
}

void FrameRenderer::endClip() {
    if (clips_.empty()) return;  // an end without a begin: nothing to close
    Clip clip = clips_.back();
    clips_.pop_back();
    // The stencil as a hard mask: covered where drawn (or where its alpha passes the threshold).
    cairo_surface_flush(clip.mask);
    unsigned char* data = cairo_image_surface_get_data(clip.mask);
    const int stride = cairo_image_surface_get_stride(clip.mask);
    // A threshold of 0.5 gives 127, so an alpha of 128 counts as covered and 127 does not. For a
    // solid stencil any alpha above 0 counts, including the softened pixels along an edge.
    const unsigned threshold = clip.solidStencil ? 0u : static_cast<unsigned>(std::max(0.f, clip.alphaThreshold) * 255.f);
    for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            const bool covered = (row[x] >> 24) > threshold;
            // The comparison swaps the two results for an inverted clip. Only the alpha of the
            // mask matters to cairo, and it is either full or zero, so the clip's edge is hard.
            row[x] = covered != clip.inverted ? 0xFF000000u : 0u;
        }
    }
    cairo_surface_mark_dirty(clip.mask);
    // The group becomes the source first, which fixes its position; the identity matrix set next
    // then only places the mask, so that its pixels line up one to one with the image.
    cairo_pop_group_to_source(target_);
    cairo_identity_matrix(target_);
    cairo_mask_surface(target_, clip.mask, 0, 0);
    cairo_destroy(clip.maskTarget);
    cairo_surface_destroy(clip.mask);
}

void FrameRenderer::draw(cairo_t* cr, const DrawCommand& command, bool solid) {
    // Shapes are let through because their points are drawn in world space and the command's
    // transform is not used for them. The return stands before the save, so saves and restores
    // stay paired.
    if (!isInvertible(command.transform) && command.kind != DrawKind::Shapes) return;  // collapsed: nothing shows
    // Whatever a routine changes (matrix, clip, operator, fill rule, source) is undone by the
    // restore, so no command affects the next one.
    cairo_save(cr);
    switch (command.kind) {
        case DrawKind::Sprite: drawSprite(cr, command, solid); break;
        case DrawKind::Label:
            useNodeSpace(cr, command.transform);
            TextPainter::drawLabel(cr, command, solid);
            break;
        case DrawKind::LayerColor: drawLayer(cr, command, solid); break;
        case DrawKind::Shapes: drawShapes(cr, command, solid); break;
        case DrawKind::ProgressBar:
        case DrawKind::ProgressRadial: drawProgress(cr, command, solid); break;
        case DrawKind::Particles: drawParticles(cr, command, solid); break;
        case DrawKind::Mesh: drawMesh(cr, command, solid); break;
        case DrawKind::ClipBegin:
        case DrawKind::ClipEnd: break;
    }
    cairo_restore(cr);
}

// Builds the matrix from the outside in: node space, box with y down, flips, then image pixels.
// The later steps work in the space set up by the earlier ones, so their order matters. Sprites
// and both kinds of progress end here.
void FrameRenderer::drawImageInBox(cairo_t* cr, const DrawCommand& command, const std::string& path,
                                   const Rect& pixels, bool solid) {
    const double w = command.size.width;
    const double h = command.size.height;
    // A box without area would need a scale of zero further down, which cairo cannot invert.
    if (w <= 0 || h <= 0) return;
    useNodeSpace(cr, command.transform);
    cairo_translate(cr, 0, h);
    cairo_scale(cr, 1, -1);  // y down from the box's top, as the image's rows go
    // In a solid stencil the whole box counts, transparent parts of the picture too, so the image
    // is not even loaded.
    if (solid) {
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        return;
    }
    const Image& image = imageFor(path);
    if (image.surface == nullptr) {
        drawPlaceholder(cr, Size(static_cast<float>(w), static_cast<float>(h)), path);
        return;
    }
    const TexturePixels& source = *image.texture->getPixels();
    Rect shown = pixels;
    // An empty rectangle stands for the whole image; drawProgress() relies on this.
    if (shown.size.width <= 0 || shown.size.height <= 0) {
        shown = Rect(0, 0, static_cast<float>(source.width), static_cast<float>(source.height));
    }
    // The mirroring is done in box units, before the scale to pixels: x becomes w - x, so the
    // picture turns around within its own box.
    if (command.flippedX) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    if (command.flippedY) {
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1);
    }
    // From here on the units are image pixels. A box of 100 x 50 showing 200 x 100 pixels from
    // (20,10) scales by 0.5: pixel (20,10) falls on the box's top left corner and (220,110) on its
    // bottom right.
    cairo_scale(cr, w / shown.size.width, h / shown.size.height);
    cairo_translate(cr, -shown.origin.x, -shown.origin.y);
    cairo_rectangle(cr, shown.origin.x, shown.origin.y, shown.size.width, shown.size.height);
    // White would multiply by one, so the image is used directly and no copy is made. A null from
    // tintedFor() leads to the same untinted image.
    cairo_surface_t* const tinted = isWhite(command.color) ? nullptr : tintedFor(path, image, command.color);
    cairo_set_source_surface(cr, tinted ? tinted : image.surface, 0, 0);
    paintPath(cr, command.opacity / 255.0);
}

void FrameRenderer::drawSprite(cairo_t* cr, const DrawCommand& command, bool solid) {
    drawImageInBox(cr, command, command.texture, command.textureRect, solid);
}

// Expects the y-down box space that drawImageInBox() has set, with the origin at the top left.
void FrameRenderer::drawPlaceholder(cairo_t* cr, const Size& box, const std::string& path) const {
    const double w = box.width;
    const double h = box.height;
    cairo_rectangle(cr, 0, 0, w, h);
    setColor(cr, kPlaceholderFill);
    cairo_fill(cr);
    setColor(cr, kPlaceholderLine);
    // The fill has used up the first path, so the rectangle is added again, and the border and
    // both diagonals go out in a single stroke.
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, h);
    cairo_move_to(cr, w, 0);
    cairo_line_to(cr, 0, h);
    // The line grows with the shorter side and is at least 1: a box of 120 x 300 gets a line of 2.
    cairo_set_line_width(cr, std::max(1.0, std::min(w, h) / 60));
    cairo_stroke(cr);
    // A quarter of the height within 6 to 18: a box 40 high gets text of size 10. The dark strip
    // behind it is 1.4 times that size, centred on the box's middle.
    const double size = std::clamp(h / 4, 6.0, 18.0);
    const Rect label(2, 0, static_cast<float>(std::max(0.0, w - 4)), static_cast<float>(h));
    cairo_rectangle(cr, label.origin.x, h / 2 - size * 0.7, label.size.width, size * 1.4);
    cairo_set_source_rgba(cr, 0.15, 0.08, 0.2, 0.85);
    cairo_fill(cr);
    TextPainter::drawCentred(cr, baseName(path), label, static_cast<float>(size), Color4F(1, 1, 1, 1));
}

void FrameRenderer::drawLayer(cairo_t* cr, const DrawCommand& command, bool solid) const {
    useNodeSpace(cr, command.transform);
    cairo_rectangle(cr, 0, 0, command.size.width, command.size.height);
    if (solid) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        return;
    }
    if (!command.gradient) {
        setColor(cr, command.textColor);
        cairo_fill(cr);
        return;
    }
    // Node space has y up, so stop 0 is the bottom edge, in textColor, and stop 1 the top edge, in
    // outlineColor.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, command.size.height);
    const auto stop = [gradient](double at, const Color4B& c) {
        cairo_pattern_add_color_stop_rgba(gradient, at, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
    };
    stop(0, command.textColor);
    stop(1, command.outlineColor);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up only the one from its
    // creation.
    cairo_pattern_destroy(gradient);
}

void FrameRenderer::drawShapes(cairo_t* cr, const DrawCommand& command, bool solid) const {
    useWorldSpace(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);  // as the draw node's own hit test
    const double opacity = solid ? 1.0 : command.opacity / 255.0;
    const auto paint = [&](const Color4F& color) {
        if (solid) {
            cairo_set_source_rgb(cr, 1, 1, 1);
        } else {
            setColor(cr, color, opacity);
        }
    };
    for (const DrawShape& shape : command.shapes) {
        if (shape.points.empty()) continue;
        switch (shape.type) {
            case DrawShape::Type::Polygon:
                pathPolygon(cr, shape.points);
                if (shape.filled) {
                    paint(shape.fill);
                    // The path is kept for the border that may follow; a plain fill would clear it
                    // and leave the stroke nothing to draw.
                    cairo_fill_preserve(cr);
                }
                // In a solid stencil a border with a width counts even when its colour is fully
                // transparent.
                if (shape.width > 0 && (solid || shape.border.a > 0)) {
                    paint(shape.border);
                    cairo_set_line_width(cr, shape.width);
                    cairo_stroke(cr);
                }
                cairo_new_path(cr);
                break;
            case DrawShape::Type::Dot:
                cairo_new_path(cr);
                // For a dot the width is its radius, held at 0.5 or more so that it is at least
                // one unit across.
                cairo_arc(cr, shape.points[0].x, shape.points[0].y, std::max(0.5f, shape.width), 0, 2 * kPi);
                paint(shape.fill);
                cairo_fill(cr);
                break;
            case DrawShape::Type::Segment:
                if (shape.points.size() < 2) break;
                cairo_new_path(cr);
                cairo_move_to(cr, shape.points[0].x, shape.points[0].y);
                cairo_line_to(cr, shape.points[1].x, shape.points[1].y);
                cairo_set_line_width(cr, std::max(1.f, 2 * shape.width));
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                paint(shape.fill);
                cairo_stroke(cr);
                break;
        }
    }
}

// Progress is the full image drawn through a clip. Cairo keeps a clip in device space, so it stays
// in place when drawImageInBox() sets a matrix of its own. A radial at 100 or more needs no clip.
void FrameRenderer::drawProgress(cairo_t* cr, const DrawCommand& command, bool solid) {
    if (command.kind == DrawKind::ProgressBar) {
        useWorldSpace(cr);
        pathPolygon(cr, std::vector<Vec2>(command.quad, command.quad + 4));
        cairo_clip(cr);
    } else if (command.value < 100.f) {
        // The sector from 12 o'clock around the midpoint, clockwise (counter-clockwise reversed).
        useNodeSpace(cr, command.transform);
        const double cx = command.midpoint.x * command.size.width;
        const double cy = command.midpoint.y * command.size.height;
        // Longer than the distance from a midpoint inside the box to any corner, so the sector's
        // outer edge stays outside the picture.
        const double reach = 2.0 * (command.size.width + command.size.height) + 1;
        const double sweep = std::clamp(static_cast<double>(command.value), 0.0, 100.0) * 3.6 * kPi / 180;
        const double side = command.reverse ? -1 : 1;
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        // The arc is made of straight pieces of at most 5 degrees. A value of 25 sweeps 90
        // degrees, in about 18 pieces. At 0 all points lie on one line, the clip is empty and
        // nothing shows.
        const int steps = std::max(2, static_cast<int>(std::ceil(sweep / (kPi / 36))));
        for (int i = 0; i <= steps; ++i) {
            const double angle = sweep * i / steps;
            // Angle 0 points straight up, since node space has y up, and a growing angle moves to
            // the right; side = -1 mirrors that to the left.
            cairo_line_to(cr, cx + side * reach * std::sin(angle), cy + reach * std::cos(angle));
        }
        cairo_close_path(cr);
        cairo_clip(cr);
    }
    drawImageInBox(cr, command, command.texture, Rect(), solid);
}

void FrameRenderer::drawMesh(cairo_t* cr, const DrawCommand& command, bool solid) {
    useNodeSpace(cr, command.transform);
    cairo_matrix_t nodeSpace;
    cairo_get_matrix(cr, &nodeSpace);
    for (const DrawMesh& mesh : command.meshes) {
        // A vertex needs both a position and a texture coordinate, so the shorter list sets how
        // many can be used.
        const std::size_t vertices = std::min(mesh.positions.size(), mesh.uvs.size());
        const Image* image = solid ? nullptr : &imageFor(mesh.texture);
        const bool textured = image != nullptr && image->surface != nullptr;
        const double alpha = mesh.color.a / 255.0;
        cairo_surface_t* tinted = nullptr;
        if (textured) {
            // A premultiplied vertex colour carries the alpha in its channels; the tint is without it.
            const auto tintOf = [&mesh](uint8_t channel) {
                if (!mesh.premultipliedAlpha) return channel;
                // Divides the alpha back out: a channel of 64 at alpha 128 gives a tint of 127.
                // Rounding or odd input could go over 255, hence the cap, and alpha 0 is kept away
                // from the division.
                return static_cast<uint8_t>(mesh.color.a == 0 ? 0 : std::min(255, channel * 255 / mesh.color.a));
            };
            const Color3B tint(tintOf(mesh.color.r), tintOf(mesh.color.g), tintOf(mesh.color.b));
            if (!isWhite(tint)) tinted = tintedFor(mesh.texture, *image, tint);
        }
        // Set outside the per-triangle save, so it holds for the whole mesh; the next mesh sets
        // its own, and draw() restores the operator at the end.
        cairo_set_operator(cr, solid ? CAIRO_OPERATOR_OVER : operatorFor(mesh.blend));
        // A region (one quad of two triangles) is drawn whole, so no seam shows across it.
        const bool quad = vertices == 4 && mesh.triangles.size() == 6;
        // With a step of 6 the loop runs once for a quad. The map of its first triangle then
        // places the image over all four corners, which fits when the fourth vertex follows the
        // same map.
        const std::size_t step = quad ? 6 : 3;
        for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += step) {
            const unsigned short* index = &mesh.triangles[i];
            // An index beyond the usable vertices drops its triangle and the rest of the mesh is
            // still drawn. The loop's condition likewise ignores one or two indices left over at
            // the end.
            if (index[0] >= vertices || index[1] >= vertices || index[2] >= vertices) continue;
            // The restore takes back both the image map and the clip that paintPath() may leave.
            // Without it a translucent mesh would show only where its triangles overlap.
            cairo_save(cr);
            cairo_set_matrix(cr, &nodeSpace);
            if (quad) {
                pathPolygon(cr, mesh.positions);
            } else {
                pathPolygon(cr, {mesh.positions[index[0]], mesh.positions[index[1]], mesh.positions[index[2]]});
            }
            if (!textured) {
                if (solid) {
                    cairo_set_source_rgb(cr, 1, 1, 1);
                } else {
                    setColor(cr, kPlaceholderFill, alpha);
                }
                cairo_fill(cr);
                cairo_restore(cr);
                continue;
            }
            const TexturePixels& pixels = *image->texture->getPixels();
            Vec2 uv[3];
            Vec2 at[3];
            for (int k = 0; k < 3; ++k) {
                // Texture coordinates are fractions of the image, while triangleMap() works in
                // pixels: 0.5 across an image 256 wide is pixel 128.
                uv[k] = Vec2(mesh.uvs[index[k]].x * pixels.width, mesh.uvs[index[k]].y * pixels.height);
                at[k] = mesh.positions[index[k]];
            }
            cairo_matrix_t map;
            if (triangleMap(uv, at, map)) {
                // The path was laid down in node space and stays put; the matrix now changes to
                // image pixels so that the source set next is stretched over it.
                cairo_transform(cr, &map);
                cairo_set_source_surface(cr, tinted ? tinted : image->surface, 0, 0);
                paintPath(cr, alpha);
            }
            cairo_restore(cr);
        }
    }
}

void FrameRenderer::drawParticles(cairo_t* cr, const DrawCommand& command, bool solid) const {
    // The engine keeps no particles, only the system's age: a steady spray of points that turns
    // and spreads with it stands for them.
    useNodeSpace(cr, command.transform);
    constexpr int kPoints = 24;
    constexpr double kReach = 36;
    const double cx = command.size.width / 2;
    const double cy = command.size.height / 2;
    const double age = command.value;
    for (int i = 0; i < kPoints; ++i) {
        const double angle = i * 2.39996323 + age * 1.5;
        // The fraction runs from 0 up to 1 and starts over, so a point drifts outwards and then
        // reappears near the centre. The picture depends on the age alone, so equal ages draw
        // equal points.
        const double spread = std::fmod(i * 0.618034 + age * 0.5, 1.0);
        // The distance goes from 4 to 40 while the opacity below falls from full to 0.3. The first
        // point at age 1 has a spread of 0.5, a distance of 22 and 0.65 of the command's opacity.
        const double r = 4 + kReach * spread;
        cairo_new_path(cr);
        cairo_arc(cr, cx + r * std::cos(angle), cy + r * std::sin(angle), 2.5, 0, 2 * kPi);
        if (solid) {
            cairo_set_source_rgb(cr, 1, 1, 1);
        } else {
            cairo_set_source_rgba(cr, command.color.r / 255.0, command.color.g / 255.0, command.color.b / 255.0,
                                  command.opacity / 255.0 * (1 - 0.7 * spread));
        }
        cairo_fill(cr);
    }
}

Color4B FrameRenderer::pixelAt(const Vec2& point) const {
    // Rounding down before the cast matters left of the image: -0.3 becomes -1 and is outside,
    // where a bare cast would give column 0. In an image 1136 high, y = 0.5 is row 1135, the
    // lowest.
    const int x = static_cast<int>(std::floor(point.x));
    const int y = static_cast<int>(std::floor(height_ - static_cast<double>(point.y)));
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 255);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    // Cairo defines this format as whole 32-bit words, red in bits 16 to 23, so reading a word and
    // shifting works whatever the machine's byte order.
    const uint32_t word =
        reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_))[x];
    return Color4B(static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word), 255);
}

// Cairo hands over the PNG in pieces, and the callback adds them to the string passed as its
// closure. After a failure the string may hold the part written so far.
bool FrameRenderer::encodePng(std::string& bytes) const {
    bytes.clear();
    const auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    return cairo_surface_write_to_png_stream(surface_, append, &bytes) == CAIRO_STATUS_SUCCESS;
}

bool FrameRenderer::writePng(const std::string& fullPath) const {
    std::string bytes;
    // The image is encoded in memory first, so a failed encoding does not touch the file at all.
    if (!encodePng(bytes) || !FileUtils::getInstance()->writeText(fullPath, bytes)) {
        QEL_LOGE("FrameRenderer: cannot write the image %s", fullPath.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
