// The moving platforms, their turning markers, and the door with its key,
// driven through the real step loop.
#include "mechanisms/moving_platform.h"

#include "level/copycat.h"
#include "mechanism_fixture.h"
#include "mechanisms/door.h"

using namespace cubo_test;

namespace {

class Platforms : public MechanismGame {
protected:
    moving_platform* platform() { return eng::first<moving_platform>(); }
};

// A player that lands on LR2 is held and carried at 1 px a step; in the step
// before the platform turns at a marker the player's speed becomes its speed
// less twice the platform's, so it turns with the platform.
TEST_F(Platforms, LR2CarriesAPlayerRestingOnItAndTurnsWithIt) {
    enter({"##########",
           "#...P....#",
           "#........#",
           "#:.=...:.#",
           "##########"});
    tap(eng::Key::Down);
    settle();
    moving_platform* p = platform();
    EXPECT_EQ(p->Vhold_cubo_player, -1);
    EXPECT_EQ(player()->y, p->y - 12);
    double last_x = player()->x;
    int turns = 0;
    for (int s = 0; s < 120; ++s) {
        const double before = p->hspeed;
        eng::world().step();
        const double moved = player()->x - last_x;
        last_x = player()->x;
        if (p->hspeed != before) {
            ++turns;
            EXPECT_EQ(player()->hspeed, p->hspeed) << "turned with it";
        }
        EXPECT_EQ(std::abs(moved), 1) << s;
    }
    EXPECT_EQ(player()->create_particles, 0);  // no trail while carried
    EXPECT_GE(turns, 2);
    // A move off the top: once more than 1 px away, the carried speed is taken off.
    tap(eng::Key::Up);
    settle();
    EXPECT_EQ(p->Vhold_cubo_player, 0);
    EXPECT_EQ(player()->create_particles, 1);
    EXPECT_EQ(player()->y, 12);
}

// A player that moves toward LR2 while the platform holds it by the side (its
// pull cancels the hold's speed to nothing) stops against the platform at
// once, is pushed along as a resting player is, and takes the next key: it is
// never left on a move with no speed.
TEST_F(Platforms, APlayerMovingIntoItsSideHoldStopsAndTakesTheNextKey) {
    ASSERT_TRUE(eng::world().goto_room("Test_Platforms"));
    run_script("3 key up\n7 key right\n23 key down\n31 key left\n42 key up\n46 key left\n", 47);
    moving_platform* p = platform();
    ASSERT_NE(p->Hhold_cubo_player, 0);
    EXPECT_EQ(player()->Move, 0);
    const double x = player()->x;
    steps(3);
    EXPECT_EQ(player()->x, x + 3 * p->hspeed) << "pushed along with the platform";
    const double y = player()->y;
    tap(eng::Key::Up);
    EXPECT_EQ(player()->Move, 1);
    settle();
    EXPECT_LT(player()->y, y);
}

// LR2 runs into a player resting in its track: the player is set against its
// side and pushed along; when the platform turns at the marker it pulls the
// player, nudged 2 px the new way, instead of passing through it.
TEST_F(Platforms, LR2PushesAPlayerItRunsIntoAndPullsItAfterTurning) {
    enter({"##########",
           "#:P.=..:.#",
           "##########"});
    moving_platform* p = platform();
    bool pushed = false, pulled = false;
    for (int s = 0; s < 120; ++s) {
        eng::world().step();
        const eng::Rect a = player()->bbox(), b = p->bbox();
        EXPECT_LE(a.right, b.left + 1) << s << " the platform never passes into the player";
        if (p->Hhold_cubo_player == -1 && p->hspeed < 0 && player()->hspeed < 0) pushed = true;
        if (pushed && p->hspeed > 0 && player()->hspeed > 0) pulled = true;
    }
    EXPECT_TRUE(pushed);
    EXPECT_TRUE(pulled);
    EXPECT_EQ(player()->x + 12, p->x);  // pulled along, flush against its side
}

// LR3, TD2 and TD3 shift a resting player in any cell beside them by their own
// motion every step, so it turns with them; a copycat beside them stays put.
TEST_F(Platforms, TheOthersShiftARestingPlayerBesideThem) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"LR3, on top", {"##########", "#..P.....#", "#:.-...:.#", "#.Y......#", "##########"}},
        {"LR3, below", {"##########", "#:.-...:.#", "#..P.....#", "##########"}},
        {"LR3, ahead in its track", {"##########", "#:-.P...:#", "##########"}},
        {"TD2, to its left", {"#####", "#.:.#", "#P|.#", "#...#", "#...#", "#.:.#", "#####"}},
        {"TD2, below it", {"#####", "#.:.#", "#.|.#", "#.P.#", "#...#", "#...#", "#.:.#", "#####"}},
        {"TD3, to its right", {"#####", "#.:.#", "#.!P#", "#...#", "#...#", "#.:.#", "#####"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter(c.rows);
        moving_platform* p = platform();
        copycat_body* y = eng::first<copycat_body>();
        const double yx = y ? y->x : 0;
        eng::world().step();
        const double dx = player()->x - p->x, dy = player()->y - p->y;
        int turns = 0;
        for (int s = 0; s < 60; ++s) {
            const double h = p->hspeed, v = p->vspeed;
            eng::world().step();
            turns += p->hspeed != h || p->vspeed != v;
            // Shifted by the platform's own motion: they keep their distance,
            // but for the snap the platform makes at a turn.
            EXPECT_NEAR(player()->x - p->x, dx, 1.01) << s;
            EXPECT_NEAR(player()->y - p->y, dy, 3.01) << s;
        }
        EXPECT_GE(turns, 1);
        EXPECT_EQ(player()->Move, 0);
        if (y) {
            EXPECT_EQ(y->x, yx);
        }
    }
}

