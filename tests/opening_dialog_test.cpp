// The level-opening dialog: which lines a level opens with by game, level and
// input, its timing, the cubes held until it is read, and its removal; the
// standing star icons.
#include <string>
#include <vector>

#include "flow_fixture.h"
#include "level/cubo_player.h"
#include "engine/world/names.h"
#include "level_map.h"
#include "pause/level_opening_dialog.h"
#include "pause/star_icons.h"

using namespace cubo_test;

namespace {

class OpeningDialog : public FlowGame {
protected:
    level_opening_dialog* dialog() { return eng::first<level_opening_dialog>(); }
    // Enters a small level room as the level select enters a level.
    void enter_level(double mode, double level, double platform = 0) {
        core().MODE = mode;
        core().current_level = mode == 1 ? level : 3;
        core().current_level_mb = mode == 2 ? level : 0;
        core().Game_Platform = platform;
        enter_map("Dialog_Room", {"#######", "#P....#", "#######"});
        core().level_intro_dialog_read = 0;
        eng::world().restart_room();
    }
};

TEST_F(OpeningDialog, LinesByGameLevelAndInput) {
    struct Case {
        double mode, level, platform;
        std::vector<std::pair<const char*, int>> lines;  // the text array and its entry, in order
    };
    const std::vector<Case> cases = {
        {1, 1, 0, {{"A_lvl_01_dialog_input", 0}, {"A_lvl_01_dialog_input", 1}, {"A_lvl_01_dialog_input", 2}}},
        {1, 1, 1, {{"A_lvl_01_dialog_input", 0}, {"A_lvl_01_dialog_input", 1}, {"A_lvl_01_dialog_input", 3}}},
        {1, 4, 2, {{"A_lvl_04_dialog_input", 0}, {"A_lvl_04_dialog_input", 3}}},
        {1, 36, 0, {{"A_lvl_36_dialog_input", 0}, {"A_lvl_36_dialog_input", 1}, {"A_lvl_36_dialog_input", 2},
                    {"A_lvl_36_dialog_input", 3}, {"A_lvl_36_dialog_input", 6}, {"A_lvl_36_dialog_input", 7}}},
        {1, 59, 0, {{"A_lvl_59_dialog_input", 0}, {"A_lvl_59_dialog_input", 1}, {"A_lvl_59_dialog_input", 2},
                    {"A_lvl_59_dialog_input", 3}, {"A_lvl_59_dialog_input", 4}}},
        {2, 1, 0, {{"B_lvl_01_dialog_input", 0}, {"B_lvl_01_dialog_input", 1}}},
        {1, 2, 0, {}}, {1, 60, 0, {}}, {1, 61, 0, {}}, {1, 63, 0, {}},
        {2, 4, 0, {}},  // the second game opens with lines on its first level only
        {2, 23, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.level) + "/" + std::to_string(c.platform));
        enter_level(c.mode, c.level, c.platform);
        if (c.lines.empty()) {
            EXPECT_EQ(dialog(), nullptr);
            continue;
        }
        ASSERT_NE(dialog(), nullptr);
        std::vector<std::string> want;
        for (const auto& [array, entry] : c.lines) {
            const auto* texts = eng::field_of<std::vector<std::string>>(core(), array);
            ASSERT_NE(texts, nullptr) << array;
            want.push_back(texts->at(static_cast<size_t>(entry)));
        }
        EXPECT_EQ(dialog()->dialog_input, want);
        EXPECT_EQ(dialog()->number_of_dialog_lines, want.size());
        EXPECT_EQ(dialog()->x, eng::world().room_width() / 2);
        EXPECT_EQ(dialog()->y, eng::world().room_height() - 30);
    }
}

// Level 0 (none chosen) opens with one empty line, which the first press closes.
TEST_F(OpeningDialog, NoLevelShowsOneEmptyLine) {
    enter_level(1, 0);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->dialog_input, std::vector<std::string>{""});
    tap(eng::Key::Space);
    EXPECT_EQ(dialog()->close_dialog_box, 1);
}

