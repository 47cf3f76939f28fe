// The mirror: the turn of a heading off each face, and the shot as the real
// step loop turns it, hides it and shows it again.
#include "mechanisms/mirror.h"

#include <cmath>

#include "shot_helper.h"
#include "mechanism_fixture.h"

using namespace cubo_test;

namespace {

// Every heading of the table, off each face; -1: not turned. Faces by their
// quadrant (x then y against the mirror's middle).
TEST(MirrorTurn, HeadingsOffEachFace) {
    struct Row {
        double in, up_left, up_right, down_right, down_left;
    };
    const Row rows[] = {
        {0, 90, -1, -1, 270},     {30, 60, -1, -1, 240},     {45, 45, -1, 45, 225},
        {60, -1, -1, 30, 210},    {90, -1, -1, 0, 180},      {120, -1, -1, 330, 150},
        {135, -1, 135, 315, 135}, {150, -1, 120, 300, -1},   {180, -1, 90, 270, -1},
        {210, -1, 60, 240, -1},   {225, 225, 45, 225, -1},   {240, 210, 30, -1, -1},
        {270, 180, 0, -1, -1},    {300, 150, 330, -1, -1},   {315, 135, 315, -1, 315},
        {330, 120, -1, -1, 300},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.in);
        const double faces[4] = {r.up_left, r.up_right, r.down_right, r.down_left};
        const int qx[4] = {-1, 1, 1, -1}, qy[4] = {-1, -1, 1, 1};
        for (int f = 0; f < 4; ++f) {
            const double want = faces[f] < 0 ? r.in : faces[f];
            EXPECT_NEAR(mirror_turn(r.in, qx[f], qy[f]), want, 1e-9) << "face " << f;
        }
    }
}

class Mirror : public MechanismGame {
protected:
    mirror_sizeA* mirror() { return eng::first<mirror_sizeA>(); }
};

// Shots fired at the mirror along a row or a column off its middle: each
// leaves on the heading its face gives, at the same speed; one right on a
// centre line flies through. A shot is hidden from its first overlap and
// shows again in the second step after its last one.
TEST_F(Mirror, ShotsAreTurnedByTheFaceOfTheirQuadrant) {
    struct Case {
        const char* name;
        double dx, dy;  // where the shot starts, from the mirror's middle
        double heading, out;
    };
    const Case cases[] = {
        {"from the left, above the middle", -55, -3, 0, 90},
        {"from the left, below the middle", -55, 3, 0, 270},
        {"from above, right of the middle", 3, -40, 270, 0},
        {"from the right, above the middle", 55, -3, 180, 90},
        {"from below, left of the middle", -3, 55, 90, 180},
        {"on the centre line", -55, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter({"###########", "#.........#", "#.........#", "#.........#", "#....*....#", "#.........#",
               "#.........#", "#.........#", "#.........#", "###########"});
        mirror_sizeA* m = mirror();
        eng::Ref<Player_Bullet_LD> shot(fire_test_shot(m->x + c.dx, m->y + c.dy, c.heading));
        bool hidden = false;
        int steps_after = -1;
        for (int s = 0; s < 12 && shot; ++s) {
            eng::world().step();
            if (!shot) break;
            const bool over = eng::place_meeting_instance(*shot.get(), shot->x, shot->y, *m);
            hidden = hidden || !shot->visible;
            if (!over && hidden && steps_after < 0) steps_after = 0;
            if (steps_after >= 0) {
                ++steps_after;
                if (shot->visible) break;
            }
        }
        ASSERT_TRUE(shot);
        EXPECT_TRUE(hidden);
        EXPECT_EQ(steps_after, 2) << "visible again in the second step after its last overlap";
        EXPECT_NEAR(shot->speed(), 12, 1e-9);
        EXPECT_NEAR(std::fmod(shot->direction() + 360, 360), c.out, 1e-6);
        EXPECT_NEAR(shot->angle, m->projectile_angle, 1e-9);
    }
}

// A shot that meets a second mirror is measured from where it last overlapped
// the first, not from where it was fired. Cubes slide over a mirror's cell as
// over the floor.
TEST_F(Mirror, ASecondMirrorMeasuresFromTheFirstAndCubesPassOver) {
    enter({"###########",
           "#.P.......#",
           "#.........#",
           "#.*....*..#",
           "#.........#",
           "#.........#",
           "#.........#",
           "###########"});
    std::vector<mirror_sizeA*> ms;
    eng::for_each<mirror_sizeA>([&](mirror_sizeA& m) { ms.push_back(&m); });
    ASSERT_EQ(ms.size(), 2u);
    // Up, right of the first mirror's middle: turned right off its down-right
    // face, level with where it turned, into the second's down-left face, which
    // sends it down (measured from the fire point it would leave at 233 degrees).
    eng::Ref<Player_Bullet_LD> shot(fire_test_shot(ms[0]->x + 5, ms[0]->y + 40, 90));
    double first_turn = -1;
    for (int s = 0; s < 20 && shot; ++s) {
        eng::world().step();
        if (shot && first_turn < 0 && std::abs(shot->hspeed) > 0) first_turn = shot->direction();
    }
    EXPECT_NEAR(first_turn, 0, 1e-6);
    EXPECT_NEAR(ms[0]->projectile_angle, 0, 1e-6);
    EXPECT_NEAR(ms[1]->projectile_angle, 270, 1e-6);

    tap(eng::Key::Down);
    settle();
    EXPECT_EQ(player()->y, 72);  // slid down through the mirror's cell to the wall
}

}  // namespace
