// The stage-complete board as far as the level loop needs it: the choice and
// the confirm, the closing, and the write-back of stars, best records, unlocks,
// the save and the finisher's flag.
#include <string>
#include <vector>

#include "flow_fixture.h"
#include "level/cubo_goal.h"
#include "scoreboard/score_board_pieces.h"
#include "scoreboard/score_board_stage_complete.h"
#include "scoreboard/score_board_write_back.h"
#include "walls/cubo_wall_master.h"

using namespace cubo_test;

namespace {

// ---------------------------------------------------------------- unlocking

struct unlock_case {
    const char* name;
    double mode, level, world, unlocked_before;
    std::vector<int> tenth_keys;  // tenth levels holding star 0 before
    double key;                   // this attempt took the key
    double unlocked_after;
};

class Unlocking : public FlowGame, public ::testing::WithParamInterface<unlock_case> {};

TEST_P(Unlocking, ByTheBoardsRules) {
    const unlock_case& c = GetParam();
    add_room("Flow_Board");
    enter("Flow_Board");
    CoreData& d = core();
    d.MODE = c.mode;
    d.current_level = c.level;
    d.current_level_mb = c.level;
    d.current_world = c.world;
    (c.mode == 2 ? d.number_levels_unlocked_mb : d.number_levels_unlocked) = c.unlocked_before;
    for (int t : c.tenth_keys) d.level_stars_2d_array_data[t][0] = 1;
    records().collectible_collected = c.key;
    score_board_write_back(1);
    EXPECT_EQ(c.mode == 2 ? d.number_levels_unlocked_mb : d.number_levels_unlocked, c.unlocked_after)
        << c.name;
}

const std::vector<int> kFiveTenthKeys{10, 20, 30, 40, 50};

INSTANTIATE_TEST_SUITE_P(
    Cases, Unlocking,
    ::testing::Values(
        unlock_case{"first clear of 9 opens 10 and 11", 1, 9, 1, 9, {}, 0, 11},
        unlock_case{"first clear of 49 opens 50 and 51", 1, 49, 5, 49, {}, 0, 51},
        unlock_case{"first clear of 59 opens only 60", 1, 59, 6, 59, {}, 0, 60},
        unlock_case{"60 with all six keys opens 61", 1, 60, 6, 60, kFiveTenthKeys, 1, 61},
        unlock_case{"60 missing a key opens nothing", 1, 60, 6, 60, kFiveTenthKeys, 0, 60},
        unlock_case{"a tenth level bringing the sixth key", 1, 30, 3, 60, {10, 20, 40, 50, 60}, 1, 61},
        unlock_case{"a tenth level below 60 otherwise changes nothing", 1, 30, 3, 35, {}, 1, 35},
        unlock_case{"61 opens 62", 1, 61, 7, 61, {}, 0, 62},
        unlock_case{"62 opens 63", 1, 62, 7, 62, {}, 0, 63},
        unlock_case{"63 opens nothing", 1, 63, 7, 63, {}, 0, 63},
        unlock_case{"replaying an older level", 1, 4, 1, 12, {}, 0, 12},
        unlock_case{"a ninth level replayed one below the count", 1, 19, 2, 20, {}, 0, 21},
        unlock_case{"second game: 22 opens 23", 2, 22, 1, 22, {}, 0, 23},
        unlock_case{"second game: 23 opens nothing", 2, 23, 1, 23, {}, 0, 23}),
    [](const ::testing::TestParamInfo<unlock_case>& i) { return "case" + std::to_string(i.index); });

// ---------------------------------------------------------------- records and flags

using WriteBack = FlowGame;

TEST_F(WriteBack, BestsOnlyWhenStrictlyLowerAndStarsNeverCleared) {
    CoreData& d = core();
    d.current_level = 7;  // targets 7 moves, 1 block
    add_room("Flow_Board");
    enter("Flow_Board");
    d.level_stars_2d_array_data[7] = {1, 0, 0};
    d.level_moves_array_data[7] = 5;
    d.level_shots_array_data[7] = 2;
    d.level_blocks_destroyed_array_data[7] = 3;
    records().collectible_collected = 0;  // missed now, held before
    records().player_number_moves = 5;    // equal: the old best stays
    records().player_number_shots = -1;   // lower, even below 0
    records().player_number_blocks_destroyed = 1;
    score_board_write_back(1);
    EXPECT_EQ(d.level_stars_2d_array_data[7], (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(d.level_moves_array_data[7], 5);
    EXPECT_EQ(d.level_shots_array_data[7], -1);
    EXPECT_EQ(d.level_blocks_destroyed_array_data[7], 1);
    EXPECT_TRUE(save_exists());
    EXPECT_NE(read_save().find("level7shots=-1"), std::string::npos) << read_save().substr(0, 400);
}

TEST_F(WriteBack, TheChoiceSetsOneFlag) {
    struct flag_case {
        double mode, option;
        double menu, replay, next, intro_read;
    };
    const std::vector<flag_case> cases = {
        {1, -1, 1, 0, 0, 0}, {1, 0, 0, 1, 0, 1}, {1, 1, 0, 0, 1, 0},
        {2, 0, 1, 0, 0, 0},  {2, 1, 1, 0, 0, 0},  // the second game always goes to the menu
    };
    add_room("Flow_Board");
    for (const flag_case& c : cases) {
        enter("Flow_Board");
        core().MODE = c.mode;
        score_board_write_back(c.option);
        EXPECT_EQ(finisher().go_back_to_menu, c.menu) << c.mode << "/" << c.option;
        EXPECT_EQ(finisher().go_back_to_replay_level, c.replay);
        EXPECT_EQ(finisher().go_to_next_level, c.next);
        EXPECT_EQ(core().level_intro_dialog_read, c.intro_read);
    }
}

// ---------------------------------------------------------------- the board

class Board : public FlowGame {
protected:
    score_board_stage_complete* board = nullptr;
    void build(double level) {
        core().current_level = level;
        add_room("Flow_Board");
        enter("Flow_Board");
        finisher().show_level_score = 1;
        steps(47);
        board = eng::first<score_board_stage_complete>();
        ASSERT_NE(board, nullptr);
    }
};

TEST_F(Board, ChoiceWaitsForTheTimerThenTheConfirmClosesAndWritesBack) {
    build(5);
    tap(eng::Key::Left);
    tap(eng::Key::Space);
    EXPECT_EQ(board->option_select, 1);  // too early: nothing
    EXPECT_EQ(board->option_selected, 0);
    while (board->timer <= 150) steps(1);
    tap(eng::Key::Left);
    tap(eng::Key::A);  // the letter alias
    tap(eng::Key::Left);  // held at -1
    EXPECT_EQ(board->option_select, -1);
    tap(eng::Key::Right);
    EXPECT_EQ(board->option_select, 0);

    const int id = board->id;
    tap(eng::Key::Enter);  // confirms like Space
    EXPECT_EQ(board->option_selected, 1);
    EXPECT_EQ(eng::first<fade_in>()->stop_timer, 1);
    EXPECT_EQ(eng::first<score_board_panel>()->fade, 1);
    EXPECT_EQ(eng::first<score_background>()->fade, 1);
    tap(eng::Key::Left);  // no longer moves
    EXPECT_EQ(board->option_select, 0);
    // The write-back comes in the 61st end step, the confirm's own step the first.
    steps(58);
    ASSERT_NE(eng::world().find(id), nullptr);
    EXPECT_FALSE(save_exists());
    steps(1);
    EXPECT_EQ(eng::world().find(id), nullptr);
    EXPECT_TRUE(save_exists());
    EXPECT_EQ(finisher().go_back_to_replay_level, 1);
}

TEST_F(Board, KeyboardDoesNothingOnTheGamepadPlatform) {
    build(5);
    core().Game_Platform = 1;
    while (board->timer <= 150) steps(1);
    tap(eng::Key::Left);
    tap(eng::Key::Space);
    EXPECT_EQ(board->option_select, 1);
    EXPECT_EQ(board->option_selected, 0);
}

TEST_F(Board, FinalLevelBoardGoesOnByItselfInItsSixtiethStep) {
    build(61);
    for (int s = 1; s < 60; ++s) {
        steps(1);
        ASSERT_EQ(finisher().go_to_next_level, 0) << "board step " << s;
    }
    steps(1);
    EXPECT_EQ(finisher().go_to_next_level, 1);
    EXPECT_TRUE(save_exists());
}

TEST_F(Board, BuildingItClearsTheLevel) {
    core().current_level = 5;
    enter("Test_Finish");
    finisher().show_level_score = 1;
    steps(47);
    EXPECT_FALSE(eng::exists<cubo_goal>());
    EXPECT_FALSE(eng::exists<cubo_goal_shadow>());
    EXPECT_FALSE(eng::exists<cubo_goal_particle>());
    EXPECT_FALSE(eng::exists<cubo_goal_shadow_particle>());
    EXPECT_EQ(eng::count<cubo_wall_master>(), 0);
}

}  // namespace
