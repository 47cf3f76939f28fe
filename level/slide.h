#pragma once
// What every sliding cube does the same way: the (2, 6) snap, the speed cap,
// the stop against a solid instance, the wear of a weak wall, the count that
// lets a cube leave a transporter, and the test for leaving the room.
#include "engine/world/instance.h"
#include "engine/world/names.h"
#include "names/walls.h"

// Rounds the position to the nearest multiple of 2 px across and 6 px down.
void snap_to_grid(eng::Instance& i);

// Gravity of magnitude 1 toward `direction` (degrees, 0 right, 90 up).
void pull_toward(eng::Instance& i, double direction);

// The cap of 12 px a step on each axis, tested in the order left, up, down,
// right; each test that holds snaps first.
void cap_speed(eng::Instance& i);

// Moves on along the motion until touching a solid instance (at most the
// speed), then stands still on the grid with no gravity.
void slide_stop(eng::Instance& i);

// A stop's wear: a wall below 4 hit points loses one, shows an impact and,
// when asked, asks for its art again. A wall of 4 resists. Returns true when
// it wore.
bool wear_wall(eng::Instance& wall, bool asks_new_art = true);
// True when `self` standing at (x, y) would overlap a wall (solid or not)
// that still has hit points. A wall worn to 0 breaks in its own step of this
// same step, before anything moves, so it stands in no cube's way.
bool wall_stands_at(const eng::Instance& self, double x, double y);
// The same for a point: true when a wall that still has hit points covers it.
bool wall_stands_on(double px, double py);

// Every wall kind belongs to this one.
inline const eng::KindName& wall_kind = names::cubo_wall_master;

// Counts a leaving cube's free steps; when they run out it may be caught again.
void count_leave_transport(double& on_transport, double& leave_transport,
                           double& leave_transport_timer, double leave_transport_time);

// One fade_in for each room bound the position lies past; the first ends the
// attempt, and any more remove themselves.
void ask_restart_when_outside(const eng::Instance& i);

// A shot's hit: one hit point off whatever the wall holds, and its art asked
// for again.
void hit_wall(eng::Instance& wall);

// The middle of an instance's collision box, or its position when it has
// none. A cube stands at its cell's top-left corner, so this is where its
// light, its trail and its shots start.
double middle_x(const eng::Instance& i);
double middle_y(const eng::Instance& i);
// Both, from one look at the box.
struct middle_point {
    double x, y;
};
middle_point middle(const eng::Instance& i);

// True when the instance overlaps a cubo_goal where it stands.
bool overlaps_goal(const eng::Instance& i);

// The gravity direction of a move key (Left 180, Up 90, Right 0, Down 270), or
// -1 for any other key.
double move_key_direction(eng::Key k);
// The move key a letter stands for (A, W, D, S), or Key::None.
eng::Key move_key_alias(eng::Key k);
