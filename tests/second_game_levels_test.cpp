// The second game's levels, played through the real game: the title leads
// into its first level, and each of its 23 levels is played from its stored
// solution to the board, from the save of a player arriving there and from one
// with every level open. A solution is the whole input of
// `cubo --headless --platform 0 --mode 2 --level N --input FILE`: it reads the
// opening lines, plays the level with no counted move and confirms the board,
// which in the second game always leads back to the level select.
#include <string>

#include "core/core_data.h"
#include "engine/assets/audio.h"
#include "engine/run/runner.h"
#include "engine/world/world.h"
#include "level/cubo_player.h"
#include "level/world_track.h"
#include "levelselect/command_line_level.h"
#include "title_fixture.h"

using namespace cubo_test;

namespace {

constexpr int kLevels = 23;

class SecondGameTitle : public TitleGame {};

// The title's fourth entry, the level select's first icon, and the level in
// the classic view with its opening lines and its world's track.
TEST_F(SecondGameTitle, TitleEntersLevelOneThroughItsLevelSelect) {
    start_on(0);
    add_options_room();
    core().title_screen_number_of_option = 4;
    ASSERT_NE(prompt(), nullptr);
    tap(eng::Key::Enter);
    steps(20);
    tap(eng::Key::Down);
    tap(eng::Key::Space);
    ASSERT_EQ(eng::world().room_name(), "Menu");
    ASSERT_EQ(core().MODE, 2);
    steps(60);
    tap(eng::Key::Space);
    ASSERT_EQ(eng::world().room_name(), "Level_1_Prototype");
    EXPECT_EQ(core().current_level_mb, 1);
    EXPECT_EQ(core().current_level, 0) << "the main game's level is not touched";
    steps(1);
    const auto* player = eng::first<cubo_player>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->HD, 0) << "the second game plays in the classic view";
    ASSERT_TRUE(eng::exists(eng::find_kind("level_opening_dialog")));
    steps(150);
    const eng::Sound* track = world_track_sound(world_track(core()));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->name, "music_world_01");
    EXPECT_TRUE(eng::audio::is_playing(track));
}

struct arrival {
    int level;
    bool all_open;  // every level open; else the save of a player arriving there
};

class SecondGameSolution : public CoreGame, public ::testing::WithParamInterface<arrival> {};

TEST_P(SecondGameSolution, EarnsTheKeyAndTheMovesStarWithoutACountedMove) {
    const arrival a = GetParam();
    const int n = a.level;
    const int open = a.all_open ? kLevels : n;
    write_save("[CoreData_Values_mb]\nnumber_levels_unlocked_mb=" + std::to_string(open) + "\n");
    const std::string room = "Level_" + std::to_string(n) + "_Prototype";
    const std::string file = std::string(CUBO_SOURCE_DIR) + "/tests/solutions/" + room + ".txt";
    const auto script = eng::read_script(file);
    ASSERT_FALSE(script.empty());

    boot({{"--platform", "0"}});
    ASSERT_TRUE(enter_level_from_command_line(std::to_string(n), "2"));
    ASSERT_EQ(eng::world().room_name(), room);
    ASSERT_EQ(core().number_levels_unlocked_mb, open) << "the save was read";
    const long last = script.back().step + 300;  // the board closes, the save ends, the menu starts
    for (long s = 1; s <= last; ++s) {
        eng::apply_script_step(script, s);
        eng::world().step();
        if (s == 2) {
            const eng::Sound* track = world_track_sound(world_track(core()));
            ASSERT_NE(track, nullptr);
            EXPECT_EQ(track->name, "music_world_0" + std::to_string((n + 9) / 10));
            EXPECT_TRUE(eng::audio::is_playing(track));
        }
    }
    EXPECT_EQ(eng::world().room_name(), "Menu");
    const CoreData& c = core();
    EXPECT_EQ(c.level_stars_2d_array_data_mb[n][0], 1) << "the key";
    EXPECT_EQ(c.level_stars_2d_array_data_mb[n][1], 1) << "no counted move";
    EXPECT_EQ(c.level_stars_2d_array_data_mb[n][2], 0) << "no count of walls is below 0";
    EXPECT_EQ(c.level_moves_array_data_mb[n], 0);
    EXPECT_EQ(c.level_tries_array_data_mb[n], 1) << "the solution lost an attempt";
    EXPECT_EQ(c.number_levels_unlocked_mb, std::min(std::max(open, n + 1), kLevels));
    // The main game's records stay as they were.
    EXPECT_EQ(c.level_stars_2d_array_data[n][0], 0);
    EXPECT_EQ(c.number_levels_unlocked, 1);
}

std::vector<arrival> arrivals() {
    std::vector<arrival> out;
    for (int n = 1; n <= kLevels; ++n) {
        out.push_back({n, false});
        out.push_back({n, true});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(SecondGame, SecondGameSolution, ::testing::ValuesIn(arrivals()),
                         [](const auto& info) {
                             return "Level_" + std::to_string(info.param.level) +
                                    (info.param.all_open ? "_every_level_open" : "_arriving");
                         });

}  // namespace
