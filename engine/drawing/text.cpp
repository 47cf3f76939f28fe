// Text through FreeType. One FT_Face per font file, with one FT_Size per pixel
// size it is drawn at, and a glyph image cache per size. Layout uses the
// font's unscaled advances (font units times size / units per em), so the
// width of a text, and so its wrapping, does not depend on the render scale.
#include "engine/drawing/text_render.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/assets.h"

namespace eng::text_render {

namespace {

constexpr char32_t kParagraphSeparator = 0x2029;
constexpr int kMaxPixelSize = 512;

struct GlyphImage {
    Image img;  // white, coverage in alpha
    int left = 0, top = 0;
};

struct SizedFace {
    FT_Size size = nullptr;
    std::unordered_map<char32_t, GlyphImage> glyphs;
};

struct FontFile {
    FT_Face face = nullptr;  // null when the file could not be opened
    double upem = 2048;
    double ascender = 0, line_height = 0;  // font units
    std::unordered_map<char32_t, double> advance;  // font units
    std::unordered_map<int, SizedFace> sizes;      // by pixel size
};

struct Fonts {
    FT_Library lib = nullptr;
    bool lib_failed = false;
    std::unordered_map<std::string, std::unique_ptr<FontFile>> files;
    ~Fonts() {
        for (auto& [path, f] : files)
            if (f->face) FT_Done_Face(f->face);  // frees its sizes too
        if (lib) FT_Done_FreeType(lib);
    }
};

Fonts& fonts() {
    static Fonts f;
    return f;
}

FontFile& open_file(const std::string& path) {
    Fonts& fs = fonts();
    auto it = fs.files.find(path);
    if (it != fs.files.end()) return *it->second;
    auto f = std::make_unique<FontFile>();
    if (!fs.lib && !fs.lib_failed && FT_Init_FreeType(&fs.lib) != 0) {
        fs.lib_failed = true;
        fs.lib = nullptr;
        std::fprintf(stderr, "text: FreeType could not start; text is not drawn\n");
    }
    if (fs.lib && FT_New_Face(fs.lib, path.c_str(), 0, &f->face) != 0) {
        f->face = nullptr;
        std::fprintf(stderr, "text: cannot open font %s; text is measured roughly and not drawn\n",
                     path.c_str());
    }
    if (f->face) {
        f->upem = f->face->units_per_EM > 0 ? f->face->units_per_EM : 2048;
        f->ascender = f->face->ascender;
        f->line_height = f->face->height;
    }
    FontFile& out = *f;
    fs.files.emplace(path, std::move(f));
    return out;
}

// Characters that take no room and draw nothing.
bool invisible(char32_t c) { return c == kParagraphSeparator || c < 0x20 || c == 0x7F; }

struct Metrics {
    FontFile* file;
    double size;  // logical units per em

