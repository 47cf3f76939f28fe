// The view-mode switch on the player cube, driven through the real step loop:
// its gates, the steps it pushes to every receiver and their bounds, CoreData's
// view, and the depth checkers that leaving the 2.5D view drops on the cubes.
#include "level/view_switch.h"

#include "core/core_data.h"
#include "effects/effect_burst.h"
#include "level/collectible.h"
#include "level/copycat.h"
#include "level/cubo_goal.h"
#include "level/cubo_player.h"
#include "level/fade_in.h"
#include "level_map.h"
#include "test_world.h"
#include "walls/cubo_wall_master.h"
#include "walls/perspective_change_wall_depth_checker.h"

using namespace cubo_test;

namespace {

class ViewSwitch : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override { boot_game(dir.path(), "", {{"--platform", "0"}}); }
    CoreData& core() { return core_data(); }
    cubo_player& cube() { return *eng::first<cubo_player>(); }
    cubo_wall_master& wall() { return *eng::first<cubo_wall_master>(); }
    cubo_goal& goal() { return *eng::first<cubo_goal>(); }
    floating_key& key() { return *eng::first<floating_key>(); }
    // A room in view `hd`: the cube, both copycats, a wall, the key and the goal.
    void enter_in_view(const std::string& name, double hd) {
        core().Version_QZ = hd;
        enter_map(name, {"...........", ".P.Y.R.#.K.", "...........", ".........G."});
        eng::world().step();
        ASSERT_EQ(cube().HD, hd);
        core().HD = hd;
    }
    static int checkers() { return eng::count<perspective_change_wall_depth_checker>(); }
};

// Q at the bottom changes no view, yet every receiver is pushed: the cubes and
// the walls stay at 0 with Resize 1, the walls re-tile, CoreData takes the
// bound, and the receivers the switch leaves unclamped step to -1 and bring
// themselves back in their next step.
TEST_F(ViewSwitch, QInViewZeroKeepsViewZeroAndStillPushesEveryReceiver) {
    enter_in_view("Bottom", 0);
    core().HD = 1;  // as a restart may leave it
    eng::input::inject_key(eng::Key::Q, true);
    eng::world().step();  // every receiver served the push in the same step's step phase
    eng::input::inject_key(eng::Key::Q, false);
    EXPECT_EQ(core().HD, 0);
    for (view_receiver* r : std::vector<view_receiver*>{&cube(), first_of<copycat_body>("cubo_copycat"),
                                                        first_of<copycat_body>("cubo_inverted_copycat"),
                                                        &wall(), &key(), &goal()}) {
        EXPECT_EQ(r->HD, 0);
        EXPECT_EQ(r->Resize, 0);
    }
    EXPECT_EQ(cube().sprite->name, "spr_cubo_player");
    // Seen between the press and the receivers' steps.
    switch_view(cube(), -1);
    EXPECT_EQ(cube().HD, 0);
    EXPECT_EQ(cube().Resize, 1);
    EXPECT_EQ(wall().HD, 0);
    EXPECT_EQ(wall().check_my_sprite, 1);
    EXPECT_EQ(key().HD, -1);
    EXPECT_EQ(goal().HD, -1);
    EXPECT_EQ(goal().Resize, 1);
    eng::world().step();
    EXPECT_EQ(key().HD, 0);
    EXPECT_EQ(goal().HD, 0);
    EXPECT_EQ(goal().Resize, 0);
}

// E twice before the receivers' steps (a key and a wheel notch in one step):
// the cubes stop at 2 at once, the others reach 3 and clamp themselves to 2.
TEST_F(ViewSwitch, ETwiceBeforeAReceiversStepIsClampedToTwo) {
    enter_in_view("Top", 1);
    eng::input::inject_key(eng::Key::E, true);
    eng::input::inject_wheel(-1);
    eng::world().step();
    eng::input::inject_key(eng::Key::E, false);
    EXPECT_EQ(core().HD, 2);
    EXPECT_EQ(cube().HD, 2);
    EXPECT_EQ(cube().sprite->name, "spr_blue_block_HD");
    EXPECT_EQ(first_of<copycat_body>("cubo_inverted_copycat")->HD, 2);
    EXPECT_EQ(wall().HD, 2);
    EXPECT_EQ(key().HD, 2);
    EXPECT_EQ(goal().HD, 2);
    EXPECT_EQ(key().sprite->name, "spr_floating_key_HD");
}

