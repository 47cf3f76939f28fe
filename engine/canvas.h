#pragma once
// Our CPU canvas: an RGBA pixel buffer with a logical size and a render scale.
// Drawing calls take logical coordinates; the canvas holds w*scale x h*scale
// pixels so that art drawn at 1/6 keeps its detail.
#include <cstdint>
#include <vector>

#include "engine/assets.h"

namespace eng {

enum class Blend { Normal, Add, Subtract };

// 0xRRGGBB colours, as the game's fields hold them.
constexpr uint32_t rgb(int r, int g, int b) {
    return (static_cast<uint32_t>(r & 255) << 16) | (static_cast<uint32_t>(g & 255) << 8) |
           static_cast<uint32_t>(b & 255);
}
constexpr uint32_t c_white = 0xFFFFFF, c_black = 0x000000, c_red = 0xFF0000,
                   c_yellow = 0xFFFF00, c_gray = 0x808080;

class Canvas {
public:
    Canvas() = default;
    Canvas(int logical_w, int logical_h, double scale);

    int logical_w() const { return lw_; }
    int logical_h() const { return lh_; }
    double scale() const { return scale_; }
    int pw() const { return img_.w; }  // pixels
    int ph() const { return img_.h; }
    Image& image() { return img_; }
    const Image& image() const { return img_; }

    // Pixel access in device pixels (0xAARRGGBB).
    uint32_t pixel(int px, int py) const;
    // The device pixel under a logical point.
    uint32_t pixel_at(double x, double y) const;

    void clear(uint32_t rgb, double alpha);
    // Blends one source pixel (straight alpha, 0..1) into the device pixel.
    void blend(int px, int py, uint32_t rgb, double alpha, Blend mode);

    // Fills the logical rectangle [x1,x2) x [y1,y2).
    void fill_rect(double x1, double y1, double x2, double y2, uint32_t rgb, double alpha, Blend mode);
    // Draws an image: its pixel (ox,oy) lands on logical (x,y); xs/ys scale one
    // image pixel to logical units; angle in degrees counter-clockwise.
    void draw_image(const Image& src, double ox, double oy, double x, double y, double xs,
                    double ys, double angle, uint32_t tint, double alpha, Blend mode);
    // Ellipse inside the logical box; `outline` draws a 1-unit rim.
    void ellipse(double x1, double y1, double x2, double y2, uint32_t rgb, double alpha,
                 bool outline, Blend mode);
    // Radial gradient from `centre` colour to `rim` colour inside the box.
    void gradient_ellipse(double x1, double y1, double x2, double y2, uint32_t centre,
                          uint32_t rim, double alpha, Blend mode);
    // Copies another canvas onto this one at logical (x,y), scaled to this one's scale.
    void draw_canvas(const Canvas& src, double x, double y, double xs, double ys, uint32_t tint,
                     double alpha, Blend mode);

    // Origin of logical coordinates (the view offset when this is the frame).
    double off_x = 0, off_y = 0;

private:
    int lw_ = 0, lh_ = 0;
    double scale_ = 1;
    Image img_;
};

}  // namespace eng
