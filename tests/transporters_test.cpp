// The transporters and the purple switches that show the hidden ones, driven
// through the real step loop.
#include "mechanisms/cubo_transporter_D.h"

#include "level/copycat.h"
#include "mechanism_fixture.h"
#include "mechanisms/wall_switch.h"

using namespace cubo_test;

namespace {

class Transporters : public MechanismGame {
protected:
    cubo_transporter_D* pad(const std::string& kind) { return first_of<cubo_transporter_D>(kind); }
    bool shown(const cubo_transporter_D* p) { return p->activate == 1 && p->xscale > 0; }
};

// Each moving pad shuttles 1 px a step between the walls on its axis, never
// entering one; it runs into the resting player, catches it and carries it,
// turning at the walls with the player on it.
TEST_F(Transporters, MovingPadsShuttleBetweenWallsAndCarryThePlayer) {
    struct Case {
        std::string kind;
        std::vector<std::string> rows;
        bool across;      // moves along x
        double lo, hi;    // the travel between the walls, px
    };
    const Case cases[] = {
        {"cubo_transporter_R", {"#######", "#P..E.#", "#######"}, true, 12, 60},
        {"cubo_transporter_L", {"#######", "#.W..P#", "#######"}, true, 12, 60},
        {"cubo_transporter_D", {"###", "#P#", "#.#", "#.#", "#S#", "#.#", "###"}, false, 12, 60},
        {"cubo_transporter_U", {"###", "#.#", "#N#", "#.#", "#.#", "#P#", "###"}, false, 12, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        enter(c.rows);
        cubo_transporter_D* p = pad(c.kind);
        double lo = 1e9, hi = -1e9;
        int turns = 0, last_sign = 0;
        for (int s = 0; s < 200; ++s) {
            eng::world().step();
            const double at = c.across ? p->x : p->y;
            const double v = c.across ? p->hspeed : p->vspeed;
            lo = std::min(lo, at);
            hi = std::max(hi, at);
            const int sign = v > 0 ? 1 : -1;
            turns += last_sign != 0 && sign != last_sign;
            last_sign = sign;
        }
        EXPECT_EQ(lo, c.lo);
        EXPECT_EQ(hi, c.hi);
        EXPECT_GE(turns, 3);
        // Caught on the way and carried since, the turns included.
        EXPECT_EQ(player()->on_transport, 1);
        EXPECT_EQ(player()->x, p->x);
        EXPECT_EQ(player()->y, p->y);
        EXPECT_EQ(player()->Move, 0);
    }
}

// With no wall ahead a pad carries its cube out of the room, and the cube's
// own rule loses the attempt: the room starts again, once.
TEST_F(Transporters, APadWithNoWallAheadTakesItsCubeOutOfTheRoom) {
    enter({"#####.",
           "#P..E.",
           "#####."});
    tap(eng::Key::Right);
    for (int s = 0; s < 200 && !eng::exists<fade_in>(); ++s) eng::world().step();
    ASSERT_TRUE(eng::exists<fade_in>());
    EXPECT_GT(player()->x, eng::world().room_width());
    EXPECT_EQ(player()->x, pad("cubo_transporter_R")->x);
    steps(120);
    EXPECT_EQ(player()->x, 12);  // the room started again
    EXPECT_EQ(player()->on_transport, 0);
}

// A purple switch is pressed by a cube at rest on it, or moving toward or
// away from its wall; a cube crossing it along its wall passes over. A cube
// riding a pad is at rest for this. One press shows every hidden pad; a press
// with none only removes the switch.
TEST_F(Transporters, ASwitchIsPressedByACubeAtRestOrAcrossItsWall) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        eng::Key key;
        bool pressed;
    };
    const Case cases[] = {
        // switch_T, its wall above.
        {"crossed sideways", {"#######", "#P.'..#", "#######", "#t.....", "#######"}, eng::Key::Right, false},
        {"coming to rest on it", {"#####", "#P'##", "#####", "#t...", "#####"}, eng::Key::Right, true},
        {"carried across by a pad", {"#######", "#P'E..#", "#######", "#t.....", "#######"}, eng::Key::None, true},
        // switch_R, its wall to the left.
        {"crossed up and down", {"#####", "#.P.#", "##[.#", "#...#", "#.t.#", "#####"}, eng::Key::Down, false},
        {"coming to rest on it from the side", {"#####", "#[.P#", "#####", "#t..#", "#####"}, eng::Key::Left, true},
        // A copycat presses as the player does.
        {"a copycat at rest", {"#####", "#Y'##", "#####", "#P...", "#t###"}, eng::Key::Right, true},
        // No hidden pad: only the switch goes.
        {"no hidden pad", {"#####", "#P'##", "#####"}, eng::Key::Right, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter(c.rows);
        eng::world().step();
        ASSERT_EQ(eng::count<wall_switch>(), 1);
        if (c.key != eng::Key::None) tap(c.key);
        steps(c.key == eng::Key::None ? 120 : 40);
        EXPECT_EQ(eng::count<wall_switch>(), c.pressed ? 0 : 1);
        if (cubo_transporter_D* t = pad("cubo_transporter_switch_activated")) {
            EXPECT_EQ(shown(t), c.pressed);
        }
    }
}

// A hidden pad catches nothing and shows nothing; shown after two pushes of
// the view past 2.5D, it takes the look of the view it holds, clamped, and
// catches cubes like a static pad. A second switch changes nothing more.
TEST_F(Transporters, AHiddenPadIsShownInTheViewItHolds) {
    enter({"#########",
           "#P..t..'#",
           "#########",
           "#...._..#",
           "#########"});
    cubo_transporter_D* t = pad("cubo_transporter_switch_activated");
    EXPECT_EQ(t->xscale, 0);
    t->push_view(1);
    t->push_view(1);
    tap(eng::Key::Right);
    settle();
    EXPECT_EQ(player()->x, 84);  // passed over the hidden pad, pressed the switch at its rest
    EXPECT_EQ(player()->on_transport, 0);
    eng::world().step();
    ASSERT_TRUE(shown(t));
    EXPECT_EQ(t->HD, 2);
    EXPECT_EQ(t->Resize, 0);
    EXPECT_EQ(t->sprite->name, "spr_cubo_transporter_01_25D_HD");
    EXPECT_EQ(t->alpha, 1);
    EXPECT_EQ(t->frame_speed, 0);
    tap(eng::Key::Left);
    settle();
    EXPECT_EQ(player()->x, t->x);  // caught on the way back
    EXPECT_EQ(player()->on_transport, 1);
    EXPECT_EQ(eng::count<wall_switch>(), 1);
}

// Nor does it catch a cube that passes it between two rows, as one that left
// a moving pad half a cell up does: the cube's box holds the hidden pad's
// corner, and a pad shrunk to nothing still touches nothing.
TEST_F(Transporters, AHiddenPadCatchesNoCubeOffTheGridEither) {
    enter({"#########",
           "#P......#",
           "#..t....#",
           "#########"});
    player()->y = 18;  // on the snap grid, half a cell below its row
    tap(eng::Key::Right);
    settle();
    EXPECT_EQ(player()->x, 84);
    EXPECT_EQ(player()->y, 18);
    EXPECT_EQ(player()->on_transport, 0);
}

// A switch whose wall is shot away is gone at its next step, unpressed; in
// the 2.5D view a switch on a raised wall, which is not solid there, stays.
TEST_F(Transporters, ASwitchGoesWithItsWallOnly) {
    enter({"#####",
           "#.D.#",
           "#.'.#",
           "#...#",
           "#.2.#",
           "#.'.#",
           "#t..#",
           "#####"});
    eng::world().step();
    ASSERT_EQ(eng::count<wall_switch>(), 2);
    for (const view_receiver_kind* r : view_receivers())
        eng::for_each(&r->kind.get(), [&](eng::Instance& i) { r->of(i).push_view(1); });
    eng::world().step();
    EXPECT_FALSE(first_of<cubo_wall_master>("cubo_wall_04_high")->solid);
    wall_on(2, 4)->hp = 0;  // breaks in its own step
    steps(2);
    EXPECT_EQ(eng::count<wall_switch>(), 1);
    EXPECT_EQ(on_cell("switch_T", 2, 2) != nullptr, true);
    EXPECT_FALSE(shown(pad("cubo_transporter_switch_activated")));
}

}  // namespace
