// Every shipped level is played through the real game from its stored
// solution, up to the score board, and must earn all three stars: the key,
// the moves target and the broken-walls target. A solution is the whole input
// of a run, from its first step: it reads the level's opening lines, plays
// the level and confirms the board, just as
// `cubo --headless --platform 0 --level N --input FILE` plays it. The board's
// "next" then has to lead to the following level, which is how the rooms'
// order is checked too. Each solution is played three times: on a fresh
// save, on the save of a player arriving there (the levels before it cleared)
// and on a save with every level open; from level 4 on, and on any early
// level a player comes back to, Space and the mouse shoot, so a solution that
// leans on presses the fresh save ignores loses a star on the others.
#include <fstream>
#include <string>
#include <vector>

#include "core/core_data.h"
#include "core/rules.h"
#include "core/save_file.h"
#include "engine/run/runner.h"
#include "engine/world/world.h"
#include "level/level_par_table.h"
#include "test_world.h"

using namespace cubo_test;

namespace {

// The saves a solution is played from: how many levels are open, the levels
// before this one cleared with every star.
enum class Save { fresh, arriving, every_level_open };

void write_save(const std::string& dir, int level, Save save) {
    if (save == Save::fresh) return;
    const int open = save == Save::arriving ? level : rules::main_game_levels;
    std::ofstream out(dir + "/" + std::string(kSaveFileName), std::ios::binary);
    out << "[CoreData_Values]\nnumber_levels_unlocked=" << open << "\ncurrent_world="
        << rules::worlds(level) << "\n";
    for (int l = 1; l < level; ++l)
        for (int star = 0; star < 3; ++star) out << "level_stars_data" << l << star << "=1\n";
}

bool shoots(const std::vector<eng::ScriptEvent>& script) {
    for (const auto& e : script)
        if (e.words.size() > 1 && e.words[1] == "click") return true;  // words: step, event, args
    return false;
}

class LevelSolution : public ::testing::TestWithParam<int> {};

TEST_P(LevelSolution, EarnsThreeStarsFromTheRunsFirstStep) {
    const int n = GetParam();
    const std::string room = "Level_" + std::to_string(n);
    const std::string file = std::string(CUBO_SOURCE_DIR) + "/tests/solutions/" + room + ".txt";
    const auto script = eng::read_script(file);
    ASSERT_FALSE(script.empty());

    for (const Save save : {Save::fresh, Save::arriving, Save::every_level_open}) {
        // A fresh save has no shots: the levels whose solutions shoot are
        // played as a player who got there plays them.
        if (save == Save::fresh && shoots(script)) continue;
        SCOPED_TRACE(save == Save::fresh ? "a fresh save" : save == Save::arriving ? "arriving" : "every level open");
        TempDir dir;
        write_save(dir.path(), n, save);
        eng::RunOptions o;
        o.headless = true;
        o.save_dir = dir.path();
        o.input_file = file;
        o.steps = script.back().step + 600;  // the board closes, the save ends, the next room starts
        o.game_flags = {{"--platform", "0"}, {"--level", std::to_string(n)}};
        ASSERT_EQ(eng::run(o), 0);

        // The board wrote what the attempt earned when the solution closed it.
        const CoreData& core = core_data();
        const level_par par = level_par_table(1, n);
        for (int star = 0; star < 3; ++star)
            EXPECT_EQ(core.level_stars_2d_array_data[n][star], 1) << "star " << star;
        EXPECT_LE(core.level_moves_array_data[n], par.moves);
        EXPECT_LE(core.level_blocks_destroyed_array_data[n], par.blocks);
        EXPECT_EQ(core.level_tries_array_data[n], 1) << "the solution lost an attempt";
        const std::string following = "Level_" + std::to_string(n + 1);
        if (n % rules::levels_per_world == rules::levels_per_world - 1)
            EXPECT_NE(eng::world().room_name(), room) << "a ninth level goes on by the menu path";
        else if (n == rules::last_special_level)
            EXPECT_EQ(eng::world().room_name(), "Level_61") << "on to the final cutscene";
        else if (n == rules::last_final_level)
            EXPECT_EQ(eng::world().room_name(), "Menu") << "the way home ends at the level select";
        else if (eng::world().room_exists(following))
            EXPECT_EQ(eng::world().room_name(), following);
        else
            EXPECT_EQ(eng::world().room_name(), "Menu") << "the following level is not built";
    }
}

INSTANTIATE_TEST_SUITE_P(World1, LevelSolution, ::testing::Range(1, 10),
                         [](const auto& info) { return "Level_" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(World2, LevelSolution, ::testing::Range(11, 20),
                         [](const auto& info) { return "Level_" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(World3, LevelSolution, ::testing::Range(21, 30),
                         [](const auto& info) { return "Level_" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(World6, LevelSolution, ::testing::Values(51, 52, 53, 54, 55, 58, 59),
                         [](const auto& info) { return "Level_" + std::to_string(info.param); });
// The way home after the final cutscene: its board shows nothing and goes on
// by itself, 62 to 63 and 63 to the level select.
INSTANTIATE_TEST_SUITE_P(WayHome, LevelSolution, ::testing::Values(62, 63),
                         [](const auto& info) { return "Level_" + std::to_string(info.param); });
// World 4; its ninth level's "next" leads to the world's cutscene or the
// level select.
INSTANTIATE_TEST_SUITE_P(World4, LevelSolution, ::testing::Range(31, 40),
                         [](const auto& info) { return "Level_" + std::to_string(info.param); });
// World 5 so far.
INSTANTIATE_TEST_SUITE_P(World5, LevelSolution, ::testing::Range(43, 50),
                         [](const auto& info) { return "Level_" + std::to_string(info.param); });
// The special levels, each a world's tenth: their "next" leads to the level
// select while the following worlds are not built, and level 60's to the
// final cutscene.
INSTANTIATE_TEST_SUITE_P(SpecialLevels, LevelSolution, ::testing::Values(10, 20, 30, 40, 50, 60),
                         [](const auto& info) { return "Level_" + std::to_string(info.param); });

}  // namespace
