// The drawing calls of the game's draw handlers: one global drawing state
// (colour, alpha, font, alignment, blend), a stack of targets (the frame or
// surfaces), and the surfaces themselves. Also the UTF-8 helpers the game
// uses to count and cut texts in characters.
#include "engine/drawing/draw.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "engine/world/instance.h"
#include "engine/drawing/shader.h"
#include "engine/drawing/text_render.h"
#include "engine/world/world.h"

namespace eng {
namespace draw {

namespace {

// The start values. Black as the first colour: a light map filled before any
// drawing set a colour darkens nothing.
struct State {
    uint32_t colour = c_black;
    double alpha = 1;
    int font = 0;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    Blend blend = Blend::Normal;
};

State& state() {
    static State s;
    return s;
}

struct Surfaces {
    std::map<int, std::unique_ptr<Canvas>> by_id;
    int next_id = 1;  // never reused, so a stale id never names a new surface
    std::vector<int> targets;
};

// Never destroyed: the world, which outlives every other static, frees the
// surfaces of its instances when it ends.
Surfaces& surfaces() {
    static Surfaces& s = *new Surfaces;
    return s;
}

text_render::Style style() {
    const State& s = state();
    return text_render::Style{s.font, s.halign, s.valign, s.colour, s.alpha, s.blend};
}

}  // namespace

void set_colour(uint32_t rgb) { state().colour = rgb & 0xFFFFFFu; }
uint32_t colour() { return state().colour; }
void set_alpha(double a) { state().alpha = a; }
double alpha() { return state().alpha; }
void set_font(int slot) { state().font = slot; }
int font() { return state().font; }
void set_halign(HAlign h) { state().halign = h; }
void set_valign(VAlign v) { state().valign = v; }
HAlign halign() { return state().halign; }
VAlign valign() { return state().valign; }
void set_blend(Blend b) { state().blend = b; }
Blend blend() { return state().blend; }
void reset_state() { state() = State{}; }

// ---------------------------------------------------------------- sprites and shapes

void sprite(const Sprite* s, double frame, double x, double y) {
    sprite_ext(s, frame, x, y, 1, 1, 0, c_white, state().alpha);
}

void sprite_ext(const Sprite* s, double frame, double x, double y, double xs, double ys,
                double angle, uint32_t tint, double alpha) {
    if (!s || s->frames.empty()) return;
    Canvas& to = target();
    if (!to.drawing()) {  // a frame nobody looks at: not even the frame's index
        to.mark_stale();
        return;
    }
    // Nothing to draw: the frame's pixels are not even read (nor decoded).
    if (Canvas::invisible(alpha)) return;
    const int n = s->frame_count();
    double f = std::floor(frame);
    if (!std::isfinite(f)) f = 0;
    if (!(f >= 0 && f < n)) {  // most frames are in range already
        f = std::fmod(f, static_cast<double>(n));
        if (f < 0) f += n;
    }
    const Image& img = s->frames[static_cast<size_t>(f)];
    const double d = s->detail;
    to.draw_image(img, s->xorigin * d, s->yorigin * d, x, y, xs / d, ys / d, angle, tint, alpha,
                  state().blend);
}

void self(const Instance& inst) {
    if (!inst.sprite || !inst.visible) return;
    sprite_ext(inst.sprite, inst.frame, inst.x, inst.y, inst.xscale, inst.yscale, inst.angle,
               inst.tint, inst.alpha);
}

void rectangle(double x1, double y1, double x2, double y2, bool outline) {
    const State& s = state();
    Canvas& c = target();
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (!outline || x2 - x1 <= 2 || y2 - y1 <= 2) {
        c.fill_rect(x1, y1, x2, y2, s.colour, s.alpha, s.blend);
        return;
    }
    // A rim one unit wide, in four pieces that do not overlap.
    c.fill_rect(x1, y1, x2, y1 + 1, s.colour, s.alpha, s.blend);
    c.fill_rect(x1, y2 - 1, x2, y2, s.colour, s.alpha, s.blend);
    c.fill_rect(x1, y1 + 1, x1 + 1, y2 - 1, s.colour, s.alpha, s.blend);
    c.fill_rect(x2 - 1, y1 + 1, x2, y2 - 1, s.colour, s.alpha, s.blend);
}

void ellipse(double x1, double y1, double x2, double y2, bool outline) {
    const State& s = state();
    target().ellipse(x1, y1, x2, y2, s.colour, s.alpha, outline, s.blend);
}

void gradient_ellipse(double x1, double y1, double x2, double y2, uint32_t centre, uint32_t rim) {
    const State& s = state();
    target().gradient_ellipse(x1, y1, x2, y2, centre, rim, s.alpha, s.blend);
}

// ---------------------------------------------------------------- text

void text(double x, double y, std::string_view s) { text_ext_transformed(x, y, s, -1, -1, 1, 1, 0); }

void text_ext(double x, double y, std::string_view s, double sep, double wrap) {
    text_ext_transformed(x, y, s, sep, wrap, 1, 1, 0);
}

void text_transformed(double x, double y, std::string_view s, double xs, double ys, double angle) {
    text_ext_transformed(x, y, s, -1, -1, xs, ys, angle);
}

void text_ext_transformed(double x, double y, std::string_view s, double sep, double wrap,
                          double xs, double ys, double angle) {
    text_render::draw(target(), style(), x, y, s, sep, wrap, xs, ys, angle);
}

void text_ext_transformed_gradient(double x, double y, std::string_view s, double sep, double wrap,
                                   double xs, double ys, double angle, uint32_t top,
                                   uint32_t bottom, double alpha) {
    text_render::Style st = style();
    st.colour = top & 0xFFFFFFu;
    st.colour_bottom = bottom & 0xFFFFFFu;
    st.gradient = true;
    st.alpha = alpha;
    text_render::draw(target(), st, x, y, s, sep, wrap, xs, ys, angle);
}

double text_width(std::string_view s) { return text_render::width(state().font, s, -1, -1); }
double text_height(std::string_view s) { return text_render::height(state().font, s, -1, -1); }
double text_width_ext(std::string_view s, double sep, double wrap) {
    return text_render::width(state().font, s, sep, wrap);
}
double text_height_ext(std::string_view s, double sep, double wrap) {
    return text_render::height(state().font, s, sep, wrap);
}

// ---------------------------------------------------------------- surfaces

int surface_create(int w, int h, const Instance* owner) {
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        std::fprintf(stderr, "draw: cannot make a %dx%d surface\n", w, h);
        return -1;
    }
    Surfaces& ss = surfaces();
    const int id = ss.next_id++;
    ss.by_id[id] = std::make_unique<Canvas>(w, h, world().render_scale());
    ss.by_id[id]->set_raster(Raster::Deferred);  // drawn when shown, never in vain
    world().own_surface(id, owner ? owner : world().acting());
    return id;
}

bool surface_exists(int id) { return surfaces().by_id.count(id) > 0; }

void surface_free(int id) { surfaces().by_id.erase(id); }

void surface_set_target(int id) {
    if (!surface_exists(id)) {
        std::fprintf(stderr, "draw: surface %d does not exist; drawing goes on where it was\n", id);
        return;
    }
    surfaces().targets.push_back(id);
}

void surface_reset_target() {
    Surfaces& ss = surfaces();
    if (!ss.targets.empty()) ss.targets.pop_back();
}

Canvas& target() {
    Surfaces& ss = surfaces();
    // A target freed while in use hands drawing back to the frame.
    if (!ss.targets.empty()) {
        auto it = ss.by_id.find(ss.targets.back());
        if (it != ss.by_id.end()) return *it->second;
    }
    return world().frame();
}

void clear(uint32_t rgb, double alpha) { target().clear(rgb, alpha); }

void surface_draw(int id, double x, double y) {
    surface_draw_ext(id, x, y, 1, 1, c_white, state().alpha);
}

void surface_draw_ext(int id, double x, double y, double xs, double ys, uint32_t tint,
                      double alpha) {
    const Canvas* src = surface_canvas(id);
    if (!src) return;
    // A surface is drawn through the shader that is set, as its pixels would
    // pass through it on their way to the target.
    if (shader::current() >= 0 && target().drawing()) {
        target().draw_canvas(shader::apply(*src), x, y, xs, ys, tint, alpha, state().blend);
        return;
    }
    target().draw_canvas(*src, x, y, xs, ys, tint, alpha, state().blend);
}

void surface_copy_frame(int id) {
    Canvas* dst = surface_canvas(id);
    if (!dst) return;
    const Canvas& frame = world().frame();
    if (frame.stale()) {  // a frame nobody asked to see has no pixels to copy
        dst->mark_stale();
        return;
    }
    dst->clear(c_black, 0);  // every pixel is the copy's from here on
    if (dst->pw() == frame.pw() && dst->ph() == frame.ph()) {
        dst->image().px = frame.image().px;
        return;
    }
    // Sizes differ: the frame's top-left lands on the surface's, one logical
    // unit to one.
    const double ox = dst->off_x, oy = dst->off_y;
    dst->off_x = dst->off_y = 0;
    dst->draw_canvas(frame, 0, 0, 1, 1, c_white, 1, Blend::Normal);
    dst->off_x = ox;
    dst->off_y = oy;
}

int surface_width(int id) {
    const Canvas* c = surface_canvas(id);
    return c ? c->logical_w() : -1;
}

int surface_height(int id) {
    const Canvas* c = surface_canvas(id);
    return c ? c->logical_h() : -1;
}

Canvas* surface_canvas(int id) {
    Surfaces& ss = surfaces();
    auto it = ss.by_id.find(id);
    return it == ss.by_id.end() ? nullptr : it->second.get();
}

void surfaces_lose_all() {
    Surfaces& ss = surfaces();
    ss.by_id.clear();
    ss.targets.clear();
}

size_t surface_count() { return surfaces().by_id.size(); }
// Every member of Surfaces is saved here.
struct SavedState {
    struct Surface {
        int id;
        int w, h;
        double scale;
        double off_x, off_y;
        std::unique_ptr<Canvas> pixels;  // null when saved without pixels
    };
    State state;
    int next_id;
    std::vector<int> targets;
    std::vector<Surface> surfaces;
};

std::shared_ptr<const SavedState> save_state(bool pixels) {
    auto out = std::make_shared<SavedState>();
    const Surfaces& ss = surfaces();
    out->state = state();
    out->next_id = ss.next_id;
    out->targets = ss.targets;
    for (const auto& [id, c] : ss.by_id)
        out->surfaces.push_back({id, c->logical_w(), c->logical_h(), c->scale(), c->off_x,
                                 c->off_y, pixels ? std::make_unique<Canvas>(*c) : nullptr});
    return out;
}

void restore_state(const SavedState& s) {
    Surfaces& ss = surfaces();
    state() = s.state;
    ss.next_id = s.next_id;
    ss.targets = s.targets;
    std::map<int, std::unique_ptr<Canvas>> kept;
    for (const SavedState::Surface& saved : s.surfaces) {
        auto it = ss.by_id.find(saved.id);
        std::unique_ptr<Canvas> c;
        if (saved.pixels) c = std::make_unique<Canvas>(*saved.pixels);
        else if (it != ss.by_id.end() && it->second->logical_w() == saved.w &&
                 it->second->logical_h() == saved.h && it->second->scale() == saved.scale)
            c = std::move(it->second);
        else c = std::make_unique<Canvas>(saved.w, saved.h, saved.scale);
        c->off_x = saved.off_x;
        c->off_y = saved.off_y;
        kept[saved.id] = std::move(c);
    }
    ss.by_id = std::move(kept);
}

}  // namespace draw

