// The formation cube's answers to what the goal and the debug mode ask of it
// (core/formation_query.h).
#include "core/formation_query.h"
#include "core/rules.h"
#include "engine/world/world.h"
#include "special/formation_slots.h"
#include "special/special_level_cubo.h"

namespace {

special_level_cubo& cube_of(eng::Instance& i) { return static_cast<special_level_cubo&>(i); }

bool complete(const eng::Instance& i) {
    const auto& cube = static_cast<const special_level_cubo&>(i);
    // A slot that can no longer be found counts as not live, so the formation is incomplete
    // without it.
    for (int k = 1; k <= 9; ++k)
        if (k != 5 && !cube.live(k)) return false;
    return true;
}

// Slot k sits ((k - 1) mod 3 - 1, (k - 1) div 3 - 1) cells from the cube.
void take(eng::Instance& i, double x, double y) {
    special_level_cubo& cube = cube_of(i);
    // From here the cube refuses moves, shots, view changes and the pause, which all ask for 0.
    cube.level_finished = 1;
    cube.Move = 0;
    cube.gravity = 0;
    cube.set_velocity(0, 0);
    cube.x = x;
    cube.y = y;
    const std::vector<int>& slots = cube.attached_cubos;
    for (int k = 1; k <= 9 && k < static_cast<int>(slots.size()); ++k) {
        if (k == 5) continue;
        eng::Instance* slot = eng::world().find(slots[static_cast<size_t>(k)]);
        if (!slot) continue;
        slot->gravity = 0;
        slot->set_velocity(0, 0);
        // Dead slots come along too, as activated is not asked. Slot 6 gives 5 % 3 - 1 = 1 and 5 /
        // 3 - 1 = 0: one cell right, same row.
        slot->x = cube.x + ((k - 1) % 3 - 1) * rules::cell;
        slot->y = cube.y + ((k - 1) / 3 - 1) * rules::cell;
    }
}

void make_live(eng::Instance& i) {
    special_level_cubo& cube = cube_of(i);
    // Only the flag changes: no slot is placed and no art pass is requested. slot(5) is null,
    // which skips the centre.
    for (int k = 1; k <= 9; ++k)
        if (special_level_attacherB* slot = cube.slot(k)) slot->activated = 1;
}

// Static initialization fills in the three answers, so no call is needed.
[[maybe_unused]] const bool answered = [] {
    core::formation_query() = {&complete, &take, &make_live};
    return true;
}();

}  // namespace
