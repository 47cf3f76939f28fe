/*
 * Looks up a level's two targets: a main-game level by its row in a fixed table, a second-game
 * level from one shared pair, and a number outside those ranges as zeros.
 */
#include "level/level_par_table.h"

#include <array>
#include <cmath>

#include "core/checked.h"
#include "core/rules.h"

namespace {

// Row n - 1 holds MODE 1 level n.
constexpr std::array<level_par, rules::main_game_levels> kMainGame{{
    {1, 0},   {4, 0},  {7, 0},   {1, 1},  {9, 1},  {7, 1},   {7, 1},   {6, 0},  {8, 4},
    {0, 0},   {6, 2},  {7, 1},   {10, 1}, {7, 3},  {4, 2},   {5, 2},   {5, 4},  {4, 1},
    {4, 0},   {1, 0},  {4, 0},   {4, 3},  {5, 3},  {3, 3},   {7, 3},   {11, 9}, {6, 3},
    {6, 3},   {11, 1}, {1, 0},   {4, 0},  {4, 1},  {5, 1},   {5, 3},   {8, 3},  {4, 0},
    {1, 0},   {1, 0},  {1, 0},   {1, 0},  {10, 2}, {5, 1},   {6, 0},   {1, 0},  {1, 0},
    {1, 0},   {1, 0},  {1, 0},   {1, 0},  {1, 0},  {1, 0},   {1, 0},   {1, 0},  {1, 0},
    {1, 0},   {1, 0},  {1, 0},   {1, 0},  {1, 0},  {1, 0},   {100000, 100000},
    {100000, 100000},  {100000, 100000},
}};

// The second game asks for no counted move and fewer than no broken walls.
constexpr level_par kSecondGame{0, -1};

}  // namespace

level_par level_par_table(int mode, double level) {
    // A fraction is refused, not rounded, so 3.5 gets (0, 0), as do NaN and the infinities.
    if (!std::isfinite(level) || level != std::floor(level)) return {0, 0};
    const int n = core::whole_or<int>(level, 0);
    if (mode == 2) return (n >= 1 && n <= rules::second_game_levels) ? kSecondGame : level_par{0, 0};
    // Level 5 reads index 4, {9, 1}: nine moves and one wall. The lower bound keeps level 0 from
    // indexing before the array.
    if (n >= 1 && n <= static_cast<int>(kMainGame.size())) return kMainGame[n - 1];
    return {0, 0};
}
