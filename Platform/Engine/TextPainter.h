// Text drawn for real with cairo: the fonts the frame renderer uses and the placing of a label's
// lines in its box.
//
// A label's font file (.ttf, .otf, .ttc) is read through the file layer, so signed fonts work too,
// and loaded with FreeType once per process. A system font name, a missing font and a font that
// does not load (logged once) draw in the default face: DejaVu Sans from the system's fonts, or
// cairo's own sans-serif where it is not installed. Lines are the engine's own (Label's wrapping),
// placed by the label's alignment in its content box, one line every 1.2 x font size; a line that
// the real font makes wider than the box is narrowed to fit, so text stays inside the box that the
// engine's metrics gave the label. The outline is stroked under the fill.
#pragma once

#include <string>

#include "Engine/Types.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace engine {

struct DrawCommand;

class TextPainter {
public:
    // The face for a label's font name; owned by the process-wide font store, never null.
    static cairo_font_face_t* faceFor(const std::string& font);

    // Draws a label command. `cr`'s matrix maps the label's node space (y up) to the image.
    // `solid` fills the glyphs opaque, for stencils.
    static void drawLabel(cairo_t* cr, const DrawCommand& label, bool solid);

    // One line of the default face centred in a box given with y down (`cr`'s space), narrowed
    // to fit its width.
    static void drawCentred(cairo_t* cr, const std::string& text, const Rect& box, float fontSize,
                            const Color4F& color);
};

}  // namespace engine
