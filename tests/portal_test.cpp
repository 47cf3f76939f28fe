// The portal pair, driven through the real step loop: the transfer, the
// countdowns, the ghost cube and the pulses.
#include "mechanisms/portal.h"

#include <cmath>

#include "level/copycat.h"
#include "level/cubo_goal.h"
#include "mechanism_fixture.h"

using namespace cubo_test;

namespace {

class Portals : public MechanismGame {
protected:
    portal* A() { return first_of<portal>("portalA"); }
    portal* B() { return first_of<portal>("portalB"); }
    // Steps until a portal starts counting down; the step count, or -1.
    int until_transfer(int limit = 60) {
        for (int s = 1; s <= limit; ++s) {
            eng::world().step();
            if ((A() && A()->destroy_self > 0) || (B() && B()->destroy_self > 0)) return s;
        }
        return -1;
    }
};

// The cube leaves the exit portal with the speed, heading, gravity and Move
// it came with, and is not sent back; a held copy of it fades on the entry
// portal. The exit goes 4 steps later, the entry and the copy 9 steps later;
// the goal's count never changes, and the cube slides on into the goal.
TEST_F(Portals, ATransferKeepsTheMotionAndCountsDown) {
    enter({"#######################",
           "#P.(.....)...........G#",
           "#######################"});
    cubo_goal* goal = eng::first<cubo_goal>();
    EXPECT_EQ(goal->cubo_count, 1);
    tap(eng::Key::Right);
    cubo_player* cube = player();
    double before_h = 0, before_grav = 0;
    portal* a = A();
    portal* b = B();
    for (int s = 0; s < 20 && a->destroy_self == 0; ++s) {
        before_h = cube->hspeed + cube->gravity;  // the speed it has after this step's motion
        before_grav = cube->gravity_direction;
        eng::world().step();
    }
    ASSERT_EQ(a->destroy_self, 10);
    EXPECT_EQ(b->destroy_self, 5);
    EXPECT_EQ(cube->x, b->x);
    EXPECT_EQ(cube->y, b->y);
    EXPECT_EQ(cube->hspeed, before_h);
    EXPECT_EQ(cube->gravity_direction, before_grav);
    EXPECT_EQ(cube->Move, 1);
    EXPECT_EQ(goal->cubo_count, 1);
    ASSERT_EQ(eng::count<cubo_player>(), 2);
    eng::Ref<cubo_player> ghost(static_cast<cubo_player*>(eng::world().find(a->cube_blue_buffer)));
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->x, a->x);
    EXPECT_EQ(ghost->Move, 1);
    EXPECT_EQ(ghost->HD, a->HD);
    EXPECT_EQ(ghost->sprite->name, "spr_blue_block_2D_HD");
    // Counted in steps after the transfer: entry, exit (-1 once gone), ghost alpha.
    struct Row {
        double entry, exit, ghost_alpha;
    };
    const Row timeline[] = {{9, 4, 0.8}, {8, 3, 0.6}, {7, 2, 0.4}, {6, -1, 0.2}, {5, -1, 0},
                            {4, -1, -0.2}, {3, -1, -0.4}, {2, -1, -0.6}, {-1, -1, -9}};
    int step = 0;
    for (const Row& r : timeline) {
        SCOPED_TRACE(++step);
        eng::world().step();
        if (r.entry < 0) {
            EXPECT_EQ(A(), nullptr);
            EXPECT_FALSE(ghost);
        } else {
            ASSERT_NE(A(), nullptr);
            EXPECT_EQ(A()->destroy_self, r.entry);
            ASSERT_TRUE(ghost);
            EXPECT_NEAR(ghost->alpha, r.ghost_alpha, 1e-9);
        }
        if (r.exit < 0) {
            EXPECT_EQ(B(), nullptr);
        } else {
            ASSERT_NE(B(), nullptr);
            EXPECT_EQ(B()->destroy_self, r.exit);
        }
        EXPECT_EQ(goal->cubo_count, 1);
    }
    steps(30);
    EXPECT_EQ(eng::first<level_finisher>()->show_level_score, 1);
}

