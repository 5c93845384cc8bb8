/*
 * Draws text through cairo using faces kept for the whole process. The font store maps a font name
 * to a face, loading it by FreeType on first request and falling back to a default face. Label
 * drawing splits the text into lines, places each baseline in the box and gathers the glyph
 * outlines of all the lines into one path, which is then filled, or stroked and filled. The
 * single-line method shares the same font options and line placing but works directly in y-down
 * coordinates.
 */
#include "Engine/TextPainter.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <vector>

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "Engine/DrawRecorder.h"
#include "Engine/FileUtils.h"
#include "Engine/Label.h"
#include "Engine/Log.h"

namespace engine {
namespace {

constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Compares the text after the last dot without regard to case, so "Title.TTF" counts as a font
// file and a name without a dot does not.
bool isFontFile(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "ttf" || extension == "otf" || extension == "ttc";
}

// Every face the renderers have used, for the life of the process: cairo keeps faces in caches
// of its own beyond any renderer, so the FreeType library and the font bytes stay with them.
class FontStore {
public:
    static FontStore& instance() {
        static FontStore* const store = new FontStore();  // lives to the end of the process
        return *store;
    }

    // The face finally chosen is remembered under the requested name, even when it is the default
    // one, so a font that failed is neither read nor logged again. Several names may share one
    // face; callers must not destroy it.
    cairo_font_face_t* faceFor(const std::string& font) {
        const auto found = faces_.find(font);
        if (found != faces_.end()) return found->second;
        cairo_font_face_t* face = isFontFile(font) ? loadFromFileLayer(font) : nullptr;
        if (face == nullptr) face = defaultFace();
        faces_.emplace(font, face);
        return face;
    }

private:
    FontStore() {
        // A failed start leaves the library null, which both loaders check before they call
        // FreeType.
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }

    // Takes over the FreeType face: on failure both the cairo face and the FreeType face are
    // released here, so callers have nothing to clean up.
    cairo_font_face_t* wrap(FT_Face ftFace) {
        cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
        if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(face);
            FT_Done_Face(ftFace);
            return nullptr;
        }
        return face;
    }

    cairo_font_face_t* loadFromFileLayer(const std::string& font) {
        FileUtils* const files = FileUtils::getInstance();
        if (library_ == nullptr || !files->isFileExist(font)) return nullptr;  // the label logged it
        auto bytes = std::make_unique<std::vector<uint8_t>>();
        FT_Face ftFace = nullptr;
        if (!files->readBytes(font, *bytes) ||
            FT_New_Memory_Face(library_, bytes->data(), static_cast<FT_Long>(bytes->size()), 0, &ftFace) != 0) {
            QEL_LOGE("TextPainter: font \"%s\" does not load; drawing in the default face", font.c_str());
            return nullptr;
        }
        cairo_font_face_t* face = wrap(ftFace);
        // FreeType reads from this buffer for as long as the face lives and makes no copy of it.
        // Moving the pointer keeps the bytes at the same address, even when the outer vector
        // grows.
        if (face != nullptr) fontBytes_.push_back(std::move(bytes));
        return face;
    }

    cairo_font_face_t* defaultFace() {
        // Set once on the first fallback, so the search and its warning are not repeated.
        if (default_ != nullptr) return default_;
        FT_Face ftFace = nullptr;
        if (library_ != nullptr && FT_New_Face(library_, kDefaultFontFile, 0, &ftFace) == 0) default_ = wrap(ftFace);
        if (default_ == nullptr) {
            QEL_LOGW("TextPainter: %s is not installed; drawing text in cairo's sans-serif", kDefaultFontFile);
            default_ = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        }
        return default_;
    }

    FT_Library library_ = nullptr;
    cairo_font_face_t* default_ = nullptr;
    std::map<std::string, cairo_font_face_t*> faces_;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> fontBytes_;
};

// Plain grey antialiasing without hinting, so an image does not depend on the machine's font
// settings.
void useSteadyFontOptions(cairo_t* cr) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // With metric hinting off, advances are not rounded to whole pixels, so measured widths stay
    // in proportion to the font size.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    // Cairo has copied the options into the context, so they can be freed here.
    cairo_font_options_destroy(options);
}

