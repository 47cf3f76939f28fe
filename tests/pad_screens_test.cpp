// The pad on the screens around the levels: the intro and the title's menu,
// the level select with its tenth-level gate, the options with the erase
// question, and the formation cube of a special level.
#include "core/dialog_box.h"
#include "core/requests.h"
#include "engine/assets/audio.h"
#include "formation_fixture.h"
#include "input/aim_cursor.h"
#include "level/level_records.h"
#include "levelselect/level_select.h"
#include "options/erase_question.h"
#include "options/options_menu_handler.h"
#include "pad_fixture.h"
#include "special/star_tokens.h"
#include "title/title_menu_list.h"
#include "title/title_screen.h"

using namespace cubo_test;

namespace {

using PadScreens = PadGame;

void settle(int n) { steps(n); }

TEST_F(PadScreens, IntroAndTitleByPad) {
    // A does not skip the intro; Start does.
    press(PadButton::A);
    EXPECT_EQ(eng::world().room_name(), "Intro_Screen");
    press(PadButton::Start);
    ASSERT_EQ(eng::world().room_name(), "Title_Screen");
    // Nothing before the prompt comes.
    press(PadButton::A);
    EXPECT_FALSE(eng::exists<options_vertical_handler>());
    for (int n = 0; n < 100 && !eng::exists<PressSpace>(); ++n) steps(1);
    ASSERT_TRUE(eng::exists<PressSpace>());
    // One press opens the list and chooses nothing.
    press(PadButton::Start);
    ASSERT_TRUE(eng::exists<options_vertical_handler>());
    EXPECT_FALSE(eng::exists<PressSpace>());
    press(PadButton::A);
    EXPECT_EQ(eng::world().room_name(), "Title_Screen");
    settle(15);
    options_vertical_handler& list = *eng::first<options_vertical_handler>();
    press(PadButton::DpadDown);
    EXPECT_EQ(list.option, 3) << "three entries: the second game's is stepped over";
    steps(1);
    lean(PadAxis::LeftY, 0.9);
    settle(3);
    EXPECT_EQ(list.option, 4) << "a held push is one move";
    lean(PadAxis::LeftY, 0);
    press(PadButton::DpadUp);
    press(PadButton::DpadUp);
    press(PadButton::DpadUp);
    EXPECT_EQ(list.option, 1);
    press(PadButton::Start);
    steps(1);
    EXPECT_EQ(eng::world().room_name(), "Menu");
}

TEST_F(PadScreens, LevelSelectByPad) {
    core().number_levels_unlocked = 3;
    core().last_level_played = 1;
    ASSERT_TRUE(eng::world().goto_room("Menu"));
    level_select& s = *eng::first<level_select>();
    lean(PadAxis::LeftY, -0.9);
    settle(20);
    EXPECT_EQ(s.btn_type, level_select::on_grid) << "the push in the first 15 steps is used up";
    lean(PadAxis::LeftY, 0);
    press(PadButton::DpadUp);
    EXPECT_EQ(s.btn_type, level_select::on_back_button);
    press(PadButton::DpadUp);
    EXPECT_EQ(s.btn_type, level_select::on_back_button);
    press(PadButton::DpadDown);
    EXPECT_EQ(s.btn_type, level_select::on_grid);
    press(PadButton::DpadRight);
    settle(3);
    press(PadButton::DpadRight);
    settle(3);
    press(PadButton::DpadRight);
    EXPECT_EQ(s.level_selected, 3) << "never past the unlocked count";
    press(PadButton::A);
    steps(1);
    EXPECT_EQ(eng::world().room_name(), "Level_3");
}

// A world's tenth level wants the world's nine keys: refused, yet the level
// is written down as chosen.
TEST_F(PadScreens, TheTenthLevelWaitsForNineKeys) {
    core().number_levels_unlocked = 10;
    core().last_level_played = 10;
    for (int l = 1; l <= 8; ++l) core().level_stars_2d_array_data[l][0] = 1;
    ASSERT_TRUE(eng::world().goto_room("Menu"));
    ASSERT_EQ(eng::first<level_select>()->level_selected, 10);
    press(PadButton::Start);
    steps(1);
    EXPECT_EQ(eng::world().room_name(), "Menu");
    EXPECT_EQ(core().current_level, 10);
    EXPECT_EQ(core().last_level_played, 10);
}

// The options: rows walked, a value stepped, the erase question opened by a
// right (whose step ends there, so the same step's A answers nothing),
// answered yes, cancelled by up, and A during its closing erases nothing.
TEST_F(PadScreens, OptionsByPad) {
    steps(1);
    ASSERT_TRUE(eng::world().goto_room("Title_Screen"));
    steps(1);
    ASSERT_TRUE(eng::world().goto_room("Options"));
    options_menu_handler& o = *eng::first<options_menu_handler>();
    press(PadButton::DpadDown);
    EXPECT_EQ(o.current_option, 1) << "refused in the screen's first steps";
    settle(101);
    press(PadButton::DpadDown);
    settle(4);
    EXPECT_EQ(o.current_option, 2);
    const double sfx = core().sfx_volume;
    press(PadButton::DpadLeft);
    settle(4);
    EXPECT_EQ(core().sfx_volume, sfx - 1);
    for (int n = 0; n < 3; ++n) {
        press(PadButton::DpadDown);
        settle(4);
    }
    ASSERT_EQ(o.current_option, 5);
    eng::input::inject_pad_button(0, PadButton::DpadRight, true);
    eng::input::inject_pad_button(0, PadButton::A, true);
    steps(1);
    eng::input::inject_pad_button(0, PadButton::DpadRight, false);
    eng::input::inject_pad_button(0, PadButton::A, false);
    ASSERT_TRUE(options_menu_handler::question_open());
    EXPECT_EQ(o.delete_, 0);
    settle(4);
    press(PadButton::DpadRight);
    EXPECT_EQ(o.delete_, 1);
    settle(4);
    press(PadButton::DpadUp);
    EXPECT_EQ(o.current_option, 5) << "up cancels the question";
    press(PadButton::A);
    steps(40);
    EXPECT_FALSE(eng::exists<delete_game_request>());
    EXPECT_EQ(eng::world().room_name(), "Options");
}

// The formation on the pad (here with the keyboard's platform, where both drive):
// its moves, their slide at the pad's gain, the cursor that is never placed
// beside it, and the star compensation of a taken token.
class PadFormation : public FormationGame {
protected:
    void SetUp() override {
        FormationGame::SetUp();
        eng::input::inject_pad_connect(0);
        steps(1);
    }
    static void press(PadButton b) {
        eng::input::inject_pad_button(0, b, true);
        steps(1);
        eng::input::inject_pad_button(0, b, false);
    }
};

TEST_F(PadFormation, MovesShootsAndCompensates) {
    core().number_levels_unlocked = 12;
    enter_formation("F_Pad", {
                                 "#########",
                                 "#.......#",
                                 "#.......#",
                                 "#...F...#",
                                 "#.......#",
                                 "#########",
                             });
    steps(1);
    press(PadButton::DpadUp);
    EXPECT_EQ(cube().Move, 1);
    EXPECT_EQ(records().player_number_moves, 1);
    EXPECT_EQ(eng::audio::gain(eng::assets::sound("snd_slide")), 0.5);
    for (int i = 0; i < 60 && (cube().Move != 0 || cube().movement_timer != 0); ++i) steps(1);

    // The cursor stands but is never placed beside the formation cube.
    gamepad_host_level_cursor* c = eng::first<gamepad_host_level_cursor>();
    ASSERT_TRUE(c);
    eng::input::inject_pad_axis(0, PadAxis::RightX, 0.9);
    steps(3);
    eng::input::inject_pad_axis(0, PadAxis::RightX, 0);
    EXPECT_EQ(c->jump, 1);
    EXPECT_EQ(c->x, eng::world().room_width() / 2 + 12);
    press(PadButton::A);
    EXPECT_EQ(eng::count<gamepad_host_bullet>(), 1);
    EXPECT_EQ(records().player_number_shots, 0);

    // A taken moves token lowers the count on every direction served.
    core().special_level_achievement_system = 2;  // the tokens stand only under the stars system
    star_token* token = static_cast<star_token*>(eng::create(*kind("collectible_star_B"), -100, -100));
    ASSERT_FALSE(token->destroyed());
    token->activated = 1;
    const double before = records().player_number_moves;
    press(PadButton::DpadUp);  // into the wall: nothing moves
    EXPECT_EQ(records().player_number_moves, before - 1);
}

}  // namespace

