#pragma once
// The level in play, of the game in play (its record: core/game_progress.h).
#include "core/core_data.h"
#include "core/game_progress.h"
#include "core/rules.h"

inline bool second_game(const CoreData& c) { return core::is_second_game(c.MODE); }

inline double level_in_play(const CoreData& c) { return core::progress(c).current_level; }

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
