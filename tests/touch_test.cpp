// The touch recogniser on the touch build: a drag read from its press and its
// release as a swipe (an arrow key on the cubes) or a tap (the player's shot
// at the tapped point), within half a second; and the tap that reads the
// opening lines and takes the board's choice, so touch play never stalls.
#include "input/mobile_input_manager.h"
#include "level/cubo_player.h"
#include "level/level_records.h"
#include "level/player_bullet.h"
#include "level_map.h"
#include "core_test_game.h"
#include "pause/level_opening_dialog.h"
#include "scoreboard/score_board_stage_complete.h"

using namespace cubo_test;

namespace {

class Touch : public CoreGame {
protected:
    void SetUp() override {
        boot({{"--platform", "2"}});
        steps(1);
    }
    void enter_box(const std::string& name, std::vector<std::string> rows = kBox) {
        core().number_levels_unlocked = 5;
        enter_map(name, rows);
        steps(1);
    }
    static inline const std::vector<std::string> kBox = {
        "#############",
        "#...........#",
        "#...........#",
        "#.....P.....#",
        "#...........#",
        "#...........#",
        "#############",
    };
    // A finger down at one point and up at another `held` steps later.
    static void drag(double x1, double y1, double x2, double y2, int held = 1) {
        eng::input::inject_mouse_move(x1, y1);
        eng::input::inject_mouse_button(true);
        steps(held);
        eng::input::inject_mouse_move(x2, y2);
        eng::input::inject_mouse_button(false);
        steps(1);
    }
    cubo_player& player() { return *eng::first<cubo_player>(); }
};

TEST_F(Touch, DragsAreSwipesOrTaps) {
    ASSERT_TRUE(eng::exists<mobile_input_manager>());
    struct Case {
        const char* name;
        double dx, dy;
        int held;
        double player_dir;  // -1: no move
        bool shot;
    };
    const Case cases[] = {
        {"a release where it was pressed is a tap", 0, 0, 1, -1, true},
        {"11 px right is a tap", 11, 0, 1, -1, true},
        {"12 px right is a swipe right", 12, 0, 1, 0, false},
        {"at exactly 45 degrees it is vertical: up", 12, -12, 1, 90, false},
        {"at 330 degrees, 12 px across: right", 12, 6.93, 1, 0, false},
        {"12 px down", 0, 12, 1, 270, false},
        {"held 16 steps it is nothing", 40, 0, 16, -1, false},
        {"held 15 steps it still counts", 40, 0, 15, 0, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter_box("Drag" + std::to_string(n++));
        const double x = 40, y = 20;
        drag(x, y, x + c.dx, y + c.dy, c.held);
        EXPECT_EQ(player().Move, c.player_dir < 0 ? 0 : 1);
        if (c.player_dir >= 0) {
            EXPECT_EQ(player().gravity_direction, c.player_dir);
        }
        EXPECT_EQ(eng::count<Player_Bullet_LD>(), c.shot ? 1 : 0);
        EXPECT_EQ(eng::first<level_records>()->player_number_shots, c.shot ? 1 : 0);
        steps(30);
    }
}

// One swipe moves the player and the copycats in one step, the red one the
// other way; during the level select's cooldowns nothing moves or shoots.
TEST_F(Touch, ASwipeMovesEveryCubeAndTheCooldownsHoldBack) {
    enter_box("Swipe", {
                           "#############",
                           "#...........#",
                           "#.....P.....#",
                           "#..R........#",
                           "#...........#",
                           "#############",
                       });
    drag(40, 40, 40, 20);
    EXPECT_EQ(player().gravity_direction, 90);
    EXPECT_EQ(eng::first(kind("cubo_inverted_copycat"))->gravity_direction, 270);
    steps(30);
    mobile_input_manager& m = *eng::first<mobile_input_manager>();
    m.allow_swiping = m.allow_shooting = 75;
    drag(40, 40, 40, 20);
    drag(40, 40, 40, 40);
    EXPECT_EQ(player().Move, 0);
    EXPECT_EQ(eng::count<Player_Bullet_LD>(), 0);
}

// A tap reads the opening lines, and once the board offers its choice a tap
// on the board takes it.
TEST_F(Touch, TapsReadTheOpeningLinesAndConfirmTheBoard) {
    core().level_intro_dialog_read = 0;
    core().number_levels_unlocked = 1;
    core().current_level = 1;
    ASSERT_TRUE(eng::world().goto_room("Level_1"));
    ASSERT_TRUE(eng::exists<level_opening_dialog>());
    for (int n = 0; n < 900 && eng::exists<level_opening_dialog>(); ++n) {
        const level_opening_dialog* d = eng::first<level_opening_dialog>();
        if (d->close_dialog_box == 0 && d->line_complete()) drag(100, 100, 100, 100);
        else steps(1);
    }
    ASSERT_FALSE(eng::exists<level_opening_dialog>()) << "the taps read every line";
    // Level 1 is one slide to the right.
    drag(40, 40, 80, 40);
    score_board_stage_complete* b = nullptr;
    for (int n = 0; n < 600 && !(b = eng::first<score_board_stage_complete>()); ++n) steps(1);
    ASSERT_TRUE(b);
    while (b->timer <= 150) steps(1);
    drag(10, 10, 10, 10);
    EXPECT_EQ(b->option_selected, 1);
    EXPECT_EQ(b->option_select, 1) << "the lit choice, next";
    for (int n = 0; n < 300 && eng::world().room_name() == "Level_1"; ++n) steps(1);
    EXPECT_EQ(eng::world().room_name(), "Level_2");
}

}  // namespace

namespace {

// A tap's shot takes the steerable wall; the next tap lets it go (and, the
// cubes being held, fires nothing), so touch play goes on.
TEST_F(Touch, ATapLetsASteeredWallGo) {
    core().number_levels_unlocked = 5;
    ASSERT_TRUE(eng::world().goto_room("Test_Steerable_Wall"));
    steps(2);
    const eng::Instance* wall = eng::first(kind("controlable_wall"));
    ASSERT_TRUE(wall);
    drag(76, 48, 76, 48);
    double* controlable = eng::field_of<double>(*const_cast<eng::Instance*>(wall), "controlable");
    for (int n = 0; n < 30 && *controlable == 0; ++n) steps(1);
    ASSERT_EQ(*controlable, 1) << "the tap's shot took the wall";
    const double shots = eng::first<level_records>()->player_number_shots;
    drag(200, 100, 200, 100);
    steps(1);
    EXPECT_EQ(*controlable, 0);
    EXPECT_EQ(eng::first<level_records>()->player_number_shots, shots) << "the releasing tap fires nothing";
}

}  // namespace