// Of two cubes that reach the pair in the same step only the one handled
// first goes through; the other passes over its portal. A lone portal sends
// nothing.
TEST_F(Portals, OneTransferOnlyAndNoneWithoutAPartner) {
    enter({"#########",
           "#P.(...G#",
           "#########",
           "#Y.)....#",
           "#########"});
    tap(eng::Key::Right);
    ASSERT_GT(until_transfer(), 0);
    // The player, older than the copycat, went first: it stands on the exit,
    // and the copycat, which touched the exit in the same step, went nowhere.
    const copycat_body* y = eng::first<copycat_body>();
    EXPECT_EQ(player()->x, B()->x);
    EXPECT_EQ(player()->y, B()->y);
    EXPECT_EQ(y->y, 36);
    EXPECT_NE(y->x, A()->x);
    EXPECT_EQ(eng::count<copycat_body>(), 1);  // no ghost of it

    enter({"#########", "#P......#", "#########"});
    eng::create(*kind("portalA"), 48, 12);
    tap(eng::Key::Right);
    EXPECT_EQ(until_transfer(30), -1);
    EXPECT_EQ(eng::count<cubo_player>(), 1);
}

// The ghost is a cube of its kind while it lasts: the player that runs into
// the ghost of a copycat crashes and the level restarts once. The portal's
// handle then names a cube that is gone, and its countdown goes on.
TEST_F(Portals, TheGhostIsACubeOfItsKindAndItsHandleIsChecked) {
    enter({"###########",
           "#Y.(...)..#",
           "###.#######",
           "###.#######",
           "###P#######",
           "###########"});
    // The copycat goes through; then the player runs up into its ghost.
    tap(eng::Key::Right);
    ASSERT_GT(until_transfer(), 0);
    ASSERT_NE(eng::world().find(A()->cube_yellow_buffer), nullptr);
    EXPECT_EQ(eng::count<copycat_body>(), 2);
    tap(eng::Key::Up);
    steps(9);
    EXPECT_EQ(eng::count<fade_in>(), 1);
    EXPECT_EQ(eng::count<cubo_player>(), 0);
    EXPECT_EQ(eng::count<copycat_body>(), 1);
    EXPECT_EQ(eng::count<portal>(), 0);  // counted down to the end all the same
}

// Each portal sends out a ring 30 steps after its creation and every 30 steps
// after; a ring grows to 1.4 and fades out, gone in its 20th step.
TEST_F(Portals, PulsesEveryThirtySteps) {
    enter({"#######", "#(.).P#", "#######"});
    std::vector<int> rings_at;
    for (int s = 1; s <= 90; ++s) {
        const int before = eng::count<portal_pulse>();
        eng::world().step();
        if (eng::count<portal_pulse>() > before) rings_at.push_back(s);
    }
    EXPECT_EQ(rings_at, (std::vector<int>{30, 60, 90}));
    // A ring's first step is the step it is made in.
    eng::Ref<portal_pulse> ring(eng::first<portal_pulse>());
    int lived = 1;
    double size = 0;
    while (ring && lived < 40) {
        size = ring->sprite_size;
        eng::world().step();
        ++lived;
    }
    EXPECT_EQ(lived, 20);
    EXPECT_NEAR(size, 1.38, 1e-9);  // in its 19th step; 1.4 in the 20th, as it goes
}

// In the dark each portal lights a disc 48 px across about its middle at every
// end step while the pair lasts, the frames between drawn from the kept map of
// lights that stand still; once the pair has served and gone, so has its light.
TEST_F(Portals, EachPortalLightsTheDarkWhileThePairLasts) {
    core().current_level = 1;  // black wherever no light falls
    enter({"###############################",
           "#.............................#",
           "#.............................#",
           "#P.......(......)............G#",
           "#.............................#",
           "#.............................#",
           "###############################"},
          "instance bg_lighting 0 0\n");
    eng::world().room_colour() = 0xFFFFFF;
    draw_every_step();
    const double ay = A()->y + rules::cell / 2.0;
    const double ax = A()->x + rules::cell / 2.0, bx = B()->x + rules::cell / 2.0;
    auto brightness = [](double x, double y) {
        return static_cast<int>(eng::world().frame().pixel_at(x, y) & 0xFF);
    };
    // Off the pads' own cells: the light leaves what lies the fraction r of
    // the way to its rim at 1 - r of its brightness.
    auto expect_lit = [&](double cx) {
        EXPECT_NEAR(brightness(cx, ay - 15), 255 * (1 - 15 / 24.0), 3);
        EXPECT_NEAR(brightness(cx + 18, ay), 255 * (1 - 18 / 24.0), 3);
        EXPECT_EQ(brightness(cx, ay - 30), 0);
    };
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        eng::world().step();
        expect_lit(ax);
        expect_lit(bx);
    }
    tap(eng::Key::Right);
    ASSERT_GT(until_transfer(), 0);
    for (int s = 0; s < 12 && (A() || B()); ++s) eng::world().step();
    ASSERT_EQ(eng::count<portal>(), 0);
    eng::world().step();
    EXPECT_EQ(brightness(ax, ay - 15), 0);
    EXPECT_EQ(brightness(ax + 18, ay - 6), 0);
}

}  // namespace