// Q and E step the view in the main game only, on the keyboard platform, and
// not while a counted move runs; a wheel notch up is a Q, down an E.
TEST_F(ViewSwitch, StepsTheViewOnlyBehindItsGates) {
    struct Case {
        const char* name;
        double mode, platform, can_change;
        bool wheel;
        eng::Key key;
        double hd_after;  // from view 1
    };
    const Case cases[] = {
        {"Q", 1, 0, 1, false, eng::Key::Q, 0},
        {"E", 1, 0, 1, false, eng::Key::E, 2},
        {"wheel up", 1, 0, 1, true, eng::Key::Q, 0},
        {"wheel down", 1, 0, 1, true, eng::Key::E, 2},
        {"second game", 2, 0, 1, false, eng::Key::E, 1},
        {"gamepad", 1, 1, 1, false, eng::Key::E, 1},
        {"touch", 1, 2, 1, true, eng::Key::Q, 1},
        {"a counted move runs", 1, 0, 0, false, eng::Key::Q, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter_in_view("Gate" + std::to_string(n++), 1);
        core().MODE = c.mode;
        core().Game_Platform = c.platform;
        cube().can_change_perspective = c.can_change;
        if (c.wheel) {
            eng::input::inject_wheel(c.key == eng::Key::Q ? 1 : -1);
            eng::world().step();
        } else {
            tap(c.key);
        }
        EXPECT_EQ(cube().HD, c.hd_after);
        EXPECT_EQ(core().HD, c.hd_after);
        EXPECT_EQ(wall().HD, c.hd_after);
        EXPECT_EQ(goal().HD, c.hd_after);
    }
}

// A counted move blocks the switch until the cube stops.
TEST_F(ViewSwitch, ACountedMoveBlocksTheSwitchUntilTheCubeStops) {
    enter_map("Moving", {"#######", "#P....#", "#######"});
    tap(eng::Key::Right);
    ASSERT_EQ(cube().Move, 1);
    tap(eng::Key::E);
    EXPECT_EQ(cube().HD, 1);
    for (int i = 0; i < 60 && cube().Move == 1; ++i) eng::world().step();
    tap(eng::Key::E);
    EXPECT_EQ(cube().HD, 2);
}

// Q from view 2 drops a depth checker on the cube and on every copycat; Q from
// view 1 and every E drop none.
TEST_F(ViewSwitch, LeavingTheTwoAndAHalfDViewDropsADepthCheckerOnEveryCube) {
    enter_in_view("Checkers", 2);
    switch_view(cube(), +1);
    EXPECT_EQ(checkers(), 0);
    switch_view(cube(), -1);
    ASSERT_EQ(checkers(), 3);
    std::vector<std::pair<double, double>> at;
    eng::for_each<perspective_change_wall_depth_checker>([&](auto& c) { at.push_back({c.x, c.y}); });
    EXPECT_EQ(at, (std::vector<std::pair<double, double>>{{12, 12}, {36, 12}, {60, 12}}));
    switch_view(cube(), -1);  // from 1 to 0
    EXPECT_EQ(checkers(), 3);
    for (int i = 0; i < 3; ++i) eng::world().step();
    EXPECT_EQ(checkers(), 0);  // three steps each
}

// A cube standing inside a raised wall when the 2.5D view is left is lost and
// the attempt restarts; a sunk wall under a cube breaks instead.
TEST_F(ViewSwitch, LeavingTheTwoAndAHalfDViewInsideARaisedWallLosesTheAttempt) {
    struct Case {
        char wall;
        bool lost;
    };
    for (const Case& c : {Case{'H', true}, Case{'L', false}}) {
        SCOPED_TRACE(c.wall);
        core().Version_QZ = 1;
        enter_map(std::string("Inside") + c.wall, {"#####", std::string("#P") + c.wall + "#", "#####"});
        tap(eng::Key::E);
        ASSERT_EQ(cube().HD, 2);
        tap(eng::Key::Right);  // through the open wall, to the solid one
        for (int i = 0; i < 10 && cube().Move == 1; ++i) eng::world().step();
        ASSERT_EQ(cube().x, 24);  // on the open wall's cell
        tap(eng::Key::Q);
        eng::world().step();
        EXPECT_EQ(eng::exists<cubo_player>(), !c.lost);
        EXPECT_EQ(eng::exists<fade_in>(), c.lost);
        EXPECT_EQ(count_of("Explosion_Big"), c.lost ? 1 : 0);
        EXPECT_EQ(count_of("camera_shake_hard"), c.lost ? 1 : 0);
        cubo_wall_master* open = static_cast<cubo_wall_master*>(
            eng::instance_at(30, 18, &cubo_wall_master::kind()));
        EXPECT_EQ(open != nullptr, c.lost);  // the sunk wall broke
    }
}

}  // namespace
