#include "levelselect/saved_progress.h"

#include "core/checked.h"

namespace menu {

bool second_game(double mode) { return mode == 2; }

double world_size(const CoreData& c, double mode) { return second_game(mode) ? c.world_size_mb : c.world_size; }
double worlds(const CoreData& c, double mode) {
    return second_game(mode) ? c.max_number_worlds_mb : c.max_number_worlds;
}
double levels(const CoreData& c, double mode) {
    return second_game(mode) ? c.max_number_levels_mb : c.max_number_levels;
}
double unlocked(const CoreData& c, double mode) {
    return second_game(mode) ? c.number_levels_unlocked_mb : c.number_levels_unlocked;
}
double last_played(const CoreData& c, double mode) {
    return second_game(mode) ? c.last_level_played_mb : c.last_level_played;
}
double& world_shown(CoreData& c, double mode) { return second_game(mode) ? c.current_world_mb : c.current_world; }

level_record record_of(const CoreData& c, double mode, double level) {
    const bool two = second_game(mode);
    const core::Stars& stars = two ? c.level_stars_2d_array_data_mb : c.level_stars_2d_array_data;
    level_record r{};
    for (int s = 0; s < 3; ++s) r.stars[s] = core::at_or(stars, level, s, 0);
    r.moves = core::at_or(two ? c.level_moves_array_data_mb : c.level_moves_array_data, level, core::kNoBest);
    r.shots = core::at_or(two ? c.level_shots_array_data_mb : c.level_shots_array_data, level, core::kNoBest);
    r.blocks_destroyed = core::at_or(
        two ? c.level_blocks_destroyed_array_data_mb : c.level_blocks_destroyed_array_data, level,
        core::kNoBestBlocks);
    r.timer = core::at_or(two ? c.level_timer_array_data_mb : c.level_timer_array_data, level, 0);
    r.tries = core::at_or(two ? c.level_tries_array_data_mb : c.level_tries_array_data, level, 0);
    return r;
}

// Counted by steps back from the tenth level, so that a level past the
// numbers a double counts one by one still ends the count.
bool world_keys_complete(const CoreData& c, double mode, double tenth_level) {
    const int before = core::whole_or<int>(world_size(c, mode), 0) - 1;
    for (int back = 1; back <= before; ++back)
        if (record_of(c, mode, tenth_level - back).stars[0] != 1) return false;
    return true;
}

}  // namespace menu
