/*
 * Derives speed and direction on demand from hspeed and vspeed, and works out the collision
 * rectangle from mask, scale and angle. The setters also store the heading in dir_memory_, which
 * direction() falls back on once both components are zero.
 */
#include "engine/instance.h"

#include <algorithm>
#include <cmath>

#include "engine/draw.h"
#include "engine/world.h"

namespace eng {

double Instance::speed() const { return std::hypot(hspeed, vspeed); }

double Instance::direction() const {
    if (hspeed == 0 && vspeed == 0) return dir_memory_;
    return point_direction(0, 0, hspeed, vspeed);
}

void Instance::set_motion(double dir, double spd) {
    dir_memory_ = dir;
    hspeed = lengthdir_x(spd, dir);
    vspeed = lengthdir_y(spd, dir);
}

// direction() is read before the velocity changes, so set_speed(0) and then set_speed(5) moves off
// along the old heading.
void Instance::set_speed(double s) { set_motion(direction(), s); }
void Instance::set_direction(double d) { set_motion(d, speed()); }

void Instance::set_velocity(double h, double v) {
    hspeed = h;
    vspeed = v;
    if (h != 0 || v != 0) dir_memory_ = point_direction(0, 0, h, v);
}

void Instance::stop() {
    // Must precede the zeroing: hspeed and vspeed are public, so direct writes may have left
    // dir_memory_ out of date.
    dir_memory_ = direction();
    hspeed = 0;
    vspeed = 0;
}

bool Instance::has_mask() const {
    const Sprite* m = mask ? mask : sprite;
    return m && m->mask_right > m->mask_left && m->mask_bottom > m->mask_top;
}

Rect Instance::bbox() const {
    const Sprite* m = mask ? mask : sprite;
    if (!m) return Rect{x, y, x, y};
    // The mask rectangle relative to the origin, scaled, then turned.
    double l = (m->mask_left - m->xorigin) * xscale, r = (m->mask_right - m->xorigin) * xscale;
    double t = (m->mask_top - m->yorigin) * yscale, b = (m->mask_bottom - m->yorigin) * yscale;
    // A negative scale flips the edges: mask 0 to 16, origin 4, xscale -1 gives 4 and -12.
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    // fmod keeps the sign, so -90 becomes 270; 720 becomes 0 and skips the rotation.
    double a = std::fmod(angle, 360.0);
    if (a < 0) a += 360;
    if (a == 0) return Rect{x + l, y + t, x + r, y + b};
    // Bounding box of the turned rectangle (counter-clockwise, y down).
    double c = lengthdir_x(1, a), s = -lengthdir_y(1, a);
    double xs[4] = {l, r, r, l}, ys[4] = {t, t, b, b};
    double minx = 1e300, maxx = -1e300, miny = 1e300, maxy = -1e300;
    for (int i = 0; i < 4; ++i) {
        double rx = xs[i] * c + ys[i] * s;
        double ry = -xs[i] * s + ys[i] * c;
        minx = std::min(minx, rx);
        maxx = std::max(maxx, rx);
        miny = std::min(miny, ry);
        maxy = std::max(maxy, ry);
    }
    return Rect{x + minx, y + miny, x + maxx, y + maxy};
}

void Instance::on_draw() { draw::self(*this); }

}  // namespace eng
