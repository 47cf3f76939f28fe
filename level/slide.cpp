/*
 * Shared helpers for things that slide through a level: starting, limiting and ending a slide,
 * testing and damaging walls, and turning keys into directions. A slide begins with pull_toward,
 * is held in check by cap_speed and ends in slide_stop, which leaves the instance at rest on the
 * grid. The wall tests and both damage functions work on the same hit-point field, so a wall worn
 * down to 0 stops counting as standing at once.
 */
#include "level/slide.h"

#include "core/rules.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/cubo_goal.h"
#include "level/fade_in.h"
#include "names/effects.h"
#include "names/walls.h"

namespace {

constexpr double kCap = rules::cell;  // a cell a step
}  // namespace

void snap_to_grid(eng::Instance& i) {
    i.x = eng::snap(i.x, rules::snap_x);
    i.y = eng::snap(i.y, rules::snap_y);
}

// Keeps whatever speed the instance already has; the pull stays set until something such as
// slide_stop clears it.
void pull_toward(eng::Instance& i, double direction) {
    i.gravity = 1;
    i.gravity_direction = direction;
}

// Each axis is limited on its own, and exactly one cell a step passes untouched. Going over on
// either axis snaps both coordinates.
void cap_speed(eng::Instance& i) {
    if (i.hspeed < -kCap) {
        snap_to_grid(i);
        i.hspeed = -kCap;
    }
    if (i.vspeed < -kCap) {
        snap_to_grid(i);
        i.vspeed = -kCap;
    }
    if (i.vspeed > kCap) {
        snap_to_grid(i);
        i.vspeed = kCap;
    }
    if (i.hspeed > kCap) {
        snap_to_grid(i);
        i.hspeed = kCap;
    }
}

void slide_stop(eng::Instance& i) {
    // This must come first, as it needs the direction and speed that stop() clears. Gravity goes
    // too, or the pull would set the instance moving again.
    eng::move_contact(i, i.direction(), i.speed());
    i.gravity = 0;
    i.stop();
    snap_to_grid(i);
}

bool wear_wall(eng::Instance& wall, bool asks_new_art) {
    double& hp = *names::cubo_wall_master_hp.in(wall);
    // Walls with 4 or more hit points do not wear: 3 drops to 2 and returns true, while 4 stays 4
    // and returns false.
    if (hp >= 4) return false;
    hp -= 1;
    if (asks_new_art) *names::cubo_wall_master_check_my_sprite.in(wall) = 1;
    eng::create(names::impact_soft, wall.x, wall.y);
    return true;
}

namespace {
// True when a wall that still has hit points passes `test`.
template <class F>
bool standing_wall(F&& test) {
    bool stands = false;
    eng::for_each(names::cubo_wall_master, [&](eng::Instance& wall) {
        // A wall at 0 hit points is ignored even while its instance exists. The loop visits every
        // wall, but the flag skips the tests after the first match.
        if (!stands && *names::cubo_wall_master_hp.in(wall) > 0 && test(wall)) stands = true;
    });
    return stands;
}
}  // namespace

// Tries the shape of `self` as if it stood at (x, y), without moving it; wall_stands_on asks about
// a single point.
bool wall_stands_at(const eng::Instance& self, double x, double y) {
    return standing_wall([&](const eng::Instance& wall) { return eng::place_meeting_instance(self, x, y, wall); });
}

bool wall_stands_on(double px, double py) {
    return standing_wall([&](const eng::Instance& wall) { return wall.covers(px, py); });
}

// Unlike wear_wall, this takes a hit point whatever the count and leaves the effects to the
// caller.
void hit_wall(eng::Instance& wall) {
    *names::cubo_wall_master_hp.in(wall) -= 1;
    *names::cubo_wall_master_check_my_sprite.in(wall) = 1;
}

middle_point middle(const eng::Instance& i) {
    if (!i.has_mask()) return {i.x, i.y};
    const eng::Rect r = i.bbox();
    // A box from 10 to 42 across gives 26, wherever the instance's own x lies.
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

double middle_x(const eng::Instance& i) { return middle(i).x; }
double middle_y(const eng::Instance& i) { return middle(i).y; }

void count_leave_transport(double& on_transport, double& leave_transport,
                           double& leave_transport_timer, double leave_transport_time) {
    // Unless both flags are 1 the timer is left as it is, so an interrupted count resumes where it
    // stopped.
    if (on_transport != 1 || leave_transport != 1) return;
    leave_transport_timer -= 1;
    // From a timer of 3, the third call clears both flags and reloads the timer for the next ride.
    if (leave_transport_timer <= 0) {
        on_transport = 0;
        leave_transport = 0;
        leave_transport_timer = leave_transport_time;
    }
}

// Tests the position, not the collision box. The edges count as inside: an x of 0 or of exactly
// the room's width creates nothing.
void ask_restart_when_outside(const eng::Instance& i) {
    const eng::World& w = eng::world();
    if (i.x < 0) eng::create<fade_in>(i.x, i.y);
    if (i.x > w.room_width()) eng::create<fade_in>(i.x, i.y);
    if (i.y < 0) eng::create<fade_in>(i.x, i.y);
    if (i.y > w.room_height()) eng::create<fade_in>(i.x, i.y);
}

bool overlaps_goal(const eng::Instance& i) {
    return eng::place_meeting(i, i.x, i.y, &cubo_goal::kind()) != nullptr;
}

double move_key_direction(eng::Key k) {
    switch (k) {
        case eng::Key::Left: return 180;
        case eng::Key::Up: return 90;
        case eng::Key::Right: return 0;
        case eng::Key::Down: return 270;
        // Right is 0, so callers must compare with -1 to detect a key that is no move.
        default: return -1;
    }
}

eng::Key move_key_alias(eng::Key k) {
    switch (k) {
        case eng::Key::A: return eng::Key::Left;
        case eng::Key::W: return eng::Key::Up;
        case eng::Key::D: return eng::Key::Right;
        case eng::Key::S: return eng::Key::Down;
        // The arrow keys land here too: they are not aliases of themselves.
        default: return eng::Key::None;
    }
}
