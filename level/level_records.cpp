/*
 * Opens an attempt by zeroing its counters, adding one try to the progress of the game in play and
 * loading the level's targets, then adds to that level's stored time on every step.
 */
#include "level/level_records.h"

#include "core/checked.h"
#include "core/core_data.h"
#include "engine/world/world.h"
#include "level/level_in_play.h"
#include "level/level_par_table.h"

ENGINE_KIND(level_records, eng::Instance)

namespace {

void add_one(std::vector<double>& per_level, double level) {
    // A level with no entry yet reads as 0, so its first count is 1.
    core::set_at(per_level, level, core::at_or(per_level, level, 0) + 1);
}

}  // namespace

void level_records::on_create() {
    player_number_moves = 0;
    player_number_shots = 0;
    player_number_blocks_destroyed = 0;

    // Every room start is a try, restarts and replays included.
    CoreData& c = core_data();
    add_one(core::progress(c).level_tries_array_data, level_in_play(c));
    // Both arguments must follow the same MODE, or one game's level number would pick the other's
    // targets.
    const level_par par = level_par_table(second_game(c) ? 2 : 1, level_in_play(c));
    number_moves = par.moves;
    number_blocks_destroyed = par.blocks;

    collectible_collected = 0;
    alpha = 0;
}

// The level's time runs on through the pause, the closing fade and the board.
void level_records::on_step() {
    CoreData& c = core_data();
    // The unit is steps, and the total grows over attempts, since on_create leaves it alone.
    add_one(core::progress(c).level_timer_array_data, level_in_play(c));
}

void level_records::describe(eng::FieldVisitor& f) {
    f("player_number_moves", player_number_moves);
    f("player_number_shots", player_number_shots);
    f("player_number_blocks_destroyed", player_number_blocks_destroyed);
    f("collectible_collected", collectible_collected);
    f("number_moves", number_moves);
    f("number_blocks_destroyed", number_blocks_destroyed);
}
