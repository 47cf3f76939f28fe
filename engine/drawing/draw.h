#pragma once
// The drawing calls the game's draw handlers use. They draw into the current
// target: the frame (room coordinates, shifted by the view), the view layer
// during "draw over the view" (view coordinates), or a surface.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/assets.h"
#include "engine/drawing/canvas.h"

namespace eng {
class Instance;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

namespace draw {

// Global drawing state, shared by everything that draws.
void set_colour(uint32_t rgb);
uint32_t colour();
void set_alpha(double a);
double alpha();
void set_font(int slot);
int font();
void set_halign(HAlign h);
void set_valign(VAlign v);
HAlign halign();
VAlign valign();
void set_blend(Blend b);
Blend blend();
// Resets colour, alpha, font, alignment and blend to their start values.
void reset_state();

void sprite(const Sprite* s, double frame, double x, double y);
void sprite_ext(const Sprite* s, double frame, double x, double y, double xs, double ys,
                double angle, uint32_t tint, double alpha);
// The ordinary drawing of an instance: its sprite, frame, scale, angle, tint, alpha.
void self(const Instance& inst);

void rectangle(double x1, double y1, double x2, double y2, bool outline);
void ellipse(double x1, double y1, double x2, double y2, bool outline);
void gradient_ellipse(double x1, double y1, double x2, double y2, uint32_t centre, uint32_t rim);

// Text. "#" is a line break; `sep` < 0 uses the font's own line height;
// `wrap` < 0 means no wrapping (wrap at spaces when the line passes `wrap`).
void text(double x, double y, std::string_view s);
void text_ext(double x, double y, std::string_view s, double sep, double wrap);
void text_transformed(double x, double y, std::string_view s, double xs, double ys, double angle);
void text_ext_transformed(double x, double y, std::string_view s, double sep, double wrap,
                          double xs, double ys, double angle);
// As text_ext_transformed, in a vertical gradient from `top` (the top of each
// row of letters) to `bottom` (its bottom), at `alpha`; the drawing colour and
// alpha are left as they are.
void text_ext_transformed_gradient(double x, double y, std::string_view s, double sep, double wrap,
                                   double xs, double ys, double angle, uint32_t top,
                                   uint32_t bottom, double alpha);
double text_width(std::string_view s);
double text_height(std::string_view s);
double text_width_ext(std::string_view s, double sep, double wrap);
double text_height_ext(std::string_view s, double sep, double wrap);

// Surfaces: canvases at logical size w x h (times the render scale), addressed by id.
// A surface belongs to `owner`, or when none is named to the instance whose
// event made it, and the engine frees it when that instance goes, however it
// goes. One made outside every event lives until it is freed.
int surface_create(int w, int h, const Instance* owner = nullptr);
bool surface_exists(int id);
void surface_free(int id);
void surface_set_target(int id);  // nests: reset returns to the previous target
void surface_reset_target();
void clear(uint32_t rgb, double alpha);
void surface_draw(int id, double x, double y);
void surface_draw_ext(int id, double x, double y, double xs, double ys, uint32_t tint, double alpha);
// Copies the last finished frame into a surface (pause snapshot). A frame that
// was not drawn (its step asked for no pixels) leaves the surface marked stale.
void surface_copy_frame(int id);
int surface_width(int id);
int surface_height(int id);
Canvas* surface_canvas(int id);
// Loses every surface (as a display change would); owners rebuild them.
void surfaces_lose_all();
// How many surfaces exist (tests and the soak tool watch for leaks).
size_t surface_count();

// The current target (engine use and tests).
Canvas& target();

// The drawing state, the targets and every surface, for the engine's
// whole-state save. Without pixels only the surfaces' ids and sizes are kept:
// a restore frees the surfaces made since and makes the ones freed since
// again, blank, so every id an instance holds names what it named before.
struct SavedState;
std::shared_ptr<const SavedState> save_state(bool pixels);
void restore_state(const SavedState& s);

}  // namespace draw

// Text helpers used by the game for lengths and cuts, in code points.
namespace text {
size_t length(std::string_view utf8);                       // code points
std::string copy(std::string_view utf8, size_t first, size_t count);  // by code points
std::string char_at(std::string_view utf8, size_t index);   // one code point, 0-based
std::u32string decode(std::string_view utf8);
std::string encode(std::u32string_view s);
std::string number(double v);  // whole numbers without a fraction, "-993"
}  // namespace text

}  // namespace eng
