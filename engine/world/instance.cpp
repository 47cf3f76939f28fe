/*
 * Keeps an instance's velocity and its speed and direction in agreement, places its mask in the
 * room, and answers the shape tests. The motion setters write hspeed and vspeed and note what was
 * asked for, so the getters can return it until the velocity changes. Each watched test gets its
 * answer from an unwatched twin, then reports it to one global watcher. Tests work from bbox(),
 * and those with a diamond in them go beyond comparing boxes.
 */
#include "engine/world/instance.h"

#include <algorithm>
#include <cmath>

#include "engine/drawing/draw.h"
#include "engine/world/world.h"

namespace eng {

namespace {
// Not owned here: the watcher must outlive its time in this pointer, or be replaced by nullptr
// first.
OverlapWatcher* g_watcher = nullptr;
}  // namespace

void watch_overlaps(OverlapWatcher* w) { g_watcher = w; }
OverlapWatcher* overlap_watcher() { return g_watcher; }

double Instance::speed() const {
    // The comparison is exact on purpose: a direct write that changes hspeed or vspeed makes the
    // memory stale without any call, and the speed is then worked out afresh.
    if (speed_set_ && hspeed == set_h_ && vspeed == set_v_) return speed_memory_;
    return std::hypot(hspeed, vspeed);
}

double Instance::direction() const {
    if (hspeed == 0 && vspeed == 0) return dir_memory_;
    if (speed_set_ && hspeed == set_h_ && vspeed == set_v_) return dir_memory_;
    return point_direction(0, 0, hspeed, vspeed);
}

// Call it after hspeed and vspeed are written, since it copies them as the key for the memory.
// direction() trusts the same key, so dir_memory_ must be right by then too.
void Instance::remember_speed(double s) {
    speed_memory_ = s;
    set_h_ = hspeed;
    set_v_ = vspeed;
    speed_set_ = true;
}

void Instance::set_motion(double dir, double spd) {
    // fmod gives back a direction already in range as it is.
    double d = dir >= 0 && dir < 360 ? dir : std::fmod(dir, 360.0);
    // fmod keeps the sign: -90 stays -90 and becomes 270 here, while 450 has already become 90.
    if (d < 0) d += 360;
    dir_memory_ = d;
    double h, v;
    lengthdir(spd, d, h, v);
    hspeed = h;
    vspeed = v;
    remember_speed(spd);
}

// A stopped instance sets off in its remembered direction. A negative speed moves it backwards,
// and both values still read back as set.
void Instance::set_speed(double s) { set_motion(direction(), s); }
void Instance::set_direction(double d) { set_motion(d, speed()); }

void Instance::set_velocity(double h, double v) {
    hspeed = h;
    vspeed = v;
    speed_set_ = false;
    if (h != 0 || v != 0) dir_memory_ = point_direction(0, 0, h, v);
}

void Instance::stop() {
    // Read before the velocity is cleared, so a heading that came from direct writes to hspeed or
    // vspeed survives the stop.
    dir_memory_ = direction();
    hspeed = 0;
    vspeed = 0;
    remember_speed(0);
}

void Instance::move_towards(double px, double py, double spd) {
    set_motion(point_direction(x, y, px, py), spd);
}

Rect Instance::bbox() const {
    const Sprite* m = mask ? mask : sprite;
    if (!m) return Rect{x, y, x, y};
    // The mask rectangle relative to the origin, scaled, then turned.
    double l = (m->mask_left - m->xorigin) * xscale, r = (m->mask_right - m->xorigin) * xscale;
    double t = (m->mask_top - m->yorigin) * yscale, b = (m->mask_bottom - m->yorigin) * yscale;
    // A negative scale mirrors the sides: a mask from 0 to 16 with origin 4 and xscale -1 gives 4
    // and -12, swapped to -12 and 4.
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    if (angle == 0) return Rect{x + l, y + t, x + r, y + b};  // nearly always: no turn to undo
    double a = std::fmod(angle, 360.0);
    if (a < 0) a += 360;
    if (a == 0) return Rect{x + l, y + t, x + r, y + b};
    // Bounding box of the turned rectangle (counter-clockwise, y down).
    double c, s;
    lengthdir(1, a, c, s);  // one sine and cosine for both: (c, -s)
    s = -s;
    double xs[4] = {l, r, r, l}, ys[4] = {t, t, b, b};
    double minx = 1e300, maxx = -1e300, miny = 1e300, maxy = -1e300;
    // With l=0, r=10, t=0, b=4 and a quarter turn (c=0, s=1), the corners span x 0 to 4 and y -10
    // to 0.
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

namespace {

struct Shape {
    Rect box;
    bool diamond;
};

// A convex outline's extent along an axis.
void project(const Shape& s, double nx, double ny, double& lo, double& hi) {
    const Rect& b = s.box;
    double xs[4], ys[4];
    // Four corners are enough, because a convex outline reaches its furthest along any axis at a
    // corner.
    if (s.diamond) {
        double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
        xs[0] = b.left;  ys[0] = cy;
        xs[1] = b.right; ys[1] = cy;
        xs[2] = cx;      ys[2] = b.top;
        xs[3] = cx;      ys[3] = b.bottom;
    } else {
        xs[0] = b.left;  ys[0] = b.top;
        xs[1] = b.right; ys[1] = b.top;
        xs[2] = b.left;  ys[2] = b.bottom;
        xs[3] = b.right; ys[3] = b.bottom;
    }
    lo = 1e300;
    hi = -1e300;
    for (int i = 0; i < 4; ++i) {
        double v = xs[i] * nx + ys[i] * ny;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
}

// Separating axes: the box axes, then each diamond's two edge normals.
// `closed` counts touching as meeting (rectangle queries with bounds included).
bool shapes_meet(const Shape& a, const Shape& b, bool closed) {
    auto apart = [closed](double alo, double ahi, double blo, double bhi) {
        return closed ? (ahi < blo || bhi < alo) : (ahi <= blo || bhi <= alo);
    };
    if (apart(a.box.left, a.box.right, b.box.left, b.box.right) ||
        apart(a.box.top, a.box.bottom, b.box.top, b.box.bottom))
        return false;
    for (const Shape* d : {&a, &b}) {
        if (!d->diamond) continue;
        double hx = (d->box.right - d->box.left) / 2, hy = (d->box.bottom - d->box.top) / 2;
        // A flat diamond has no usable normals (the division below would be by zero) and meets
        // nothing. Written this way round, the test also turns away NaN.
        if (!(hx > 0) || !(hy > 0)) return false;
        for (double sgn : {1.0, -1.0}) {
            // For a diamond in the box 0 to 8 both ways, the normal (0.25, 0.25) gives it the
            // extent 1 to 3. A box from (7, 7) to (10, 10) starts at 3.5, so they are apart
            // although their boxes overlap.
            double nx = 1 / hx, ny = sgn / hy;
            double alo, ahi, blo, bhi;
            project(a, nx, ny, alo, ahi);
            project(b, nx, ny, blo, bhi);
            if (apart(alo, ahi, blo, bhi)) return false;
        }
    }
    return true;
}

}  // namespace

bool Instance::covers(double px, double py) const {
    const bool met = covers_point(px, py);
    // Misses are reported as well as hits.
    if (g_watcher) g_watcher->region(*this, met);
    return met;
}

bool Instance::covers_point(double px, double py) const {
    if (!has_mask()) return false;
    Rect b = bbox();
    if (!b.contains(px, py)) return false;
    if (mask_shape == MaskShape::Box) return true;
    double hx = (b.right - b.left) / 2, hy = (b.bottom - b.top) / 2;
    // Neither half can be zero here, as contains() has passed. In a box 0 to 8 both ways, (4, 1)
    // gives 0 + 0.75 and is inside; (7, 7) gives 1.5 and is outside.
    return std::fabs(px - (b.left + hx)) / hx + std::fabs(py - (b.top + hy)) / hy < 1;
}

bool Instance::overlaps_at(double at_x, double at_y, const Instance& other) const {
    const bool met = shapes_overlap_at(at_x, at_y, other);
    if (g_watcher) g_watcher->instances(*this, at_x, at_y, other, met);
    return met;
}

bool Instance::shapes_overlap_at(double at_x, double at_y, const Instance& other) const {
    if (!has_mask() || !other.has_mask()) return false;
    Rect r = bbox();
    // The box is shifted instead of the instance, so no watched field is written and nothing is
    // woken by a mere question.
    double dx = at_x - x, dy = at_y - y;
    Shape a{Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}, mask_shape == MaskShape::Diamond};
    Shape b{other.bbox(), other.mask_shape == MaskShape::Diamond};
    // Needed before shapes_meet, which does not itself turn away a plain box of no size.
    if (a.box.empty() || b.box.empty()) return false;
    if (!a.diamond && !b.diamond) return a.box.overlaps(b.box);
    return shapes_meet(a, b, false);
}

bool Instance::meets_rect(double x1, double y1, double x2, double y2) const {
    const bool met = shape_meets_rect(x1, y1, x2, y2);
    if (g_watcher) g_watcher->region(*this, met);
    return met;
}

bool Instance::shape_meets_rect(double x1, double y1, double x2, double y2) const {
    if (!has_mask()) return false;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    Rect b = bbox();
    if (b.empty()) return false;
    // The query's bounds are closed but the mask's right and bottom are open: for a mask 0 to 8, a
    // query ending at 0 meets it and one starting at 8 does not. A query of no size still works as
    // a point.
    if (mask_shape == MaskShape::Box) return b.left <= x2 && x1 < b.right && b.top <= y2 && y1 < b.bottom;
    return shapes_meet(Shape{b, true}, Shape{Rect{x1, y1, x2, y2}, false}, true);
}

void Instance::on_draw() { draw::self(*this); }

void Instance::collide(Instance& other) {
    // One way only: the other instance's own handler for this kind is not run from here.
    if (ContactFn handler = kind_of().contact_for(other.kind_of())) handler(*this, other);
}

}  // namespace eng
