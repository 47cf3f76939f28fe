// Every shipped level is played through the real game from its stored
// solution, up to the score board, and must earn all three stars: the key,
// the moves target and the broken-walls target, once its opening lines are read. The board's "next" then has to
// lead to the following level, which is how the rooms' order is checked too.
#include <string>

#include "core/core_data.h"
#include "level/level_par_table.h"
#include "level/level_records.h"
#include "levelselect/command_line_level.h"
#include "scoreboard/score_board_stage_complete.h"
#include "test_world.h"
#include "tools/level_checker.h"

using namespace cubo_test;

namespace {

// The last level of world 1 before its special level; its "next" is not a
// plain following room, so only leaving it is checked.
constexpr int kLastPlainLevel = 9;

class LevelSolution : public ::testing::TestWithParam<int> {
protected:
    TempDir dir;
};

TEST_P(LevelSolution, EarnsThreeStars) {
    const int n = GetParam();
    const std::string room = "Level_" + std::to_string(n);
    boot_game(dir.path(), "", {{"--platform", "0"}});
    CoreData& core = *eng::first<CoreData>();
    // The main game chosen as the title chooses it, the level entered as the
    // level select enters it.
    ASSERT_TRUE(enter_level_from_command_line(std::to_string(n), "1"));
    ASSERT_EQ(eng::world().room_name(), room);
    // The level's opening lines are read first; the solution starts after them.
    ASSERT_TRUE(level_check::read_opening_text(600));

    const auto script =
        eng::read_script(std::string(CUBO_SOURCE_DIR) + "/tests/solutions/" + room + ".txt");
    ASSERT_FALSE(script.empty());
    const long last = script.back().step;
    const level_par par = level_par_table(1, n);

    bool board_seen = false;
    double moves = -1, blocks = -1, key = -1;
    for (long s = 1; s <= last + 150; ++s) {
        eng::apply_script_step(script, s);
        eng::world().step();
        if (const level_records* r = eng::first<level_records>();
            r && eng::world().room_name() == room) {
            moves = r->player_number_moves;
            blocks = r->player_number_blocks_destroyed;
            key = r->collectible_collected;
        }
        board_seen |= eng::exists<score_board_stage_complete>();
    }
    EXPECT_TRUE(board_seen);
    EXPECT_EQ(key, 1);
    EXPECT_LE(moves, par.moves);
    EXPECT_LE(blocks, par.blocks);
    EXPECT_EQ(core.level_tries_array_data[n], 1) << "the solution lost an attempt";
    for (int star = 0; star < 3; ++star)
        EXPECT_EQ(core.level_stars_2d_array_data[n][star], 1) << "star " << star;
    EXPECT_EQ(core.level_moves_array_data[n], moves);
    if (n < kLastPlainLevel)
        EXPECT_EQ(eng::world().room_name(), "Level_" + std::to_string(n + 1));
    else
        EXPECT_NE(eng::world().room_name(), room);
}

INSTANTIATE_TEST_SUITE_P(World1, LevelSolution, ::testing::Range(1, 10),
                         [](const auto& info) { return "Level_" + std::to_string(info.param); });

}  // namespace
