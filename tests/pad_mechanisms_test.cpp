// The level's pieces on the gamepad build: the pad's shot launches a sliding
// block through its side switch and takes the steerable wall, the D-pad
// steers the wall, and A lets it go without firing, since the pad's shot
// test finds the player still held.
#include "input/aim_cursor.h"
#include "level/cubo_player.h"
#include "mechanism_map.h"
#include "mechanisms/controlable_wall.h"
#include "mechanisms/sliding_blocks.h"
#include "pad_fixture.h"

using namespace cubo_test;

namespace {

class PadMechanisms : public PadGame {
protected:
    void enter(const std::string& name, const std::vector<std::string>& rows) {
        core().number_levels_unlocked = 5;  // shots are open
        enter_mechanisms(name, rows);
        eng::world().step();
    }
    // The cursor placed right of the player, then the pad's shot toward it.
    void shoot_right() {
        lean(PadAxis::RightX, 0.9);
        steps(1);
        lean(PadAxis::RightX, 0);
        steps(8);
        press(PadButton::A);
    }
};

TEST_F(PadMechanisms, ThePadsShotLaunchesABlock) {
    enter("PadBlock", {
                          "##############",
                          "#P..m........#",
                          "##############",
                      });
    shoot_right();
    steps(30);
    const sliding_block* b = eng::first<sliding_block>();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->x, 12 * 12);  // launched right by its left switch, flush against the wall
    EXPECT_EQ(eng::count<gamepad_host_bullet>(), 0);
}

TEST_F(PadMechanisms, ThePadTakesSteersAndLetsGoTheSteerableWall) {
    enter("PadWall", {
                         "##########",
                         "#P.XX....#",
                         "#..XX....#",
                         "##########",
                     });
    shoot_right();
    steps(3);
    controlable_wall* w = eng::first<controlable_wall>();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->controlable, 1);
    EXPECT_EQ(eng::first<cubo_player>()->Move, 1);  // held
    press(PadButton::DpadRight);
    steps(20);
    EXPECT_EQ(w->x, 7 * 12);
    press(PadButton::A);
    EXPECT_EQ(w->controlable, 0);
    EXPECT_EQ(eng::first<cubo_player>()->Move, 0);
    steps(2);
    EXPECT_EQ(eng::count<gamepad_host_bullet>(), 0) << "the press that lets go fires nothing";
}

}  // namespace
