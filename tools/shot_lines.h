#pragma once
// Which walls a shot from a piece at rest strikes first, and in how many
// steps, over every aim the pointer can take at a whole room pixel.
//
// A shot is worked out as the game flies it (level/player_bullet.cpp): it
// leaves the middle of its piece toward the aim at 12 px a step, is gone once
// it stands outside the view's rectangle at the start of a step, and strikes
// the wall `wall_struck` picks among the solid walls its box meets after a
// move. The box is the bullet's turned box, taken from a bullet made outside
// the world, so every number is the one the game computes. Walls that are not
// solid (raised and sunk walls in the 2.5D view) are passed, as the keyboard's
// and the touch screen's shots pass them.
//
// Nothing but walls may act on a shot where these lines are used: a room with
// a piece that turns, stops or answers a shot (a mirror, a switch, a block)
// is searched with real shots instead (`shots_meet_only_walls`).
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/world/instance.h"

namespace level_check {

// Steps from the step a shot is fired in to the step it strikes, 0 for a
// strike in that same step; at most this many.
constexpr int kLongestFlight = 63;

// A wall one or more aims strike first.
struct ShotLine {
    int wall = 0;           // the wall's instance id
    uint64_t flights = 0;   // bit k: some aim strikes it k steps after the firing step
    // An aim for each flight in `flights` (room pixels), in the order of its bits.
    std::vector<std::array<int, 2>> aims;
    // The directions of the aims that strike it, as an arc: from `arc_from`
    // turning counter-clockwise by `arc` degrees.
    double arc_from = 0, arc = 0;
    int shortest() const;
    int longest() const;
    // An aim whose shot strikes in `flight` steps; false when none does.
    bool aim_for(int flight, std::array<int, 2>& out) const;
};

// Every wall a shot fired now from `shooter` (at rest) can strike first, by
// wall id. Read from the world as it stands, between steps; kept for the next
// ask from the same place with the same walls.
const std::vector<ShotLine>& shot_lines(const eng::Instance& shooter);
// The walls a shot from `shooter` strikes first once `wall` (one of those it
// strikes now) is broken, and no shot struck before: the aims that struck
// `wall` flown again without it.
std::vector<int> walls_behind(const eng::Instance& shooter, int wall);
// The same worked out afresh (for timing it).
std::vector<ShotLine> work_out_shot_lines(const eng::Instance& shooter);

// True when only walls take part in a shot's flight in the room as it stands:
// no kind but the walls answers the bullet, and the bullet answers only walls.
bool shots_meet_only_walls();

}  // namespace level_check
