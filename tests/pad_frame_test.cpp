// The gamepad's hot-plug and the handler's frame: one handler a pad, made
// fresh on every discovery and gone with the pad; the stick latch that lets a
// push act once and at the threshold itself neither acts nor frees; the
// order of the four directions on a diagonal.
#include <cmath>

#include "engine/world/names.h"
#include "level/copycat.h"
#include "level/cubo_player.h"
#include "level/level_records.h"
#include "level_map.h"
#include "pad_fixture.h"

using namespace cubo_test;

namespace {

class PadFrame : public PadGame {
protected:
    // A closed box with the player cube in its middle, shots open.
    void enter_box(const std::string& name, std::vector<std::string> rows = kBox) {
        core().number_levels_unlocked = 5;
        enter_map(name, rows);
        eng::world().step();
    }
    static inline const std::vector<std::string> kBox = {
        "#########",
        "#.......#",
        "#.......#",
        "#...P...#",
        "#.......#",
        "#.......#",
        "#########",
    };
    cubo_player& player() { return *eng::first<cubo_player>(); }
    double moves() { return eng::first<level_records>()->player_number_moves; }
    // Lets every cube come to rest.
    static void settle() { steps(20); }
};

TEST_F(PadFrame, OneHandlerAPadFreshOnEveryDiscovery) {
    ASSERT_EQ(eng::count<gamepad_handler>(), 1);
    ASSERT_TRUE(handler(0));
    EXPECT_TRUE(handler(0)->persistent);
    EXPECT_EQ(eng::input::pad_deadzone(0), 0.05);

    // Pad 1's stick held up in a level keeps its latch taken.
    connect(1);
    enter_box("Replaced");
    lean(PadAxis::LeftY, -0.9, 1);
    steps(1);
    ASSERT_EQ(handler(1)->blue_block_left_joystick_vertical_axis, -1);
    // Pad 0 announced again (no loss between): a fresh handler, latches free.
    eng::input::inject_pad_disconnect(0);
    eng::input::inject_pad_connect(0);
    steps(1);
    EXPECT_EQ(eng::count<gamepad_handler>(), 2);
    ASSERT_TRUE(handler(0));
    EXPECT_EQ(handler(0)->blue_block_left_joystick_vertical_axis, 0);
    // A loss for a pad nobody serves changes nothing; losing pad 0 leaves pad 1's latches.
    eng::input::inject_pad_disconnect(5);
    steps(1);
    EXPECT_EQ(eng::count<gamepad_handler>(), 2);
    eng::input::inject_pad_disconnect(0);
    steps(1);
    EXPECT_FALSE(handler(0));
    ASSERT_TRUE(handler(1));
    EXPECT_EQ(handler(1)->blue_block_left_joystick_vertical_axis, -1);
    EXPECT_EQ(handler(1)->disconnected_controller, 0);
}

// Erasing the data restarts the game: every instance ends, and the pads still
// plugged in are announced again, so the gamepad build keeps its input.
TEST_F(PadFrame, PadsPluggedInDriveTheGameAgainAfterARestart) {
    connect(2);
    eng::world().restart_game();
    steps(1);
    EXPECT_EQ(eng::world().room_name(), "Intro_Screen");
    EXPECT_TRUE(handler(0));
    EXPECT_TRUE(handler(2));
    EXPECT_EQ(eng::count<gamepad_handler>(), 2);
}

// A pad pulled out mid-slide: its handler goes and nothing it held stays held;
// plugged in again, it moves the cube.
TEST_F(PadFrame, APadLostMidPlayLetsGoAndComesBack) {
    enter_box("PadLost");
    lean(PadAxis::LeftY, -1);
    steps(1);
    EXPECT_EQ(player().Move, 1);
    eng::input::inject_pad_disconnect(0);
    settle();
    EXPECT_FALSE(handler(0));
    EXPECT_EQ(eng::input::pad_axis(0, PadAxis::LeftY), 0);
    connect(0);
    press(PadButton::DpadDown);
    EXPECT_EQ(player().Move, 1);
    EXPECT_EQ(player().gravity_direction, 270);
}

// The latch by cases: each a sequence of left-stick heights, one a step with
// the cube let rest between; the count of moves they start.
TEST_F(PadFrame, TheStickActsOncePerPushAndNotAtTheThreshold) {
    struct Case {
        const char* name;
        std::vector<double> ys;
        double moves;
    };
    const Case cases[] = {
        {"a push held gives one move", {-0.9, -0.9, -0.9, -0.9}, 1},
        {"back inside between pushes gives two", {-0.9, 0, 0.9}, 2},
        {"exactly at the threshold gives none", {-0.65, 0.65}, 0},
        {"the threshold frees no latch", {-0.9, -0.65, 0.9}, 1},
        {"a flick across with no step inside", {-1, 1}, 1},
        {"just inside frees it", {-0.9, -0.6499, 0.9}, 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter_box("Latch" + std::to_string(n++));
        for (double y : c.ys) {
            lean(PadAxis::LeftY, y);
            steps(1);
            settle();
        }
        lean(PadAxis::LeftY, 0);
        EXPECT_EQ(moves(), c.moves);
    }
}

// A D-pad press on an axis whose stick is held past the threshold does
// nothing; once the stick rests, each press is a move.
TEST_F(PadFrame, TheDpadWaitsForAHeldStick) {
    enter_box("Dpad");
    lean(PadAxis::LeftX, 0.9);
    steps(1);
    settle();
    EXPECT_EQ(moves(), 1);
    press(PadButton::DpadLeft);
    EXPECT_EQ(player().Move, 0);
    lean(PadAxis::LeftX, 0);
    press(PadButton::DpadLeft);
    settle();
    press(PadButton::DpadRight);
    settle();
    EXPECT_EQ(moves(), 3);
}

// A diagonal goes the way that comes first of up, right, down, left; the red
// copycat goes the other way, and the other axis's latches are used up too.
TEST_F(PadFrame, DiagonalsTakeTheFirstOfUpRightDownLeft) {
    struct Case {
        double x, y, player_dir, red_dir;
    };
    const Case cases[] = {{0.9, -0.9, 90, 270}, {0.9, 0.9, 0, 180}, {-0.9, 0.9, 270, 90}, {-0.9, -0.9, 90, 270}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        enter_box("Diagonal" + std::to_string(n++), {
                                                         "###########",
                                                         "#.........#",
                                                         "#..P......#",
                                                         "#.........#",
                                                         "#......R..#",
                                                         "#.........#",
                                                         "###########",
                                                     });
        lean(PadAxis::LeftX, c.x);
        lean(PadAxis::LeftY, c.y);
        steps(1);
        EXPECT_EQ(player().gravity_direction, c.player_dir);
        const eng::Instance* red = eng::first(kind("cubo_inverted_copycat"));
        EXPECT_EQ(red->gravity_direction, c.red_dir);
        EXPECT_NE(handler()->blue_block_left_joystick_horizontal_axis, 0);
        EXPECT_NE(handler()->blue_block_left_joystick_vertical_axis, 0);
        settle();
        // Sliding onto the other axis alone does nothing until it was back inside.
        lean(PadAxis::LeftY, 0);
        steps(1);
        EXPECT_EQ(player().Move, 0);
        lean(PadAxis::LeftX, 0);
        steps(1);
    }
}

// A push toward a wall in the next cell starts the cube silently and
// uncounted; a copycat starting in the same push still blocks the view switch.
TEST_F(PadFrame, APushIntoAWallStartsButCountsNothing) {
    enter_box("IntoWall", {
                              "######",
                              "#P...#",
                              "#..Y.#",
                              "######",
                          });
    press(PadButton::DpadUp);
    EXPECT_EQ(moves(), 0);
    EXPECT_EQ(eng::count(kind("counter_moves_dialog")), 0);
    const eng::Instance* yellow = eng::first(kind("cubo_copycat"));
    EXPECT_EQ(yellow->gravity_direction, 90);
    steps(1);
    EXPECT_EQ(player().can_change_perspective, 0) << "the copycat slides";
}

// With two pads each push is its own; two in one step move the cube once (the
// second finds it sliding and is spent).
TEST_F(PadFrame, TwoPadsOnOneCube) {
    connect(1);
    enter_box("TwoPads");
    lean(PadAxis::LeftY, -0.9, 0);
    lean(PadAxis::LeftY, 0.9, 1);
    steps(1);
    EXPECT_EQ(player().gravity_direction, 90);
    EXPECT_EQ(handler(1)->blue_block_left_joystick_vertical_axis, 1) << "its push is spent too";
    settle();
    EXPECT_EQ(moves(), 1);
}

}  // namespace
