// The stage-complete board as far as the level loop needs it: the choice and
// the confirm, the closing, and the write-back of stars, best records, unlocks,
// the save and the finisher's flag.
#include <cstdlib>
#include <string>
#include <vector>

#include "flow_fixture.h"
#include "level/cubo_goal.h"
#include "scoreboard/score_board_buttons.h"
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
    NamedByRow());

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

// Taking the board down after "next": the title, the buttons, the panel and
// the backdrop fade out within 23 steps of the confirm, while the stars, their
// slots and ticks are never told to go and stand on the dark cover until the
// room is left, in the step after the write-back.
TEST_F(Board, AfterNextThePanelGoesFirstAndTheStarsStayUntilTheRoomIsLeft) {
    build(5);
    records().collectible_collected = 1;
    while (board->timer <= 150) steps(1);
    steps(70);  // the buttons fully in
    const double W = 320, H = 180;
    auto lit = [](uint32_t p) { return ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) > 60; };
    auto frame = [] {
        eng::world().request_pixels();
        steps(1);
        return &eng::world().frame();
    };
    const double panel_x = W / 2, panel_y = H / 2 - 25;  // the card between title and stars
    const double key_x = W / 2, key_y = H / 2 - 3, slot_y = H / 2 + H / 4 - 12;
    const double button_x = W - 62, button_y = 153;
    const eng::Canvas* f = frame();
    ASSERT_TRUE(lit(f->pixel_at(panel_x, panel_y)));
    ASSERT_TRUE(lit(f->pixel_at(key_x, key_y)));
    ASSERT_TRUE(lit(f->pixel_at(button_x, button_y)));

    tap(eng::Key::Space);  // "next" is the board's first choice
    steps(22);
    f = frame();  // the 24th step from the confirm's
    EXPECT_FALSE(lit(f->pixel_at(panel_x, panel_y))) << "the panel and the backdrop are gone";
    EXPECT_FALSE(lit(f->pixel_at(button_x, button_y))) << "the buttons are gone";
    EXPECT_FALSE(lit(f->pixel_at(W / 2, H / 2 - 60))) << "the title is gone";
    EXPECT_TRUE(lit(f->pixel_at(key_x, key_y))) << "the key stays";
    EXPECT_TRUE(lit(f->pixel_at(key_x, slot_y))) << "its slot stays";
    steps(36);
    EXPECT_EQ(eng::world().room_name(), "Flow_Board");
    EXPECT_TRUE(lit(frame()->pixel_at(key_x, key_y)));
    steps(2);
    EXPECT_NE(eng::world().room_name(), "Flow_Board");
    EXPECT_EQ(count_of("score_board_key"), 0);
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

// The buttons come in the board's 151st begin step, 15 steps sooner for each
// star held before.
TEST_F(Board, ButtonsComeSoonerForEachStarHeldBefore) {
    struct Case {
        std::vector<double> held;
        int begin_steps;
    };
    for (const Case& c : {Case{{0, 0, 0}, 151}, Case{{1, 0, 0}, 136}, Case{{1, 1, 1}, 106}}) {
        SCOPED_TRACE(c.begin_steps);
        core().level_stars_2d_array_data[5] = c.held;
        build(5);
        int n = 0;
        while (count_of("score_board_btn_next") == 0 && n < 300) {
            steps(1);
            ++n;
        }
        EXPECT_EQ(n, c.begin_steps);
        EXPECT_EQ(board->create_btns, 1);
    }
}

