#pragma once
// The level in play and the record arrays of its game: MODE 1 uses the plain
// fields, MODE 2 their `_mb` twins. The other game's number is left alone.
#include <vector>

#include "core/core_data.h"

inline bool second_game(const CoreData& c) { return c.MODE == 2; }

inline double level_in_play(const CoreData& c) {
    return second_game(c) ? c.current_level_mb : c.current_level;
}

// MODE 1 levels 10, 20 .. 60 hold the formation cube; MODE 2 has none.
inline bool special_level(const CoreData& c) {
    if (second_game(c)) return false;
    const double l = c.current_level;
    return l == 10 || l == 20 || l == 30 || l == 40 || l == 50 || l == 60;
}

inline std::vector<double>& tries_of_game(CoreData& c) {
    return second_game(c) ? c.level_tries_array_data_mb : c.level_tries_array_data;
}
inline std::vector<double>& timer_of_game(CoreData& c) {
    return second_game(c) ? c.level_timer_array_data_mb : c.level_timer_array_data;
}
inline std::vector<std::vector<double>>& stars_of_game(CoreData& c) {
    return second_game(c) ? c.level_stars_2d_array_data_mb : c.level_stars_2d_array_data;
}
inline const std::vector<std::vector<double>>& stars_of_game(const CoreData& c) {
    return second_game(c) ? c.level_stars_2d_array_data_mb : c.level_stars_2d_array_data;
}
inline std::vector<double>& best_moves_of_game(CoreData& c) {
    return second_game(c) ? c.level_moves_array_data_mb : c.level_moves_array_data;
}
inline std::vector<double>& best_shots_of_game(CoreData& c) {
    return second_game(c) ? c.level_shots_array_data_mb : c.level_shots_array_data;
}
inline std::vector<double>& best_blocks_of_game(CoreData& c) {
    return second_game(c) ? c.level_blocks_destroyed_array_data_mb
                          : c.level_blocks_destroyed_array_data;
}
