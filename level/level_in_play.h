#pragma once
// The level in play and the record arrays of its game: MODE 1 uses the plain
// fields, MODE 2 their `_mb` twins. The other game's number is left alone.
#include <vector>

#include "core/core_data.h"
#include "core/rules.h"

inline bool second_game(const CoreData& c) { return c.MODE == 2; }

inline double level_in_play(const CoreData& c) {
    return second_game(c) ? c.current_level_mb : c.current_level;
}

// MODE 1's special levels hold the formation cube; MODE 2 has none.
inline bool special_level(const CoreData& c) {
    return !second_game(c) && rules::is_special_level(c.current_level);
}

// MODE 1's last world ends the game: no next level, its own board.
inline bool final_level(const CoreData& c) {
    return !second_game(c) && rules::is_final_level(c.current_level);
}

// The board judges and shows the three stars for every level of either game
// but the final ones.
inline bool level_has_stars(const CoreData& c) {
    if (second_game(c)) return c.current_level_mb < rules::second_game_levels + 1;
    return !rules::is_final_level(c.current_level);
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
