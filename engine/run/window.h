#pragma once
// The window: SDL2 shows the finished frame and delivers keyboard, mouse, touch
// and game-controller input. Nothing here is used by headless runs.
#include <string>

#include "engine/drawing/canvas.h"

namespace eng::window {

bool open(const std::string& title, int w, int h);
void close();
bool is_open();
// Feeds SDL2's events into the input layer (mouse positions turned into room
// coordinates through the view). Returns false when the window was closed.
bool pump_events();
// Shows the frame at the largest whole multiple of its size that fits the
// window, centred between black bars, or shrunk to fit when even once is too
// big; the pointer is mapped back through the same box.
void present(const Canvas& frame);
// The render scale at which a view of view_w x view_h fills an area of
// area_w x area_h best by whole multiples: from 1 to `largest`.
int render_scale_for(int area_w, int area_h, double view_w, double view_h, int largest);
// That scale for the window as it stands now, or 0 with no window.
int fitting_render_scale(int largest);
// What the window shows, read back from its renderer (0xAARRGGBB, the
// window's size); empty with no window. Exact on SDL's software renderer.
Image shown();
// The renderer SDL gave the window ("software", "opengl", ...); "" with none.
std::string renderer_name();
// Resizes the window. Headless, the size is kept and the window queries
// answer with it, as a window of that size would.
void set_size(int w, int h);
// Headless: back to the view's port as the window's size (a new run).
void forget_headless_size();

// How many of the joysticks connected now SDL's game-controller layer takes
// as pads, with the mappings of the game's folder; 0 when the layer cannot
// start. Needs no window.
int connected_pads();

// Display and window queries (headless runs answer with the view's numbers).
int window_width();
int window_height();
int display_width();
int display_height();
bool fullscreen();
// "Horizontal Screen", "Horizontal Flipped Screen", "Vertical Screen",
// "Vertical Flipped Screen", or "" when unknown.
std::string orientation();

}  // namespace eng::window
