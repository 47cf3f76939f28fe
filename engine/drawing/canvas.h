#pragma once
// Our CPU canvas: an RGBA pixel buffer with a logical size and a render scale.
// Drawing calls take logical coordinates; the canvas holds w*scale x h*scale
// pixels so that art drawn at 1/6 keeps its detail.
#include <cstdint>
#include <vector>

#include "engine/assets/assets.h"

namespace eng {

enum class Blend { Normal, Add, Subtract };

// What a canvas does with the drawing calls it is given.
enum class Raster {
    Now,       // drawn at once
    Deferred,  // clears and shapes are kept and drawn when the pixels are next
               // needed, so a light map refilled every step costs nothing
               // until it is shown; images are drawn at once
    Off,       // nothing is drawn: the frame of a step nobody looks at
};

// 0xRRGGBB colours, as the game's fields hold them.
constexpr uint32_t rgb(int r, int g, int b) {
    return (static_cast<uint32_t>(r & 255) << 16) | (static_cast<uint32_t>(g & 255) << 8) |
           static_cast<uint32_t>(b & 255);
}
constexpr uint32_t c_white = 0xFFFFFF, c_black = 0x000000, c_red = 0xFF0000,
                   c_yellow = 0xFFFF00, c_gray = 0x808080;

class Canvas {
public:
    Canvas();
    Canvas(int logical_w, int logical_h, double scale);
    Canvas(const Canvas&);
    Canvas(Canvas&&) noexcept;
    Canvas& operator=(const Canvas&);
    Canvas& operator=(Canvas&&) noexcept;
    ~Canvas();

    int logical_w() const { return lw_; }
    int logical_h() const { return lh_; }
    double scale() const { return scale_; }
    int pw() const { return img_.w; }  // pixels
    int ph() const { return img_.h; }
    // The pixels, with every kept drawing call carried out first.
    Image& image();
    const Image& image() const;

    void set_raster(Raster r);
    Raster raster() const { return raster_; }
    // A canvas drawn at once may keep the calls whose inputs stay as they are
    // (clears, shapes, images decoded from files) and draw them all band of
    // rows by band of rows when its pixels are next needed, or at finish():
    // a full-HD frame's dozen layers over the whole frame are then laid over
    // a band that stays in the processor's cache instead of going through
    // memory once each. The pixels are the same.
    void draw_in_bands(bool on);
    // Draws everything that waits, the rest of an opaque clear included: the
    // frame is finished.
    void finish() const;
    // False while drawing calls are left out.
    bool drawing() const { return raster_ != Raster::Off; }
    // An alpha that leaves every pixel as it was, whatever is drawn with it.
    static bool invisible(double alpha);
    // True when drawing calls were left out since the last clear, so the pixels
    // are not what was drawn. Reading them then says so on stderr, once.
    bool stale() const { return stale_; }
    // The pixels are to be taken as missing what was drawn (a copy of a frame
    // that was not drawn).
    void mark_stale() { stale_ = true; }

    // True when every pixel is known to be opaque (the frame after its
    // opaque clear); false when it may not be.
    bool opaque() const { return opaque_; }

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
    // A clear or a shape, with the origin it was drawn at; a deferred canvas
    // keeps a list of them.
    struct Shape {
        enum class Op : uint8_t { Clear, Rect, Ellipse, Outline, Gradient } op;
        Blend mode;
        double x1, y1, x2, y2, alpha, off_x, off_y;
        uint32_t colour, rim;
        // Device columns [x0, x1) and rows [y0, y1) it may touch, at `scale`.
        void reach(double scale, int& x0, int& y0, int& x1, int& y1) const;
        // A light cut into a map: a gradient taken away at full strength.
        bool cuts_light() const;
        bool operator==(const Shape&) const = default;
    };
    // Where shapes are drawn: rows [y0, y1) and columns [x0, x1) of the
    // canvas, row y at px + (y - y0) * stride. The whole canvas, or a band of
    // it laid straight over another canvas.
    struct Band {
        uint32_t* px;
        int stride, x0, y0, x1, y1;
        uint32_t* row(int y) const { return px + static_cast<size_t>(y - y0) * stride; }
    };
    // Kept shapes are drawn once this many wait, so a canvas drawn every step
    // and never shown holds a bounded list.
    static constexpr size_t kMaxKept = 1024;

