#pragma once
// FreeType text for the drawing calls: layout (line breaks, wrapping,
// alignment) in logical units, and glyph drawing onto a canvas. Layout comes
// from the fonts' unscaled metrics, so lines break the same way at every
// render scale; only the glyph images are rasterised at the device size.
#include <cstdint>
#include <string_view>

#include "engine/drawing/canvas.h"
#include "engine/drawing/draw.h"

namespace eng::text_render {

struct Style {
    int font = 0;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    uint32_t colour = 0xFFFFFF;
    double alpha = 1;
    Blend blend = Blend::Normal;
    // A vertical two-colour gradient: `colour` along the top of each row of
    // letters, `colour_bottom` along its bottom.
    bool gradient = false;
    uint32_t colour_bottom = 0xFFFFFF;
};

// `sep` < 0: the font's own line height. `wrap` < 0: no wrapping.
double width(int font, std::string_view s, double sep, double wrap);
double height(int font, std::string_view s, double sep, double wrap);
// The font's own line height, in logical units.
double line_height(int font);

void draw(Canvas& c, const Style& st, double x, double y, std::string_view s, double sep,
          double wrap, double xs, double ys, double angle);

}  // namespace eng::text_render
