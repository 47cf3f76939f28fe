// The pad hosts in their test room, driven by the runner's pad events: a
// push on a host's pad plays the copycats' race to the score board and A
// confirms the board; the aim cursor under a host and a pad's handler, and
// under two hosts; the pause's lead-in, whose confirm ends the host's step;
// a send that ends the game.
#include "core_test_game.h"
#include "input/aim_cursor.h"
#include "input/gamepad_handler.h"
#include "input/gamepad_host.h"
#include "level/cubo_player.h"
#include "level/level_finisher.h"
#include "level/level_records.h"
#include "pause/pause.h"
#include "scoreboard/score_board_stage_complete.h"
#include "title/title_choice.h"
#include "title/title_menu_list.h"

using namespace cubo_test;

namespace {

class HostRoom : public CoreGame {
protected:
    void enter(double platform, const std::string& pads) {
        boot({{"--platform", std::to_string(static_cast<int>(platform))}});
        core().number_levels_unlocked = 5;
        ASSERT_TRUE(eng::world().goto_room("Test_Pad_Hosts"));
        run_script(pads, 1);
    }
    static int hosts() { return eng::count(&gamepad_host::kind()); }
    static gamepad_host_level_cursor& cursor() { return *eng::first<gamepad_host_level_cursor>(); }
};

// Pad 3 is gamepad_hostC's alone once its handler is gone: the stick held
// right for many steps sends one D, which finishes the race in one counted
// move; A on the board takes its choice and the game leaves the room.
TEST_F(HostRoom, AHostsPadPlaysTheRoomToTheBoard) {
    enter(0, "1 pad_connect 3\n");
    EXPECT_EQ(hosts(), 4) << "the one-body hosts go on the keyboard build";
    eng::destroy_all<gamepad_handler>();
    run_script("1 pad_axis 3 leftx 1\n", 200);
    ASSERT_TRUE(eng::exists<score_board_stage_complete>());
    EXPECT_EQ(eng::first<level_finisher>()->show_level_score, 1);
    EXPECT_EQ(eng::first<level_records>()->player_number_moves, 1) << "a held push moves once";

    score_board_stage_complete& board = *eng::first<score_board_stage_complete>();
    for (int n = 0; n < 200 && board.timer <= 150; ++n) steps(1);
    run_script("1 pad_axis 3 leftx 0\n2 pad_down 3 a\n3 pad_up 3 a\n", 3);
    EXPECT_EQ(board.option_selected, 1);
    run_script("", 200);
    EXPECT_NE(eng::world().room_name(), "Test_Pad_Hosts");
}

// A pad both a host and its handler serve moves the cursor twice as far; two
// hosts' pushes add up, and opposite pushes cancel while keeping it shown.
TEST_F(HostRoom, DriversOfOneCursorAddUp) {
    enter(1, "1 pad_connect 4\n");
    ASSERT_EQ(hosts(), 6);
    steps(1);
    ASSERT_TRUE(eng::exists<gamepad_host_level_cursor>());
    auto moved = [&](const std::string& script) {
        run_script(script, 1);
        const double x = cursor().x;
        steps(1);
        return cursor().x - x;
    };
    // The first push places the cursor beside the player.
    moved("1 pad_axis 4 rightx 1\n");
    ASSERT_EQ(cursor().jump, 2);
    EXPECT_EQ(moved(""), 8) << "host and handler";
    eng::destroy_all<gamepad_handler>();
    EXPECT_EQ(moved(""), 4) << "the host alone";
    run_script("1 pad_connect 5\n", 1);
    eng::destroy_all<gamepad_handler>();
    EXPECT_EQ(moved("1 pad_axis 5 rightx 1\n"), 8) << "two hosts";
    EXPECT_EQ(moved("1 pad_axis 5 rightx -1\n"), 0) << "opposite pushes";
    EXPECT_EQ(cursor().alpha, 1);
}

// The right stick's bands, read by one host: each band's near bound is in it.
TEST_F(HostRoom, TheRightStickBands) {
    enter(1, "1 pad_connect 4\n");
    eng::destroy_all<gamepad_handler>();
    steps(1);
    run_script("1 pad_axis 4 righty 1\n", 2);  // placed, below the player
    ASSERT_EQ(cursor().jump, 2);
    const std::pair<double, double> bands[] = {{0.14, 0}, {0.15, 1}, {0.39, 1}, {0.4, 2}, {0.65, 3},
                                               {0.89, 3}, {0.9, 4},  {1, 4},     {-0.15, -1}, {-0.9, -4}};
    for (auto [push, px] : bands) {
        SCOPED_TRACE(push);
        run_script("1 pad_axis 4 rightx " + std::to_string(push) + "\n", 1);
        const double x = cursor().x;
        steps(1);
        EXPECT_EQ(cursor().x - x, px);
    }
}

// The left stick's fade comes before the aim and the D-pad's after it: a
// push of both sticks keeps the cursor shown, a D-pad press with the right
// stick lets it fade.
TEST_F(HostRoom, TheFadeRowsStandAroundTheAim) {
    enter(1, "1 pad_connect 4\n");
    eng::destroy_all<gamepad_handler>();
    steps(1);
    run_script("1 pad_axis 4 rightx 0.5\n1 pad_axis 4 leftx 0.9\n", 2);
    EXPECT_GT(cursor().fade_out_timer, 200);
    run_script("1 pad_axis 4 leftx 0\n1 pad_down 4 dpad_up\n2 pad_up 4 dpad_up\n", 1);
    EXPECT_LE(cursor().fade_out_timer, 1);
}

// In the pause's lead-in the D-pad moves its choice; A sends it Enter, which
// ends the host's step before the shots, so a trigger pulled with it fires in
// the next step.
TEST_F(HostRoom, ThePausesLeadIn) {
    enter(0, "1 pad_connect 3\n");
    eng::destroy_all<gamepad_handler>();
    steps(2);
    run_script("1 pad_down 3 start\n2 pad_up 3 start\n", 2);
    ASSERT_TRUE(eng::exists<class pause>());
    auto& p = *eng::first<class pause>();
    for (double want : {0.0, -1.0, -1.0}) {
        run_script("1 pad_down 3 dpad_left\n2 pad_up 3 dpad_left\n", 2);
        EXPECT_EQ(p.pause_option, want);
    }
    // A shot sets the trigger's latch (the bullet itself meets the corridor's wall at once).
    auto* host_c = static_cast<gamepad_host*>(eng::first(kind("gamepad_hostC")));
    run_script("1 pad_axis 3 lefttrigger 1\n1 pad_down 3 a\n", 1);
    EXPECT_EQ(host_c->L2_pressed, 0);
    steps(1);
    EXPECT_EQ(host_c->L2_pressed, 1);
}

// A host's A on the title list's last entry ends the game from inside the
// host's step: the step runs out and the run stops after it.
TEST_F(HostRoom, AHostsSendEndsTheGameAfterItsStep) {
    boot({{"--platform", "0"}});
    ASSERT_TRUE(eng::world().goto_room("Title_Screen"));
    run_script("1 pad_connect 2\n", 1);
    eng::destroy_all<gamepad_handler>();
    eng::create(*kind("gamepad_hostB"), 0, 0)->persistent = true;
    for (int n = 0; n < 100 && !eng::exists(kind("PressSpace")); ++n) steps(1);
    run_script("1 pad_down 2 a\n2 pad_up 2 a\n", 20);
    options_vertical_handler* list = eng::first<options_vertical_handler>();
    ASSERT_TRUE(list);
    list->option = static_cast<double>(title::TitleChoice::quit);
    run_script("1 pad_down 2 a\n", 1);
    EXPECT_TRUE(eng::world().ended());
}

}  // namespace
