// The speed arrows and the flipper switches that turn them round, driven
// through the real step loop.
#include "mechanisms/speed_arrow.h"

#include "level/copycat.h"
#include "level/view_receiver.h"
#include "mechanism_fixture.h"
#include "mechanisms/wall_switch.h"

using namespace cubo_test;

namespace {

class SpeedArrows : public MechanismGame {
protected:
    static void push_every_view(double by) {
        for (const view_receiver_kind* r : view_receivers())
            eng::for_each(&r->kind.get(), [&](eng::Instance& i) { r->of(i).push_view(by); });
    }
    // The way an arrow's art points: +1 up or right, -1 down or left.
    static double pointing(const speed_arrow& a) {
        if (a.angle == 90) return 1;
        if (a.angle == -90) return -1;
        return a.yscale < 0 ? 1 : -1;
    }
};

// A cube falling onto an upward arrow at 12 px a step: each step on the arrow
// halves what is left of its fall after gravity has taken 1 off, until it turns
// and speeds up upward to the cap; the wall above stops it and the push.
TEST_F(SpeedArrows, ACubeArrivingAgainstThePushIsHalvedUntilItTurns) {
    enter({"###", "#P#", "#.#", "#.#", "#.#", "#.#", "#.#", "#.#", "#^#", "#.#", "#.#", "###"});
    tap(eng::Key::Down);
    std::vector<double> speeds;
    while (player()->Move == 1 && speeds.size() < 60) {
        eng::world().step();
        if (player()->gravity_direction == 90) speeds.push_back(player()->vspeed);
    }
    const std::vector<double> first = {6, 2.5, 0.75, -0.25, -1.25, -2.25};
    ASSERT_GE(speeds.size(), first.size());
    EXPECT_EQ(std::vector<double>(speeds.begin(), speeds.begin() + 6), first);
    EXPECT_EQ(player()->y, 12);  // carried up to the wall above
    EXPECT_EQ(player()->gravity, 0);
    EXPECT_EQ(records().player_number_moves, 1);  // the push is no move
}

// How a cube meets an arrow: with the push it is not slowed; across it, it
// keeps its speed across and gains speed toward the push, leaving on a slant;
// at rest on a free arrow it is set going; beside a wall on the push side,
// also one that is not solid in the 2.5D view, it is left alone.
TEST_F(SpeedArrows, HowACubeMeetsAnArrow) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;  // 'p': the player on an upward arrow
        eng::Key key;                   // None: it stands still
        bool view_25d;
        bool pulled;
        double hspeed, vspeed;  // in the step after the pull
    };
    const Case cases[] = {
        {"crossing at right angles", {"########", "#......#", "#P..^..#", "########"}, eng::Key::Right, false, true, 7, -1},
        {"at rest on a free arrow", {"###", "#.#", "#.#", "#p#", "###"}, eng::Key::None, false, true, 0, -1},
        {"against a wall on the push side", {"###", "#p#", "###"}, eng::Key::None, false, false, 0, 0},
        {"against a raised wall in the 2.5D view", {"###", "#D#", "#p#", "#.#", "###"}, eng::Key::None, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> rows = c.rows;
        int col = -1, row = -1;
        for (size_t r = 0; r < rows.size(); ++r)
            if (auto at = rows[r].find('p'); at != std::string::npos) rows[r][at] = 'P', col = static_cast<int>(at), row = static_cast<int>(r);
        enter(rows);
        // The arrow under a cube that stands on it, centred on its cell.
        if (col >= 0) eng::create(*kind("speed_arrows_U"), col * 12 + 6, row * 12 + 6);
        if (c.view_25d) {
            push_every_view(1);
            eng::world().step();
        }
        if (c.key != eng::Key::None) tap(c.key);
        bool pulled = false;
        for (int s = 0; s < 30 && !pulled; ++s) {
            eng::world().step();
            pulled = player()->gravity_direction == 90 && player()->gravity == 1;
        }
        EXPECT_EQ(pulled, c.pulled);
        EXPECT_EQ(player()->Move, c.pulled ? 1 : 0);
        if (!pulled) continue;
        eng::world().step();
        EXPECT_EQ(player()->hspeed, c.hspeed);
        EXPECT_EQ(player()->vspeed, c.vspeed);
    }
    // Moving the way of the push over two arrows, the cube is never slowed.
    enter({"###", "#.#", "#.#", "#^#", "#^#", "#.#", "#P#", "###"});
    tap(eng::Key::Up);
    double last = player()->vspeed;
    while (player()->Move == 1) {
        eng::world().step();
        if (player()->Move == 1) {
            EXPECT_EQ(player()->vspeed, last - 1);
        }
        last = player()->vspeed;
    }
    EXPECT_EQ(player()->y, 12);
}