// The lit button follows the choice; a Space in the buttons' first step
// confirms the board but leaves them until the board is gone; the pointer
// chooses and a press confirms what the choice holds, on the keyboard input only.
TEST_F(Board, Buttons) {
    build(5);
    while (board->timer <= 149) steps(1);
    tap(eng::Key::Space);  // the buttons are made in this step's begin step
    ASSERT_EQ(count_of("score_board_btn_menu"), 1);
    EXPECT_EQ(board->option_selected, 1);
    auto* next = first_of<score_board_button>("score_board_btn_next");
    auto* menu = first_of<score_board_button>("score_board_btn_menu");
    EXPECT_EQ(next->close_dialog_box, 0);
    steps(1);
    EXPECT_EQ(next->sprite->name, "spr_vs_btn_next_selected");
    EXPECT_EQ(menu->sprite->name, "spr_vs_btn_menu");
    const int id = board->id;
    // The room stays: neither the fade nor the finisher takes it anywhere.
    eng::world().deactivate(eng::first<fade_in>());
    eng::world().deactivate(&finisher());
    while (eng::world().find(id)) steps(1);
    EXPECT_EQ(next->close_dialog_box, 0);
    steps(1);
    EXPECT_EQ(next->close_dialog_box, 1);  // closing once the board was gone
    EXPECT_EQ(next->activate_kill_switch, 1);

    struct Case {
        double platform;
        bool pointer_acts;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
        SCOPED_TRACE(c.platform);
        eng::input::inject_mouse_move(0, 0);
        build(5);
        core().Game_Platform = c.platform;
        while (board->timer <= 150) steps(1);
        steps(10);
        eng::input::inject_mouse_move(62, 153);  // onto menu
        steps(2);
        EXPECT_EQ(board->option_select, c.pointer_acts ? -1 : 1);
        if (c.pointer_acts) {
            tap(eng::Key::Right);  // the keys move on to replay
            click(62, 153);
            EXPECT_EQ(board->option_selected, 1);
            EXPECT_EQ(board->option_select, 0);
            for (const char* b : {"score_board_btn_menu", "score_board_btn_replay", "score_board_btn_next"})
                EXPECT_EQ(first_of<score_board_button>(b)->close_dialog_box, 1) << b;
        } else {
            click(62, 153);
            EXPECT_EQ(board->option_selected, 0);
            tap(eng::Key::Space);  // closes the buttons, not the board
            EXPECT_EQ(first_of<score_board_button>("score_board_btn_menu")->close_dialog_box, 1);
            EXPECT_EQ(board->close_dialog_box, 0);
        }
    }
}

// The clean block comes with its three sparks; the grey ones leave with its shadow.
TEST_F(Board, SparksComeWithTheCleanBlock) {
    build(5);
    EXPECT_EQ(count_of("score_board_shiny_block_sparkA_shadow"), 1);
    EXPECT_EQ(count_of("score_board_shiny_block_sparkA"), 0);
    steps(120 - 46);  // to the judging of the clean run
    EXPECT_EQ(count_of("score_board_shiny_block"), 1);
    const auto* block = first_of("score_board_shiny_block");
    const auto* spark = first_of("score_board_shiny_block_sparkB");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->x, block->x + 12);
    EXPECT_EQ(spark->y, block->y - 10);
    EXPECT_EQ(spark->angle, 45);
    steps(30);
    EXPECT_EQ(count_of("score_board_shiny_block_shadow"), 0);
    EXPECT_EQ(count_of("score_board_shiny_block_sparkA_shadow") + count_of("score_board_shiny_block_sparkB_shadow") +
                  count_of("score_board_shiny_block_sparkC_shadow"),
              0);
    EXPECT_EQ(count_of("score_board_shiny_block_sparkA") + count_of("score_board_shiny_block_sparkB") +
                  count_of("score_board_shiny_block_sparkC"),
              3);
}

// The second game's board: its own title, the continue arrow in its 106th
// step, the slots on any level of that game, and the menu whatever the choice.
TEST_F(Board, SecondGame) {
    core().MODE = 2;
    core().current_level_mb = 4;
    core().current_level = 62;  // a final level played last in the main game
    build(62);
    EXPECT_EQ(board->dialog_input, std::vector<std::string>{"STAGE COMPLETE!!!"});
    EXPECT_EQ(count_of("score_board_checkboxA"), 1);
    steps(105);
    EXPECT_EQ(count_of("btn_next_arrow"), 0);
    steps(1);
    EXPECT_EQ(count_of("btn_next_arrow"), 1);
    while (board->timer <= 150) steps(1);
    tap(eng::Key::Space);
    while (finisher().go_back_to_menu == 0) steps(1);
    EXPECT_EQ(finisher().go_to_next_level, 0);
}

