/*
 * Turns the walls around a cell into a frame number by packing four neighbour tests into a table
 * index.
 */
#include "walls/wall_tile_rule.h"

#include <array>

#include "core/rules.h"
#include "engine/world/world.h"
#include "walls/cubo_wall_master.h"

int wall_tile_frame(const wall_neighbours& n) {
    // Indexed by up 1 + right 2 + down 4 + left 8.
    constexpr std::array<int, 16> kFrameOfJoins{0, 1, 2, 5, 3, 9, 6, 11, 4, 8, 10, 14, 7, 13, 12, 15};
    // One bit per side keeps the index within 0 to 15; up and down give 1 + 4 = 5, hence frame 9.
    const int joins = (n.up ? 1 : 0) | (n.right ? 2 : 0) | (n.down ? 4 : 0) | (n.left ? 8 : 0);
    return kFrameOfJoins[static_cast<size_t>(joins)];
}

wall_neighbours wall_neighbours_of(const eng::Instance& wall) {
    const eng::Kind* walls = &cubo_wall_master::kind();
    auto holds_wall = [&](double dx, double dy) {
        return eng::place_meeting(wall, wall.x + dx, wall.y + dy, walls) != nullptr;
    };
    const double c = rules::cell;
    // The order must match the fields up, right, down, left; up is -c because y grows downward.
    return {holds_wall(0, -c), holds_wall(c, 0), holds_wall(0, c), holds_wall(-c, 0)};
}