// A closed door stops every kind of cube flush, unworn. The player taking the
// key opens every door at their next step; a copycat passes over the key.
TEST_F(Platforms, TheKeyOpensEveryDoorAndOnlyThePlayerTakesIt) {
    enter({"#########",
           "#Y.&..+.#",
           "#########",
           "#R....+.#",
           "#########",
           "#P....&.#",
           "#########",
           "#.....+.#",
           "#########"});
    ASSERT_EQ(eng::count<door>(), 3);
    ASSERT_EQ(eng::count<door_key>(), 2);
    tap(eng::Key::Right);
    settle();
    steps(5);
    // The copycats stopped against their doors, the yellow one past the key.
    EXPECT_EQ(first_of("cubo_copycat")->x, 60);
    EXPECT_EQ(first_of("cubo_inverted_copycat")->x, 12);  // it moves the other way
    EXPECT_EQ(eng::count<door_key>(), 1);  // the player's
    EXPECT_EQ(eng::count<door>(), 0);
    EXPECT_EQ(player()->x, 84);
    // The red copycat goes right now that the doors are open... and the player left.
    tap(eng::Key::Left);
    steps(30);
    EXPECT_EQ(first_of("cubo_inverted_copycat")->x, 84);
}

// A door opened with the key leaves in its next step; a key taken where there
// is no door only goes.
TEST_F(Platforms, DoorsOpenInTheirNextStep) {
    enter({"#######", "#P&.+.#", "#######"});
    door* d = eng::first<door>();
    eng::Ref<door> ref(d);
    tap(eng::Key::Right);
    // The step of the touch sets Activate; the door goes in the next one.
    for (int s = 0; s < 10 && eng::exists<door_key>(); ++s) eng::world().step();
    ASSERT_FALSE(eng::exists<door_key>());
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->Activate, 1);
    eng::world().step();
    EXPECT_FALSE(ref);
    enter({"#####", "#P&.#", "#####"});
    tap(eng::Key::Right);
    settle();
    EXPECT_FALSE(eng::exists<door_key>());
}

}  // namespace
