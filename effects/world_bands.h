#pragma once
// Which world a level number belongs to, for the scenery: bands of ten, from
// world 1 (levels 1 to 10) up to world 7 (61 to 70).
#include <cmath>

#include "core/rules.h"

inline constexpr int kSceneryWorlds = rules::worlds(rules::main_game_levels);
inline constexpr double kSceneryLevels = kSceneryWorlds * rules::levels_per_world;

// The world of level n: 0 for none, below 1 or above 70.
inline int world_of_level(double n) {
    if (!(n > 0) || n > kSceneryLevels) return 0;
    return static_cast<int>(std::ceil(n / rules::levels_per_world));
}

// The world of the player's progress, n the highest unlocked level: the first
// band takes everything up to 10, so 0 for none only above 70.
inline int world_of_progress(double n) {
    if (!(n > rules::levels_per_world)) return std::isnan(n) ? 0 : 1;
    return world_of_level(n);
}

// A world number as a field holds it: 1 to 7, else 0 for none.
inline int world_number(double w) {
    if (!(w >= 1 && w <= kSceneryWorlds) || std::floor(w) != w) return 0;
    return static_cast<int>(w);
}
