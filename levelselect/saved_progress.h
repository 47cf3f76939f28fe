#pragma once
// The saved progress and records of one game, read as the level select shows
// them: MODE 1's fields, or MODE 2's twins (`_mb`). A hand-edited save may
// name a world or a level past the arrays (`current_world` 7 with
// `last_level_played` 65), so every per-level read is checked, and a level
// the arrays do not hold reads as "none yet": no star, no best, no time.
#include "core/core_data.h"

namespace menu {

bool second_game(double mode);

double world_size(const CoreData& c, double mode);
double worlds(const CoreData& c, double mode);
double levels(const CoreData& c, double mode);
double unlocked(const CoreData& c, double mode);
double last_played(const CoreData& c, double mode);
// The world the level select shows, also the world of the level entered from it.
double& world_shown(CoreData& c, double mode);

struct level_record {
    double stars[3];  // 1 earned, 0 not: the key, the moves target, the blocks target
    double moves, shots, blocks_destroyed, timer, tries;
};
level_record record_of(const CoreData& c, double mode, double level);

// A world's tenth level opens once the nine before it all hold their key.
bool world_keys_complete(const CoreData& c, double mode, double tenth_level);

}  // namespace menu