// Two flipper switches pressed in the same step turn every arrow round once,
// from the next step on; a later press turns them back. The art follows, and
// a change of view keeps the direction.
TEST_F(SpeedArrows, OneStepOfPressesReversesEveryArrowOnce) {
    enter({"#########",
           "#P,#Y,#.#",
           "#########",
           "#.^.>.<.#",
           "#########",
           "#{.....P#",
           "#########"});
    std::vector<speed_arrow*> arrows;
    eng::for_each<speed_arrow>([&](speed_arrow& a) { arrows.push_back(&a); });
    ASSERT_EQ(arrows.size(), 3u);
    const std::vector<double> first = {1, 1, -1};
    // Both cubes of the top row rest on their switches in the same step.
    cubo_player* top = player();
    tap(eng::Key::Right);
    int pressed_at = -1;
    for (int s = 0; s < 20 && pressed_at < 0; ++s) {
        if (eng::count<wall_switch>() == 1) pressed_at = s;
        else eng::world().step();
    }
    ASSERT_GE(pressed_at, 0) << "both switches went in one step";
    for (size_t i = 0; i < arrows.size(); ++i) EXPECT_EQ(arrows[i]->change_direction, 0);
    eng::world().step();
    for (size_t i = 0; i < arrows.size(); ++i) {
        EXPECT_EQ(arrows[i]->velocity_direction, -first[i]) << i;
        EXPECT_EQ(pointing(*arrows[i]), -first[i]) << i;
        EXPECT_EQ(arrows[i]->change_direction, 1);
    }
    push_every_view(-1);
    eng::world().step();
    for (size_t i = 0; i < arrows.size(); ++i) {
        EXPECT_EQ(arrows[i]->HD, 0);
        EXPECT_EQ(pointing(*arrows[i]), -first[i]) << i;
    }
    // The second player cube, on the bottom row, presses the last switch.
    (void)top;
    eng::Instance* bottom = nullptr;
    eng::for_each<cubo_player>([&](cubo_player& p) { if (p.y == 60) bottom = &p; });
    ASSERT_NE(bottom, nullptr);
    tap(eng::Key::Left);
    steps(20);
    EXPECT_EQ(eng::count<wall_switch>(), 0);
    for (size_t i = 0; i < arrows.size(); ++i) EXPECT_EQ(arrows[i]->velocity_direction, first[i]) << i;
}

// A flipper switch whose wall does not stand yet when it is made goes at
// once; a press with no arrow in the room only removes the switch.
TEST_F(SpeedArrows, FlipperSwitchesNeedTheirWallAtCreation) {
    enter({"#####", "#P,##", "#####"});
    eng::world().step();
    EXPECT_EQ(eng::count<wall_switch>(), 1);
    tap(eng::Key::Right);
    steps(5);
    EXPECT_EQ(eng::count<wall_switch>(), 0);
    // Made where no wall holds it: gone in its own creation.
    eng::create(*kind("speed_arrow_flipper_switch_U"), 42, 42);
    EXPECT_EQ(eng::count<wall_switch>(), 0);
}

// The arrows' high-definition art follows the world; worlds 1 and 2 share it.
TEST(SpeedArrowArt, ByWorld) {
    const std::pair<double, std::string> cases[] = {
        {1, "spr_moving_arrow_HDv1"}, {2, "spr_moving_arrow_HDv1"}, {3, "spr_moving_arrow_HDv3"},
        {4, "spr_moving_arrow_HDv4"}, {5, "spr_moving_arrow_HDv5"}, {6, "spr_moving_arrow_HDv6"},
        {7, "spr_moving_arrow_HDv7"}, {0, "spr_moving_arrow_HDv1"}, {9, "spr_moving_arrow_HDv1"},
    };
    for (const auto& [world, art] : cases) EXPECT_EQ(arrow_art_of_world(world), art) << world;
}

}  // namespace
