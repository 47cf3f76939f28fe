#include "levelselect/saved_progress.h"

#include "core/checked.h"
#include "core/game_progress.h"

namespace menu {

bool second_game(double mode) { return core::is_second_game(mode); }

level_record record_of(const CoreData& c, double mode, double level) {
    const core::ConstProgress game = core::progress(c, mode);
    level_record r{};
    for (int s = 0; s < 3; ++s) r.stars[s] = core::at_or(game.level_stars_2d_array_data, level, s, 0);
    r.moves = core::at_or(game.level_moves_array_data, level, core::kNoBest);
    r.shots = core::at_or(game.level_shots_array_data, level, core::kNoBest);
    r.blocks_destroyed = core::at_or(game.level_blocks_destroyed_array_data, level, core::kNoBestBlocks);
    r.timer = core::at_or(game.level_timer_array_data, level, 0);
    r.tries = core::at_or(game.level_tries_array_data, level, 0);
    return r;
}

// Counted by steps back from the tenth level, so that a level past the
// numbers a double counts one by one still ends the count.
bool world_keys_complete(const CoreData& c, double mode, double tenth_level) {
    const int before = core::whole_or<int>(core::progress(c, mode).world_size, 0) - 1;
    for (int back = 1; back <= before; ++back)
        if (record_of(c, mode, tenth_level - back).stars[0] != 1) return false;
    return true;
}

}  // namespace menu
