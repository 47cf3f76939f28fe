// The pad in a level: the aim cursor's life and steps, the pad shot and its
// trigger latches, the pause menu and the board worked by the pad, and the
// shoulders' view switch.
#include <cmath>

#include "input/aim_cursor.h"
#include "level/cubo_player.h"
#include "level/level_finisher.h"
#include "level/level_records.h"
#include "level/player_bullet.h"
#include "level/slide.h"
#include "level_map.h"
#include "pad_fixture.h"
#include "pause/pause.h"
#include "scoreboard/score_board_stage_complete.h"
#include "walls/cubo_wall_master.h"

using namespace cubo_test;

namespace {

class PadPlay : public PadGame {
protected:
    void enter_box(const std::string& name, double unlocked = 5, std::vector<std::string> rows = kBox) {
        core().number_levels_unlocked = unlocked;
        enter_map(name, rows);
        eng::world().step();
    }
    static inline const std::vector<std::string> kBox = {
        "###############",
        "#.............#",
        "#.............#",
        "#......P......#",
        "#.............#",
        "#.............#",
        "###############",
    };
    cubo_player& player() { return *eng::first<cubo_player>(); }
    gamepad_host_level_cursor* cursor() { return eng::first<gamepad_host_level_cursor>(); }
    // The cursor placed and shown beside the player, then let to shrink in.
    void show_cursor() {
        lean(PadAxis::RightX, 0.9);
        steps(1);
        lean(PadAxis::RightX, 0);
        steps(8);
    }
};

TEST_F(PadPlay, TheCursorStandsOnlyOnceShotsOpen) {
    enter_box("ThreeOpen", 3);
    EXPECT_FALSE(cursor());
    press(PadButton::A);
    EXPECT_EQ(eng::count<Player_Bullet_LD>(), 0);

    enter_box("FiveOpen", 5);
    ASSERT_TRUE(cursor());
    EXPECT_EQ(eng::count<gamepad_host_level_cursor>(), 1);
    EXPECT_EQ(cursor()->x, eng::world().room_width() / 2);
    EXPECT_EQ(cursor()->alpha, 0);
    // Gone with the player cube.
    eng::destroy(&player());
    steps(1);
    EXPECT_FALSE(cursor());
}

// The first push places it beside the player; it pops in from 17 to 1 in
// eight steps; then each step of the stick moves it by the table.
TEST_F(PadPlay, TheRightStickPlacesAndMovesTheCursor) {
    enter_box("Aim");
    show_cursor();
    ASSERT_TRUE(cursor());
    EXPECT_EQ(cursor()->jump, 2);
    EXPECT_EQ(cursor()->x, middle_x(player()) + 48);
    EXPECT_EQ(cursor()->y, middle_y(player()));
    EXPECT_EQ(cursor()->size, 1);
    EXPECT_EQ(cursor()->xscale, 1);
    const std::pair<double, double> cases[] = {{0.14, 0}, {0.15, 1}, {0.4, 2}, {0.65, 3}, {0.9, 4}, {1, 4}, {-0.4, -2}};
    for (auto [push, px] : cases) {
        SCOPED_TRACE(push);
        const double before = cursor()->x;
        lean(PadAxis::RightX, push);
        steps(1);
        EXPECT_EQ(cursor()->x - before, px);
    }
    // Never past the room's edge.
    lean(PadAxis::RightY, -1);
    steps(60);
    EXPECT_EQ(cursor()->y, 0);
}

// 300 steps after the last aim it fades, in ten steps exactly, and rests idle;
// a move input lets it fade at once, even with the aim in the same step.
TEST_F(PadPlay, TheCursorFadesInTenStepsAndAMoveLetsItGo) {
    enter_box("Fade");
    show_cursor();
    int shown = 0, fading = 0;
    while (cursor()->alpha == 1 && shown < 400) { steps(1); ++shown; }
    while (cursor()->alpha > 0 && fading < 20) { steps(1); ++fading; }
    EXPECT_EQ(shown + 8, 299);
    EXPECT_EQ(fading, 9) << "0.9 down to 0.1, then the tenth step resets it";
    EXPECT_EQ(cursor()->jump, 0);
    EXPECT_EQ(cursor()->size, 17);

    show_cursor();
    lean(PadAxis::RightX, 0.9);
    lean(PadAxis::LeftY, -0.9);
    steps(1);
    EXPECT_LT(cursor()->alpha, 1);
}

// A fires at the cursor, uncounted, from a cube at rest; a held trigger fires
// once and holds A back until it is let go.
TEST_F(PadPlay, PadShotsAndTheirTriggerLatches) {
    enter_box("Shots");
    show_cursor();
    press(PadButton::A);
    ASSERT_EQ(eng::count<gamepad_host_bullet>(), 1);
    const gamepad_host_bullet* b = eng::first<gamepad_host_bullet>();
    EXPECT_EQ(b->direction(), 0) << "toward the cursor, right of the player";
    EXPECT_EQ(b->speed(), 12);
    EXPECT_EQ(eng::first<level_records>()->player_number_shots, 0);
    EXPECT_EQ(cursor()->fade_out_timer, 299);
    steps(30);

    lean(PadAxis::TriggerRight, 0.75);
    steps(2);
    press(PadButton::A);
    EXPECT_EQ(eng::count<gamepad_host_bullet>(), 1) << "one for the held trigger, none for A";
    lean(PadAxis::TriggerRight, 0.74);
    steps(1);
    press(PadButton::A);
    EXPECT_EQ(eng::count<gamepad_host_bullet>(), 2);
    // A cube sliding fires nothing.
    steps(30);
    press(PadButton::DpadUp);
    press(PadButton::A);
    EXPECT_EQ(eng::count<gamepad_host_bullet>(), 0);
}

// The pad's shot takes the fourth hit point of a wall, which a ramming cube
// never does; aimed at its own muzzle it flies right.
TEST_F(PadPlay, APadShotWearsAnyWall) {
    enter_box("Wear", 5, {
                             "#######",
                             "#P...##",
                             "#######",
                         });
    ASSERT_TRUE(cursor());
    cursor()->x = middle_x(player());
    cursor()->y = middle_y(player());
    press(PadButton::A);
    steps(10);
    const auto* wall = static_cast<cubo_wall_master*>(eng::instance_at(5 * 12 + 6, 12 + 6, &cubo_wall_master::kind()));
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->hp, 3);
    EXPECT_EQ(eng::count<gamepad_host_bullet>(), 0);
}

