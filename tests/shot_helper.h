#pragma once
// The player's shot, fired by a test from anywhere and in any direction.
#include "engine/world/world.h"
#include "level/player_bullet.h"

namespace cubo_test {

// A shot with its middle at (x, y), flying toward `direction` at the shot's speed.
inline Player_Bullet_LD* fire_test_shot(double x, double y, double direction) {
    auto* s = eng::create<Player_Bullet_LD>(x, y);
    s->set_motion(direction, s->speed());
    s->angle = direction;
    return s;
}

}  // namespace cubo_test
