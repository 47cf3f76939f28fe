/*
 * Merges the finished attempt into CoreData, opens the levels it earned, requests a save and flags
 * how the finisher leaves. Stars and bests go in before the unlock rules run, since those count
 * key stars. The save request follows both, and the finisher's flag comes last.
 */
#include "scoreboard/score_board_write_back.h"

#include "core/checked.h"
#include "core/core_data.h"
#include "core/requests.h"
#include "core/rules.h"
#include "engine/world/world.h"
#include "level/level_finisher.h"
#include "level/level_in_play.h"
#include "level/level_records.h"
#include "level/star_rules.h"

namespace {

// A count of 12 against a stored 15 stores 12; 15 or more changes nothing, and a level without an
// entry is skipped.
void keep_if_lower(std::vector<double>& best, double level, double count) {
    auto k = core::index_of(best, level);
    if (k && count < best[*k]) best[*k] = count;
}

void store_stars_and_bests(CoreData& c, const level_records& r) {
    const double level = level_in_play(c);
    // Stars are only set here, so one missed this time keeps its earlier value.
    for (int star = 0; star < 3; ++star)
        if (star_earned(star, r)) core::set_at(core::progress(c).level_stars_2d_array_data, level, star, 1);
    keep_if_lower(core::progress(c).level_moves_array_data, level, r.player_number_moves);
    keep_if_lower(core::progress(c).level_shots_array_data, level, r.player_number_shots);
    keep_if_lower(core::progress(c).level_blocks_destroyed_array_data, level, r.player_number_blocks_destroyed);
}

double key_star(const CoreData& c, double level) {
    return core::at_or(c.level_stars_2d_array_data, level, 0, 0);
}

}  // namespace

void unlock_main_game(CoreData& c) {
    const double L = c.current_level, w = c.current_world;
    double& N = c.number_levels_unlocked;
    if (N >= c.max_number_levels) return;
    constexpr int last_special = rules::last_special_level;
    constexpr int specials = last_special / rules::levels_per_world;
    // With world_size 10, finishing level 9 of world 1 while N is 9 raises N to 10 here and to 11
    // on the next line, as L is then N - 1. The last special level is excluded: passing it takes
    // the key count below.
    if (L != last_special && L == N) N += 1;
    if (L < last_special - rules::levels_per_world && L == N - 1 && L == c.world_size * w - 1) N += 1;
    if (N == last_special && L == w * c.world_size) {
        int keys = 0;
        for (double l = rules::first_special_level; l <= last_special; l += rules::levels_per_world)
            if (key_star(c, l) == 1) ++keys;
        if (keys == specials) N += 1;
    }
}

namespace {

void unlock_second_game(CoreData& c) {
    double& N = c.number_levels_unlocked_mb;
    if (N < c.max_number_levels_mb && c.current_level_mb != rules::second_game_levels && c.current_level_mb == N) N += 1;
}

}  // namespace

void score_board_write_back(double option_select) {
    CoreData& c = core_data();
    c.level_intro_dialog_read = 0;
    if (const level_records* r = eng::first<level_records>()) store_stars_and_bests(c, *r);
    if (second_game(c)) unlock_second_game(c);
    else unlock_main_game(c);
    eng::create<save_game_request>(0, 0);

    const bool second = second_game(c);
    // Only a main-game replay raises the flag again after the reset above.
    if (!second && option_select == 0) c.level_intro_dialog_read = 1;
    eng::for_each<level_finisher>([&](level_finisher& f) {
        // The second game returns to the menu whatever option_select holds.
        if (second || option_select == -1) f.go_back_to_menu = 1;
        else if (option_select == 0) f.go_back_to_replay_level = 1;
        else f.go_to_next_level = 1;
    });
}