// Start opens the pause (the same press confirms nothing); left and right
// walk its choice within quit and resume; A resumes; quit asks the finisher.
TEST_F(PadPlay, PauseByPad) {
    enter_box("Paused");
    cubo_player* cube = &player();
    press(PadButton::Start);
    class pause* p = eng::first<class pause>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->pause_option, 1);
    for (int n = 0; n < 300 && !p->takes_confirm(); ++n) steps(1);
    ASSERT_TRUE(p->takes_confirm());
    EXPECT_FALSE(cube->active()) << "the level is frozen";
    EXPECT_TRUE(handler()->active()) << "the pad still works";
    for (double want : {0.0, -1.0, -1.0}) {
        press(PadButton::DpadLeft);
        EXPECT_EQ(p->pause_option, want);
    }
    press(PadButton::DpadRight);
    press(PadButton::DpadRight);
    EXPECT_EQ(p->pause_option, 1);
    press(PadButton::A);
    EXPECT_EQ(p->close_dialog_box, 1);
    press(PadButton::DpadLeft);
    EXPECT_EQ(p->pause_option, 1) << "a closing pause keeps its choice";
    steps(40);
    EXPECT_FALSE(eng::exists<class pause>());
    EXPECT_TRUE(eng::first<cubo_player>());

    press(PadButton::Back);
    p = eng::first<class pause>();
    ASSERT_TRUE(p);
    for (int n = 0; n < 300 && !p->takes_confirm(); ++n) steps(1);
    press(PadButton::DpadLeft);
    press(PadButton::DpadLeft);
    press(PadButton::A);
    EXPECT_EQ(eng::first<level_finisher>()->pause_and_quit, 1);
    EXPECT_EQ(eng::first<level_finisher>()->go_back_to_menu, 1);
}

// The board takes nothing until its timer passes 150; then left picks replay
// and A takes it.
TEST_F(PadPlay, TheBoardByPad) {
    enter_box("Board", 5, {
                              "######",
                              "#P.G.#",
                              "######",
                          });
    press(PadButton::DpadRight);
    score_board_stage_complete* b = nullptr;
    for (int n = 0; n < 400 && !(b = eng::first<score_board_stage_complete>()); ++n) steps(1);
    ASSERT_TRUE(b);
    press(PadButton::DpadLeft);
    press(PadButton::A);
    EXPECT_EQ(b->option_select, 1);
    EXPECT_EQ(b->option_selected, 0);
    while (b->timer <= 150) steps(1);
    press(PadButton::DpadLeft);
    EXPECT_EQ(b->option_select, 0);
    press(PadButton::A);
    EXPECT_EQ(b->option_selected, 1);
    press(PadButton::DpadLeft);
    EXPECT_EQ(b->option_select, 0) << "the choice is frozen";
    for (int n = 0; n < 400 && eng::world().room_name() == "Board" && eng::exists<score_board_stage_complete>(); ++n)
        steps(1);
    steps(60);
    EXPECT_EQ(eng::world().room_name(), "Board") << "replayed";
    EXPECT_TRUE(eng::exists<cubo_player>());
}

// L1 steps the view down, R1 up, both held within 0 to 2; both in one step
// end where they began (from 0, on 1). Not in the second game.
TEST_F(PadPlay, TheShouldersStepTheView) {
    struct Case {
        double mode, from;
        bool l1, r1;
        double to;
    };
    const Case cases[] = {{1, 1, true, false, 0}, {1, 0, true, false, 0}, {1, 1, false, true, 2},
                          {1, 2, false, true, 2}, {1, 2, true, true, 2},  {1, 0, true, true, 1},
                          {2, 1, true, false, 1}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        core().MODE = c.mode;
        enter_box("View" + std::to_string(n++));
        player().HD = c.from;
        core().HD = c.from;
        if (c.l1) eng::input::inject_pad_button(0, PadButton::LeftShoulder, true);
        if (c.r1) eng::input::inject_pad_button(0, PadButton::RightShoulder, true);
        steps(1);
        eng::input::inject_pad_button(0, PadButton::LeftShoulder, false);
        eng::input::inject_pad_button(0, PadButton::RightShoulder, false);
        EXPECT_EQ(player().HD, c.to);
        EXPECT_EQ(core().HD, c.to);
        steps(2);
    }
    core().MODE = 1;
}

}  // namespace