namespace {

// The final cutscene's dialog by pad: A moves it on as each line is whole,
// the press onto its last line brings the overlay at once, and the last
// press closes it, which leaves the cutscene's room.
TEST_F(PadScreens, TheCutsceneDialogByPad) {
    core().current_level = 61;
    core().current_world = 7;
    core().number_levels_unlocked = 61;
    ASSERT_TRUE(eng::world().goto_room("Level_61"));
    int presses = 0;
    bool overlay_with_last_line = false;
    for (int n = 0; n < 3000 && eng::world().room_name() == "Level_61"; ++n) {
        const dialog_box* d = static_cast<const dialog_box*>(eng::first(kind("cutscene_unlocked_level_dialog")));
        if (d && d->dialog_box_ready == 1 && d->close_dialog_box == 0 && d->line_complete()) {
            const bool onto_last = d->current_dialog_line == d->number_of_dialog_lines - 2;
            press(presses % 2 ? PadButton::Start : PadButton::A);
            ++presses;
            if (onto_last) overlay_with_last_line = eng::exists(kind("fade_in_to_unlocked_level_dialog"));
        } else {
            steps(1);
        }
    }
    EXPECT_NE(eng::world().room_name(), "Level_61");
    EXPECT_EQ(presses, 3);
    EXPECT_TRUE(overlay_with_last_line);
}

}  // namespace

namespace {

// Two pads pushed down in one step each move the title list's highlight:
// from the first entry past the missing second to the third, then the fourth.
TEST_F(PadScreens, TwoPadsInOneStepMoveTheListTwice) {
    connect(1);
    press(PadButton::Start);
    ASSERT_EQ(eng::world().room_name(), "Title_Screen");
    for (int n = 0; n < 100 && !eng::exists<PressSpace>(); ++n) steps(1);
    press(PadButton::Start);
    settle(15);
    lean(PadAxis::LeftY, 0.9, 0);
    lean(PadAxis::LeftY, 0.9, 1);
    steps(1);
    EXPECT_EQ(eng::first<options_vertical_handler>()->option, 4);
}

}  // namespace
