// What the game's handlers ask of the world: instances by kind, overlaps at
// a place, points and rectangles, and the geometry of directions.
#include "engine/world/world.h"

#include <cmath>

namespace eng {

Instance* first(const Kind* k) { return world().first_of(k); }

// Active instances alone are counted. When may_hold rules the kind out, the answer is 0 without
// walking the list.
int count(const Kind* k) {
    if (!world().may_hold(k)) return 0;
    int n = 0;
    for (Instance* p : world().list())
        if (p->active() && p->is(k)) ++n;
    return n;
}

bool another_exists(const Kind* k, const Instance* self) {
    if (!world().may_hold(k)) return false;
    for (Instance* p : world().list())
        if (p != self && p->active() && p->is(k)) return true;
    return false;
}

// Tries self at (x, y) without moving it and gives the first match in list order. A null k lets an
// instance of whatever kind match; a self without a mask meets nothing.
Instance* place_meeting(const Instance& self, double x, double y, const Kind* k) {
    if (!self.has_mask()) return nullptr;
    for (Instance* p : world().list())
        if (p != &self && p->active() && (!k || p->is(k)) && self.overlaps_at(x, y, *p)) return p;
    return nullptr;
}

bool place_meeting_instance(const Instance& self, double x, double y, const Instance& other) {
    if (&other == &self || !other.active()) return false;
    return self.overlaps_at(x, y, other);
}

bool place_empty(const Instance& self, double x, double y, const Kind* k) {
    return place_meeting(self, x, y, k) == nullptr;
}

// Only active solid instances block, whatever their kind, and a self without a mask is free
// everywhere.
bool place_free(const Instance& self, double x, double y) {
    if (!self.has_mask()) return true;
    for (Instance* p : world().list())
        if (p != &self && p->active() && p->solid && self.overlaps_at(x, y, *p)) return false;
    return true;
}

Instance* instance_at(double px, double py, const Kind* k) {
    for (Instance* p : world().list())
        if (p->active() && (!k || p->is(k)) && p->covers(px, py)) return p;
    return nullptr;
}

Instance* instance_in_rect(double x1, double y1, double x2, double y2, const Kind* k,
                           const Instance* not_me) {
    for (Instance* p : world().list()) {
        if (p == not_me || !p->active() || (k && !p->is(k))) continue;
        if (p->meets_rect(x1, y1, x2, y2)) return p;
    }
    return nullptr;
}

// Advances self along dir one unit at a time, testing each place before taking it, so it ends on
// the last free one. If it is blocked where it starts, it stays put.
void move_contact(Instance& self, double dir, double max_dist, const Kind* k) {
    double dx = lengthdir_x(1, dir), dy = lengthdir_y(1, dir);
    auto blocked = [&](double x, double y) {
        // With no kind given only solids block; place_meeting with a null k would stop at
        // non-solid instances too.
        return k ? place_meeting(self, x, y, k) != nullptr : !place_free(self, x, y);
    };
    if (blocked(self.x, self.y)) return;
    for (double d = 0; d < max_dist; d += 1) {
        // The last step is cut to what is left: a max_dist of 2.5 goes 1, 1, then 0.5.
        double step = std::min(1.0, max_dist - d);
        double nx = self.x + dx * step, ny = self.y + dy * step;
        if (blocked(nx, ny)) return;
        self.x = nx;
        self.y = ny;
    }
}

double snap(double v, double grid) {
    // A grid of 0 or less leaves v as it is, which also keeps the division below from dividing by
    // zero.
    if (grid <= 0) return v;
    // With a grid of 16, 24 gives 1.5 and goes to 32, while 40 gives 2.5 and goes to 32 as well.
    return std::nearbyint(v / grid) * grid;  // the default rounding: ties to even
}

double point_distance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

double lengthdir_x(double len, double dir) {
    double c, s;
    detail::unit_vector(dir, c, s);
    return len * c;
}
double lengthdir_y(double len, double dir) {
    double c, s;
    detail::unit_vector(dir, c, s);
    // The sign is turned, so a positive s leads toward smaller y.
    return -len * s;
}


}  // namespace eng