// The board's pictures with one, two and three stars earned, in both
// languages: each star's icon over its slot, in its own colours, or its grey
// shadow. With CUBO_SHOTS set they are written there to look at.
TEST_F(Board, Pictures) {
    struct Case {
        double key, moves, blocks;  // level 5: 9 moves and 1 block
        std::vector<bool> earned;   // key, moves, clean run
    };
    const Case cases[] = {{1, 20, 5, {true, false, false}}, {1, 9, 5, {true, true, false}},
                          {1, 3, 0, {true, true, true}}};
    const char* shots = std::getenv("CUBO_SHOTS");
    for (int language = 0; language < 2; ++language)
        for (const Case& c : cases) {
            core().language = language;
            core().update_language = 1;
            steps(1);
            core().current_level = 5;
            add_room("Flow_Board");
            enter("Flow_Board");
            records().collectible_collected = c.key;
            records().player_number_moves = c.moves;
            records().player_number_blocks_destroyed = c.blocks;
            finisher().show_level_score = 1;
            steps(47 + 199);
            eng::world().request_pixels();  // the last step's frame only
            steps(1);
            const eng::Canvas& f = eng::world().frame();
            const double W = 320, H = 180;
            const double at[3][2] = {{W / 2, H / 2 - 3}, {W / 4 - 2, H / 2 - 2}, {W - W / 4 + 2, H / 2 - 3}};
            for (int s = 0; s < 3; ++s) {
                const uint32_t p = f.pixel_at(at[s][0], at[s][1]);
                const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                const bool grey = std::abs(r - g) < 24 && std::abs(g - b) < 24;
                EXPECT_EQ(!grey, c.earned[static_cast<size_t>(s)]) << "star " << s << " " << std::hex << p;
            }
            // Each tick or cross stands in the middle of its slot and inside it,
            // however the board sets it down and turns it.
            const double slot_at[3] = {W / 2, W / 2 - W / 4 - 2, W / 2 + W / 4 + 2};
            for (int s = 0; s < 3; ++s) {
                const double sx = slot_at[s], sy = H / 2 + H / 4 - 12;
                const bool tick = c.earned[static_cast<size_t>(s)];
                double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
                for (double y = sy - 14; y < sy + 14; y += 0.5)
                    for (double x = sx - 14; x < sx + 14; x += 0.5) {
                        const uint32_t p = f.pixel_at(x, y);
                        const int r = (p >> 16) & 255, g = (p >> 8) & 255;
                        if (tick ? g - r > 80 : r - g > 80) {
                            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                        }
                    }
                SCOPED_TRACE("slot " + std::to_string(s));
                ASSERT_LT(x0, x1) << "no mark";
                EXPECT_GE(x0, sx - 6);
                EXPECT_LE(x1, sx + 6);
                EXPECT_GE(y0, sy - 6);
                EXPECT_LE(y1, sy + 6);
                EXPECT_NEAR((x0 + x1) / 2, sx, 1.5);
                EXPECT_NEAR((y0 + y1) / 2, sy, 1.5);
            }
            const std::string title = language == 0 ? "stage clear" : "nível terminado";
            EXPECT_EQ(eng::first<score_board_stage_complete>()->dialog_output, title);
            if (shots) {
                int n = 0;
                for (bool e : c.earned) n += e;
                eng::write_screenshot(std::string(shots) + "/board_" + std::to_string(n) + "_stars_" +
                                      (language == 0 ? "en" : "pt") + ".png");
            }
        }
}

}  // namespace
