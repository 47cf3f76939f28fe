#include "input/steered_wall.h"

#include "engine/world/world.h"
#include "level/cubo_player.h"
#include "mechanisms/controlable_wall.h"

// With no player cube in the room the wall does not move.
void steer_wall(eng::Instance& wall, double angle) {
    if (eng::exists<cubo_player>()) static_cast<controlable_wall&>(wall).push(angle);
}

void release_steered_walls() {
    eng::for_each<controlable_wall>([](controlable_wall& w) { w.release(); });
}
