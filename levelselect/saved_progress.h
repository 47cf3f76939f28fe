#pragma once
// The saved records of one game's levels, read as the level select shows
// them (the game's record: core/game_progress.h). A hand-edited save may
// name a world or a level past the arrays (`current_world` 7 with
// `last_level_played` 65), so every per-level read is checked, and a level
// the arrays do not hold reads as "none yet": no star, no best, no time.
#include "core/core_data.h"

namespace menu {

bool second_game(double mode);


struct level_record {
    double stars[3];  // 1 earned, 0 not: the key, the moves target, the blocks target
    double moves, shots, blocks_destroyed, timer, tries;
};
level_record record_of(const CoreData& c, double mode, double level);

// A world's tenth level opens once the nine before it all hold their key.
bool world_keys_complete(const CoreData& c, double mode, double tenth_level);

}  // namespace menu