    // A call kept to be drawn in bands, with the rows it may touch.
    struct Waiting;
    // Draws what waits to be drawn in bands: before a call drawn at once.
    void draw_waiting() const;
    // True while calls are kept to be drawn in bands.
    bool bands_wait() const { return banded_ && raster_ == Raster::Now; }
    // The rows a band of the band-by-band pass holds.
    int band_rows() const;
    void run_waiting(const Waiting& w, int first, int last) const;
    // True when the shape was kept to be drawn in bands.
    bool wait_in_bands(const Shape& s);

    // True when the call is to be left out (and the pixels go stale).
    bool skip();
    // True when the shape was kept for later.
    bool keep(const Shape& s);
    void draw_kept() const;
    // The pixels, made at their first use: a canvas that is only ever laid
    // over another from its kept shapes (the light map) holds none.
    uint32_t* pixels() const;
    Band whole() const { return Band{pixels(), img_.w, 0, 0, img_.w, img_.h}; }
    void run(const Shape& s, const Band& b) const;
    const Image& pixels_for_reading() const;
    // Lays a kept canvas that starts from an opaque clear over this one by
    // subtraction, band by band, without drawing the canvas itself (it keeps
    // its shapes): the light map over the frame. False when the canvas or
    // the placing does not allow it.
    bool subtract_kept(const Canvas& src, double x, double y);
    // The same for a map of lights alone cut into the darkness `dark` (not
    // black): the map's columns and rows start dx, dy into this canvas, and
    // columns [c0, c1) and rows [r0, r1) of this one are laid.
    void lay_cuts(const Canvas& src, int dx, int dy, int c0, int c1, int r0, int r1, uint32_t dark);

    // The drawing itself; const because the pixels are what the kept calls
    // make them.
    void clear_now(const Shape& s, const Band& b) const;
    void fill_rect_now(const Shape& s, const Band& b) const;
    void ellipse_now(const Shape& s, const Band& b) const;
    void gradient_ellipse_now(const Shape& s, const Band& b) const;

    int lw_ = 0, lh_ = 0;
    double scale_ = 1;
    Raster raster_ = Raster::Now;
    bool stale_ = false;
    // Logically const: the pixels as the kept calls make them. Reading a
    // deferred canvas draws what it kept.
    mutable Image img_;
    mutable std::vector<Shape> kept_;
    bool banded_ = false;
    mutable std::vector<Waiting> waiting_;
    // A light map as its lights made it, over the box they reach, kept while
    // the same lights are cut step after step: lights that stand still are
    // laid over the frame without being cut again.
    struct Composed {
        std::vector<Shape> shapes;  // what made `px`
        std::vector<Shape> last;    // the shapes laid the last time
        // Its pixels; or, where the darkness and every light are grey (and
        // so every pixel), one byte a pixel, the level of its three channels.
        std::vector<uint32_t> px;
        std::vector<uint8_t> grey;
        bool made() const { return !px.empty() || !grey.empty(); }
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the box, in device pixels
    };
    mutable Composed composed_;
    mutable bool stale_told_ = false;
    // Every pixel is known to be opaque: set by an opaque clear of the whole
    // canvas and kept by every blend mode (each leaves an opaque pixel
    // opaque), so sprites over the frame skip looking at its alpha.
    mutable bool opaque_ = false;
    // An opaque clear of a canvas drawn at once is written only where it
    // shows: the opaque images drawn straight after it (a backdrop's tiles)
    // put their pixels in its place, and what they leave is cleared by the
    // first other call, or read. Row y's columns [0, written_[y]) hold their
    // pixels; the rest are the clear's colour, `clear_px_`, in name only.
    mutable std::vector<int> written_;
    mutable uint32_t clear_px_ = 0;
    mutable bool unwritten_ = false;
    // Writes what of the clear waits.
    void write_clear() const;
};

}  // namespace eng