// Typing starts in the dialog's 91st step; holding a key during the wait
// counts 1.5 a step ahead; an advance needs the whole line; after the last
// line the box fades out, the flag is set in its 31st end step and the cubes
// move from the step after.
TEST_F(OpeningDialog, TimingAndTheCubesWait) {
    enter_level(1, 9);  // two lines
    level_opening_dialog* d = dialog();
    ASSERT_NE(d, nullptr);
    steps(90);
    EXPECT_EQ(d->dialog_box_ready, 0);
    EXPECT_EQ(d->dialog_output, "");
    steps(1);
    EXPECT_EQ(d->dialog_box_ready, 1);
    EXPECT_EQ(d->dialog_read_till, 0.5);
    eng::input::inject_key(eng::Key::Down, true);  // an arrow stands for Space
    steps(10);
    eng::input::inject_key(eng::Key::Down, false);
    EXPECT_DOUBLE_EQ(d->dialog_read_till, 0.5 + 10 * 2);
    EXPECT_EQ(eng::first<cubo_player>()->Move, 0);  // the press reached no cube
    EXPECT_EQ(d->current_dialog_line, 0);           // nor advanced a line half typed
    while (!d->line_complete()) steps(1);
    click(300, 10);  // anywhere in the room
    EXPECT_EQ(d->current_dialog_line, 1);
    while (!d->line_complete()) steps(1);
    tap(eng::Key::Space);
    ASSERT_EQ(d->close_dialog_box, 1);
    const int id = d->id;
    for (int n = 1; n <= 29; ++n) {
        tap(eng::Key::Right);
        ASSERT_EQ(eng::first<cubo_player>()->Move, 0) << n;
    }
    ASSERT_NE(eng::world().find(id), nullptr);
    EXPECT_DOUBLE_EQ(static_cast<dialog_box*>(eng::world().find(id))->image_alpha, 0);
    EXPECT_EQ(core().level_intro_dialog_read, 0);
    tap(eng::Key::Right);  // the cube's keys come before the box's last end step
    EXPECT_EQ(eng::first<cubo_player>()->Move, 0);
    EXPECT_EQ(eng::world().find(id), nullptr);
    EXPECT_EQ(core().level_intro_dialog_read, 1);
    tap(eng::Key::Right);
    EXPECT_EQ(eng::first<cubo_player>()->Move, 1);

    eng::world().restart_room();  // a restart finds the lines read
    EXPECT_EQ(dialog(), nullptr);
}

// Only the keyboard and mouse input advances it; the box stays below 0.9.
TEST_F(OpeningDialog, KeysActOnlyOnTheKeyboardInput) {
    enter_level(1, 7, 1);
    steps(200);
    ASSERT_TRUE(dialog()->line_complete());
    for (eng::Key k : {eng::Key::Space, eng::Key::Enter, eng::Key::W, eng::Key::Left}) tap(k);
    click(160, 150);
    EXPECT_EQ(dialog()->close_dialog_box, 0);
}

// The board removes a standing dialog and its arrow, the flag untouched.
TEST_F(OpeningDialog, TheBoardRemovesIt) {
    enter_level(1, 9);
    steps(200);
    ASSERT_EQ(count_of("btn_next_arrow"), 1);
    finisher().show_level_score = 1;
    steps(50);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(count_of("btn_next_arrow"), 0);
    EXPECT_EQ(core().level_intro_dialog_read, 0);
}

// The standing icons: their places whatever the room gave, the pop, and the
// held or faint look by game.
TEST_F(OpeningDialog, StarIcons) {
    struct Case {
        double mode, level;
        std::vector<double> held;
        const char* art[3];
    };
    const Case cases[] = {
        {1, 0, {1, 1, 1}, {"spr_vs_achievement_key_shadow", "spr_vs_achievement_watch_shadow",
                           "spr_vs_achievement_clean_block_shadow"}},  // level 0 is never set
        {1, 4, {1, 0, 1}, {"spr_vs_achievement_key", "spr_vs_achievement_watch_shadow",
                           "spr_vs_achievement_clean_block"}},
        {2, 4, {0, 1, 0}, {"spr_score_board_star", "spr_score_board_star", "spr_score_board_star"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        core().MODE = c.mode;
        core().current_level = core().current_level_mb = c.level;
        auto& stars = c.mode == 2 ? core().level_stars_2d_array_data_mb : core().level_stars_2d_array_data;
        if (c.level > 0) stars[static_cast<size_t>(c.level)] = c.held;
        add_room("Icons_Room", "instance star_A_info 5 5\ninstance star_B_info 5 5\ninstance star_C_info 5 5\n");
        enter("Icons_Room");
        const char* names[3] = {"star_A_info", "star_B_info", "star_C_info"};
        const double places[3][2] = {{160, 87}, {78, 88}, {242, 87}};
        std::vector<double> sizes;
        for (int n = 0; n < 8; ++n) {
            steps(1);
            sizes.push_back(first_of<star_icon>("star_A_info")->xscale * 6);
        }
        const std::vector<double> pop = {0.2, 0.4, 0.6, 0.8, 1.0, 1.1, 1.0, 1.0};
        for (size_t n = 0; n < pop.size(); ++n) EXPECT_NEAR(sizes[n], pop[n], 1e-9) << n;
        for (int s = 0; s < 3; ++s) {
            const auto* icon = first_of<star_icon>(names[s]);
            EXPECT_EQ(icon->x, places[s][0]);
            EXPECT_EQ(icon->y, places[s][1]);
            EXPECT_EQ(icon->sprite->name, c.art[s]);
            const bool held = c.level > 0 && c.held[static_cast<size_t>(s)] == 1;
            EXPECT_DOUBLE_EQ(icon->alpha, held ? 1 : 0.35);
        }
    }
}

}  // namespace