// ---------------------------------------------------------------- UTF-8

namespace text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at byte i and its length in bytes. A malformed sequence is
// one replacement character per byte, so every byte is counted exactly once.
char32_t next(std::string_view s, size_t i, size_t& len) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    len = 1;
    if (c < 0x80) return c;
    size_t n;
    char32_t cp, min;
    if ((c & 0xE0) == 0xC0) { n = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { n = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { n = 4; cp = c & 0x07; min = 0x10000; }
    else return kReplacement;
    if (i + n > s.size()) return kReplacement;
    for (size_t k = 1; k < n; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (d & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    len = n;
    return cp;
}

// Byte offset of code point `index` (the end when the text is shorter).
size_t offset(std::string_view s, size_t index) {
    size_t i = 0, len;
    for (size_t k = 0; k < index && i < s.size(); ++k) {
        next(s, i, len);
        i += len;
    }
    return i;
}

}  // namespace

size_t length(std::string_view utf8) {
    size_t n = 0, len;
    for (size_t i = 0; i < utf8.size(); i += len, ++n) next(utf8, i, len);
    return n;
}

std::string copy(std::string_view utf8, size_t first, size_t count) {
    const size_t a = offset(utf8, first);
    const size_t b = a + offset(utf8.substr(a), count);
    return std::string(utf8.substr(a, b - a));
}

std::string char_at(std::string_view utf8, size_t index) { return copy(utf8, index, 1); }

std::u32string decode(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    size_t len;
    for (size_t i = 0; i < utf8.size(); i += len) out.push_back(next(utf8, i, len));
    return out;
}

std::string encode(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Whole numbers are written without a fraction, however large; others with
// at most six decimals, trailing zeros dropped.
std::string number(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[400];
    if (v == std::floor(v)) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
    } else {
        std::snprintf(buf, sizeof buf, "%.6f", v);
        std::string s(buf);
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s == "-0" ? "0" : s;
    }
    std::string s(buf);
    return s == "-0" ? "0" : s;
}

}  // namespace text
}  // namespace eng
