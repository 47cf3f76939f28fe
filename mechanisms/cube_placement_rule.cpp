// A rule of every room, checked by the room loader: no cube is placed on a
// wall or a block. A cube that starts inside one stops against it again at
// every step, and each stop throws its sparks and shakes the view: a few
// hundred of them pile up effects by the thousand within seconds. No move of
// the game brings a cube there; only a room file can.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/rules.h"
#include "engine/world/names.h"
#include "engine/rooms/room_parse.h"
#include "level/slide.h"
#include "mechanisms/block_body.h"
#include "mechanisms/controlable_wall.h"
#include "mechanisms/sliding_blocks.h"

namespace {

using Defs = std::vector<eng::RoomInstanceDef>;

const eng::KindName player{"cubo_player"};
const eng::KindName player_special{"cubo_player_special"};
const eng::KindName copycats{"copycat_body"};
const eng::KindName formation{"special_level_cubo"};
const eng::KindName door{"door"};

bool is(const eng::Kind* k, const eng::Kind* of) { return k && k->is(of); }

bool is_cube(const eng::Kind* k) {
    return is(k, player) || is(k, player_special) || is(k, copycats) || is(k, formation);
}

// The cells an obstacle covers each way, or 0 for one that stops no cube.
// Walls, cubes and doors stand on one cell, a block on as many as it says.
double obstacle_cells(const eng::Kind* k) {
    if (is(k, wall_kind) || is(k, door)) return 1;
    if (!is(k, &sliding_block::kind()) && !is(k, &controlable_wall::kind())) return 0;
    static std::unordered_map<const eng::Kind*, double> sizes;
    auto [at, added] = sizes.emplace(k, 0);
    if (added) {
        const std::unique_ptr<eng::Instance> blank(k->blank());
        if (const auto* b = dynamic_cast<const block_body*>(blank.get())) at->second = b->cells();
    }
    return at->second;
}

// Both stand at the top-left corner of their cells.
bool inside(const eng::RoomInstanceDef& cube, const eng::RoomInstanceDef& obstacle, double cells) {
    const double side = cells * rules::cell;
    return cube.x < obstacle.x + side && obstacle.x < cube.x + rules::cell &&
           cube.y < obstacle.y + side && obstacle.y < cube.y + rules::cell;
}

eng::RoomRuleBreak cubes_in_free_cells(const eng::RoomDef& room) {
    // A room holds a few cubes among hundreds of walls: the cubes are found
    // once, and each obstacle is held against them alone.
    const Defs& defs = room.instances;
    std::vector<const eng::RoomInstanceDef*> cubes;
    for (const auto& d : defs)
        if (is_cube(eng::find_kind(d.kind))) cubes.push_back(&d);
    if (cubes.empty()) return {};
    for (const auto& obstacle : defs) {
        const double cells = obstacle_cells(eng::find_kind(obstacle.kind));
        if (cells <= 0) continue;
        for (const eng::RoomInstanceDef* cube : cubes) {
            if (!inside(*cube, obstacle, cells)) continue;
            return {cube->line, cube->column,
                    cube->kind + " stands on the " + obstacle.kind + " of line " + std::to_string(obstacle.line) +
                        (obstacle.column > 0 ? ":" + std::to_string(obstacle.column) : "") +
                        ": a cube starts in a free cell, never on a wall or a block"};
        }
    }
    return {};
}

[[maybe_unused]] const bool registered = (eng::add_room_rule(&cubes_in_free_cells), true);

}  // namespace