// Adds one line's glyphs to the path at `baseline` (y down), narrowed to `boxWidth` when it is
// wider (boxWidth <= 0: no limit) and placed by `align` (0 left, 0.5 centre, 1 right).
void lineAt(cairo_t* cr, const std::string& line, double boxWidth, double align, double baseline) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, line.c_str(), &extents);
    const double width = extents.x_advance;
    const double squeeze = boxWidth > 0 && width > boxWidth ? boxWidth / width : 1.0;
    const double x = boxWidth > 0 ? (boxWidth - width * squeeze) * align : 0.0;
    // Save and restore cover the matrix but not the path, so the squeeze ends with this line while
    // its outlines stay and add up with those of the other lines.
    cairo_save(cr);
    cairo_translate(cr, x, baseline);
    cairo_scale(cr, squeeze, 1.0);
    cairo_move_to(cr, 0, 0);
    cairo_text_path(cr, line.c_str());
    cairo_restore(cr);
}

}  // namespace

cairo_font_face_t* TextPainter::faceFor(const std::string& font) { return FontStore::instance().faceFor(font); }

void TextPainter::drawLabel(cairo_t* cr, const DrawCommand& label, bool solid) {
    if (label.text.empty() || label.fontSize <= 0) return;
    const std::vector<std::string> lines = Label::layoutLines(label.text, label.fontSize, label.wrapWidth);
    const double width = label.size.width;
    const double height = label.size.height;
    const double lineHeight = label.fontSize * Label::kLineHeight;
    const double total = lineHeight * static_cast<double>(lines.size());
    double top = 0;  // y down from the box's top
    // With a box 100 high and two lines of 24, centring starts at 26 and bottom alignment at 52.
    // Text taller than the box gives a negative start and sticks out above.
    if (label.vAlign == TextVAlignment::Center) top = (height - total) / 2;
    if (label.vAlign == TextVAlignment::Bottom) top = height - total;
    const double align = label.hAlign == TextHAlignment::Center ? 0.5 : label.hAlign == TextHAlignment::Right ? 1.0 : 0.0;

    cairo_save(cr);
    // Flips the node's y-up space so that y runs down from the top of the box; without it the
    // glyphs would come out upside down.
    cairo_translate(cr, 0, height);
    cairo_scale(cr, 1, -1);
    useSteadyFontOptions(cr);
    cairo_set_font_face(cr, faceFor(label.font));
    cairo_set_font_size(cr, label.fontSize);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    // Shares the spare line height equally above and below the font: a line of 24 with ascent 18
    // and descent 5 puts the baseline at 18.5.
    const double inLine = (lineHeight - (font.ascent + font.descent)) / 2 + font.ascent;
    // Drops any path the caller left in the context, which cairo_save does not set aside.
    cairo_new_path(cr);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lineAt(cr, lines[i], width, align, top + lineHeight * static_cast<double>(i) + inLine);
    }
    // A stencil needs the glyph shape alone, so colours, opacity and outline are passed over.
    if (solid) {
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    const double opacity = label.opacity / 255.0;
    // Multiplies the two colours on a 0 to 1 scale: text 255 with tint 128 gives about 0.5. The
    // outline colour is not tinted.
    const auto channel = [](uint8_t text, uint8_t tint) { return text / 255.0 * tint / 255.0; };
    if (label.outlineWidth > 0) {
        cairo_set_source_rgba(cr, label.outlineColor.r / 255.0, label.outlineColor.g / 255.0,
                              label.outlineColor.b / 255.0, label.outlineColor.a / 255.0 * opacity);
        // A stroke is centred on the glyph's edge, so twice the width leaves the wanted width
        // outside; the fill is painted over the inner half.
        cairo_set_line_width(cr, 2.0 * label.outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Keeps the path, which the fill below still needs.
        cairo_stroke_preserve(cr);
    }
    cairo_set_source_rgba(cr, channel(label.textColor.r, label.color.r), channel(label.textColor.g, label.color.g),
                          channel(label.textColor.b, label.color.b), label.textColor.a / 255.0 * opacity);
    cairo_fill(cr);
    cairo_restore(cr);
}

void TextPainter::drawCentred(cairo_t* cr, const std::string& text, const Rect& box, float fontSize,
                              const Color4F& color) {
    if (text.empty() || fontSize <= 0) return;
    cairo_save(cr);
    useSteadyFontOptions(cr);
    // A name without a font extension selects the default face.
    cairo_set_font_face(cr, faceFor(std::string()));
    cairo_set_font_size(cr, fontSize);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_translate(cr, box.origin.x, box.origin.y);
    cairo_new_path(cr);
    // Centres the font's ascent and descent, not the ink of this text: in a box 40 high, ascent 15
    // and descent 5 put the baseline at 25.
    lineAt(cr, text, box.size.width, 0.5, (box.size.height - (font.ascent + font.descent)) / 2 + font.ascent);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace engine
