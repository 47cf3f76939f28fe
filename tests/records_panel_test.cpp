// The records panel of the level select: the text and the targets of the
// highlighted level in both languages and in the debug mode, its refresh, and
// what it draws.
#include "levelselect_fixture.h"
#include "level/slide.h"

using namespace cubo_test;

namespace {

constexpr double kSecondsAsSteps = 30;

void speak(CoreData& c, double language) {
    c.language = language;
    c.update_language = 1;
}

TEST_F(MenuGame, PanelShowsTheLevelsRecordsAndTargetsInBothLanguages) {
    struct panel_case {
        double language, level, unlocked;
        bool played;  // the key held, 7 moves and no block broken
        const char* text;
        double moves_target, blocks_target;
    };
    const panel_case cases[] = {
        {0, 5, 9, false, "Pieces Collected: 0 Moves: 100000000000000 Blocks: 1000", 9, 1},
        {1, 5, 9, true, "Peças Colecionadas: 1 Movimentos: 7 Blocos: 0", 9, 1},
        {0, 9, 9, true, " ", 8, 4},    // the newest open level tells nothing yet
        {1, 10, 12, false, " ", 0, 0}, // a special level with nothing held
        {0, 10, 12, true, "Pieces Collected: 1 Moves: 7 Blocks: 0", 0, 0},
    };
    for (const panel_case& c : cases) {
        SCOPED_TRACE(c.text);
        CoreData& core_data = core();
        speak(core_data, c.language);
        steps(1);
        const int L = static_cast<int>(c.level);
        core_data.level_stars_2d_array_data[L][0] = c.played ? 1 : 0;
        core_data.level_moves_array_data[L] = c.played ? 7 : core::kNoBest;
        core_data.level_blocks_destroyed_array_data[L] = c.played ? 0 : core::kNoBestBlocks;
        open(1, c.level, c.unlocked);
        EXPECT_EQ(panel().records_string, c.text);
        EXPECT_EQ(panel().dialog_input[0], c.text);
        EXPECT_EQ(panel().number_moves, c.moves_target);
        EXPECT_EQ(panel().number_blocks_destroyed, c.blocks_target);
        EXPECT_TRUE(panel().visible);
    }
}

TEST_F(MenuGame, PanelFollowsTheCursorKeysWithinTheirStep) {
    open(1, 4, 9);
    EXPECT_EQ(panel().number_moves, 1);  // level 4: 1 move, 1 block
    tap(eng::Key::Right);
    EXPECT_EQ(menu().level_selected, 5);
    EXPECT_EQ(panel().number_moves, 9);
    EXPECT_EQ(panel().recheck, 0);
    steps(3);
    press(eng::Key::Up);
    tap(eng::Key::Up);  // onto the back button: no targets
    ASSERT_EQ(menu().btn_type, level_select::on_back_button);
    EXPECT_EQ(panel().number_moves, 0);
    EXPECT_EQ(panel().number_blocks_destroyed, 0);
}

// However the cursor comes back onto the grid, the panel shows the targets of
// the level it lands on, not the zeros it took while the cursor stood on an
// arrow: a page turned by Enter or by a click, and the pointer brought back
// from an arrow onto the highlighted icon.
TEST_F(MenuGame, PanelTakesTheTargetsOfTheLevelTheCursorLandsOn) {
    const auto point_at = [](const eng::Instance& i) {
        eng::input::inject_mouse_move(middle_x(i), middle_y(i));
        steps(1);
    };
    struct landing_case {
        const char* how;
        double world, highlighted;
        eng::Key onto_arrow;
        std::function<void()> back_on_grid;
        double level, moves_target, blocks_target;
    };
    const landing_case cases[] = {
        {"Enter on the previous arrow", 2, 11, eng::Key::Left, [] { tap(eng::Key::Enter); }, 1, 1, 0},
        {"a click on the next arrow", 1, 10, eng::Key::Right,
         [] {
             const eng::Instance& a = *arrow("next_world_arrow");
             click(middle_x(a), middle_y(a));
         },
         11, 6, 2},
        {"the pointer from an arrow back onto the icon", 1, 3, eng::Key::None,
         [&] { point_at(*icon(3)); }, 3, 7, 0},
    };
    for (const landing_case& c : cases) {
        SCOPED_TRACE(c.how);
        open(c.world, c.highlighted, 12);
        if (c.onto_arrow != eng::Key::None) tap(c.onto_arrow);
        else point_at(*arrow("next_world_arrow"));
        ASSERT_NE(menu().btn_type, level_select::on_grid);
        ASSERT_EQ(panel().number_moves, 0);
        c.back_on_grid();
        ASSERT_EQ(menu().btn_type, level_select::on_grid);
        EXPECT_EQ(menu().level_selected, c.level);
        EXPECT_EQ(panel().number_moves, c.moves_target);
        EXPECT_EQ(panel().number_blocks_destroyed, c.blocks_target);
    }
}

TEST_F(MenuGame, DebugTextGivesTheRecordsTimesAndPlayTime) {
    CoreData& c = core();
    c.Debug = 1;
    c.time_played = 150 * 60 * kSecondsAsSteps;  // 150 minutes
    c.level_moves_array_data[5] = 7;
    c.level_blocks_destroyed_array_data[5] = 0;
    c.level_timer_array_data[5] = 75 * kSecondsAsSteps;
    c.level_tries_array_data[5] = 3;
    c.level_timer_array_data[6] = 65 * kSecondsAsSteps + 29;
    open(1, 5, 9);
    EXPECT_EQ(panel().dialog_input[0], " Moves: 7 Blocks: 0 Time: 1:15#Tries: 3 OverAll Time: 150 Minutes");
    tap(eng::Key::Right);  // a refresh words it a little differently
    EXPECT_EQ(panel().dialog_input[0],
              " Moves: 100000000000000 Blocks: 1000 Time: 1:5 #Tries: 0 Overall: 150 Minutes");

    // The second game: hidden in the normal mode, its own records in the debug mode.
    c.level_stars_2d_array_data_mb[2][0] = 1;
    c.level_shots_array_data_mb[2] = 4;
    c.Debug = 0;
    open(1, 2, 5, 2);
    EXPECT_FALSE(panel().visible);
    c.Debug = 1;
    open(1, 2, 5, 2);
    EXPECT_TRUE(panel().visible);
    EXPECT_EQ(panel().dialog_input[0],
              "Pieces Collected: 1 Moves: 100000000000000 Shots: 4 Blocks: 1000 Time: 0:0 Tries: 0 "
              "OverAll Time: 150 Minutes");

    // H hides and shows it, in the debug mode only.
    tap(eng::Key::H);
    EXPECT_FALSE(panel().visible);
    tap(eng::Key::H);
    EXPECT_TRUE(panel().visible);
    c.Debug = 0;
    tap(eng::Key::H);
    EXPECT_TRUE(panel().visible);
}

// What the panel draws in the normal mode, against the same frame without it.
TEST_F(MenuGame, PanelDrawsItsMarksOnlyWhileTheCursorIsOnALevel) {
    struct draw_case {
        double on, level;
        bool draws;
    };
    const draw_case cases[] = {
        {level_select::on_grid, 5, true},
        {level_select::on_grid, 10, true},   // a special level shows its marks in this build
        {level_select::on_back_button, 5, false},
        {level_select::on_next_arrow, 5, false},
    };
    core().number_levels_unlocked = 12;
    open(1, 1, 12);
    steps(100);  // the reveal is over and the panel opened
    auto panel_strip = [&] {
        eng::world().draw_frame();
        const eng::Canvas& f = eng::world().frame();
        std::vector<uint32_t> px;
        const double s = eng::world().render_scale();
        for (int y = static_cast<int>(130 * s); y < static_cast<int>(170 * s); ++y)
            for (int x = static_cast<int>(100 * s); x < static_cast<int>(220 * s); ++x) px.push_back(f.pixel(x, y));
        return px;
    };
    for (const draw_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cursor " << c.on << " level " << c.level);
        menu().btn_type = c.on;
        menu().level_selected = c.level;
        panel().visible = true;
        const auto with = panel_strip();
        panel().visible = false;
        const auto without = panel_strip();
        EXPECT_EQ(with != without, c.draws);
    }
    // Level 61: nothing, whatever is held.
    open(7, 61, 63);
    steps(100);
    const auto with = panel_strip();
    panel().visible = false;
    EXPECT_EQ(panel_strip(), with);
}

}  // namespace