    double k() const { return size / file->upem; }
    double line_height() const { return file->face ? file->line_height * k() : size * 1.2; }
    double ascender() const { return file->face ? file->ascender * k() : size * 0.95; }
    double advance(char32_t c) const {
        if (invisible(c)) return 0;
        if (!file->face) return size * 0.6;
        auto it = file->advance.find(c);
        if (it == file->advance.end()) {
            double a = 0;
            const FT_UInt idx = FT_Get_Char_Index(file->face, c);
            if (FT_Load_Glyph(file->face, idx, FT_LOAD_NO_SCALE) == 0)
                a = static_cast<double>(file->face->glyph->metrics.horiAdvance);
            it = file->advance.emplace(c, a).first;
        }
        return it->second * k();
    }
};

Metrics metrics(int font) {
    const FontSlot& slot = assets::font(font);
    return Metrics{&open_file(slot.file), slot.size};
}

struct Line {
    size_t begin, end;  // code points of the text
    double width;
};

bool is_break(char32_t c) { return c == U'#' || c == U'\n'; }

// Rows of the text: "#" and "\n" end a row; with `wrap` >= 0 a row that would
// pass the wrap width breaks at its last space, and a word wider than the width
// stands alone on its row.
std::vector<Line> layout(const Metrics& m, const std::u32string& t, double wrap) {
    std::vector<double> pre(t.size() + 1, 0);
    for (size_t i = 0; i < t.size(); ++i) pre[i + 1] = pre[i] + (is_break(t[i]) ? 0 : m.advance(t[i]));
    auto w = [&](size_t a, size_t b) { return pre[b] - pre[a]; };

    std::vector<Line> lines;
    size_t pb = 0;
    while (true) {
        size_t pe = pb;
        while (pe < t.size() && !is_break(t[pe])) ++pe;
        if (wrap < 0) {
            lines.push_back({pb, pe, w(pb, pe)});
        } else {
            size_t start = pb, end = pb;  // the row so far
            bool empty = true;
            size_t ws = pb;
            while (true) {
                size_t we = ws;
                while (we < pe && t[we] != U' ') ++we;
                if (empty) {
                    end = we;
                    empty = false;
                } else if (w(start, we) > wrap) {
                    lines.push_back({start, end, w(start, end)});
                    start = ws;
                    end = we;
                } else {
                    end = we;
                }
                if (we >= pe) break;
                ws = we + 1;  // the space between words
            }
            lines.push_back({start, end, w(start, end)});
        }
        if (pe >= t.size()) break;
        pb = pe + 1;
    }
    return lines;
}

double row_height(const Metrics& m, double sep) { return sep < 0 ? m.line_height() : sep; }

const GlyphImage* glyph(FontFile& f, int px, char32_t c) {
    auto [sit, fresh] = f.sizes.try_emplace(px);
    SizedFace& sf = sit->second;
    if (fresh) {
        if (FT_New_Size(f.face, &sf.size) != 0) sf.size = nullptr;
    }
    if (!sf.size) return nullptr;
    auto it = sf.glyphs.find(c);
    if (it != sf.glyphs.end()) return &it->second;
    GlyphImage& g = sf.glyphs[c];
    if (FT_Activate_Size(sf.size) != 0 || FT_Set_Pixel_Sizes(f.face, 0, px) != 0) return &g;
    const FT_UInt idx = FT_Get_Char_Index(f.face, c);
    if (FT_Load_Glyph(f.face, idx, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return &g;
    const FT_Bitmap& bm = f.face->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return &g;
    g.left = f.face->glyph->bitmap_left;
    g.top = f.face->glyph->bitmap_top;
    g.img.w = static_cast<int>(bm.width);
    g.img.h = static_cast<int>(bm.rows);
    g.img.px.resize(static_cast<size_t>(g.img.w) * g.img.h);
    for (int y = 0; y < g.img.h; ++y) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < g.img.w; ++x)
            g.img.px[static_cast<size_t>(y) * g.img.w + x] = (uint32_t(row[x]) << 24) | 0xFFFFFFu;
    }
    return &g;
}

// The glyph coloured row by row, from `top` at the top of its text row to
// `bottom` at the row's bottom; `row_top` is where the glyph's first pixel row
// stands below the text row's top, `row_h` the row's height, both in glyph pixels.
Image gradient_glyph(const Image& g, double row_top, double row_h, uint32_t top, uint32_t bottom) {
    Image out = g;
    auto channel = [](uint32_t c, int shift) { return static_cast<double>((c >> shift) & 0xFF); };
    for (int y = 0; y < g.h; ++y) {
        const double t = row_h > 0 ? std::clamp((row_top + y + 0.5) / row_h, 0.0, 1.0) : 0;
        uint32_t rgb = 0;
        for (int shift : {16, 8, 0}) {
            const double v = channel(top, shift) + (channel(bottom, shift) - channel(top, shift)) * t;
            rgb |= static_cast<uint32_t>(std::lround(v)) << shift;
        }
        for (int x = 0; x < g.w; ++x) {
            uint32_t& p = out.px[static_cast<size_t>(y) * g.w + x];
            p = (p & 0xFF000000u) | rgb;
        }
    }
    return out;
}

}  // namespace

double line_height(int font) { return metrics(font).line_height(); }

double width(int font, std::string_view s, double /*sep*/, double wrap) {
    const Metrics m = metrics(font);
    double best = 0;
    for (const Line& l : layout(m, text::decode(s), wrap)) best = std::max(best, l.width);
    return best;
}

double height(int font, std::string_view s, double sep, double wrap) {
    const Metrics m = metrics(font);
    return static_cast<double>(layout(m, text::decode(s), wrap).size()) * row_height(m, sep);
}

void draw(Canvas& c, const Style& st, double x, double y, std::string_view s, double sep,
          double wrap, double xs, double ys, double angle) {
    if (s.empty() || !(xs != 0) || !(ys != 0) || !(st.alpha > 0)) return;
    if (!c.drawing()) {  // no layout for pixels nobody will see
        c.mark_stale();
        return;
    }
    const Metrics m = metrics(st.font);
    if (!m.file->face) return;
    const std::u32string t = text::decode(s);
    const std::vector<Line> lines = layout(m, t, wrap);
    const double lh = row_height(m, sep);
    const double block = lh * static_cast<double>(lines.size());
    double top = 0;
    if (st.valign == VAlign::Middle) top = -block / 2;
    else if (st.valign == VAlign::Bottom) top = -block;

    // Glyphs are rasterised at the size they cover on the device, so scaled-up
    // text stays sharp.
    const double dev = m.size * c.scale() * std::max(std::abs(xs), std::abs(ys));
    const int px = std::clamp(static_cast<int>(std::lround(dev)), 1, kMaxPixelSize);
    const double gx = xs * m.size / px, gy = ys * m.size / px;  // logical units per glyph pixel
    const double rad = angle * M_PI / 180.0;
    const double ca = angle == 0 ? 1 : std::cos(rad), sa = angle == 0 ? 0 : std::sin(rad);

    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        double pen = 0;
        if (st.halign == HAlign::Center) pen = -l.width / 2;
        else if (st.halign == HAlign::Right) pen = -l.width;
        const double base = top + lh * static_cast<double>(i) + m.ascender();
        for (size_t k = l.begin; k < l.end; ++k) {
            const char32_t ch = t[k];
            const double adv = m.advance(ch);
            if (!invisible(ch) && ch != U' ') {
                const GlyphImage* g = glyph(*m.file, px, ch);
                if (g && g->img.w > 0) {
                    // The pen point, scaled about the anchor, then turned about it.
                    const double qx = pen * xs, qy = base * ys;
                    const double wx = x + qx * ca + qy * sa, wy = y - qx * sa + qy * ca;
                    if (st.gradient) {
                        // Glyph pixels per logical unit of the unscaled text.
                        const double per_unit = px / m.size;
                        const double row_top = (m.ascender() - g->top / per_unit) * per_unit;
                        const Image tinted = gradient_glyph(g->img, row_top, lh * per_unit,
                                                            st.colour, st.colour_bottom);
                        c.draw_image(tinted, -g->left, g->top, wx, wy, gx, gy, angle, c_white,
                                     st.alpha, st.blend);
                    } else {
                        c.draw_image(g->img, -g->left, g->top, wx, wy, gx, gy, angle, st.colour,
                                     st.alpha, st.blend);
                    }
                }
            }
            pen += adv;
        }
    }
}

}  // namespace eng::text_render
