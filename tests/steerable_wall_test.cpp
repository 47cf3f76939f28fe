// The steerable wall, driven through the real step loop: taken by a shot,
// pushed with the arrow keys, its stops and waits, the crush, the release.
#include "mechanisms/controlable_wall.h"
#include "mechanisms/door.h"

#include "engine/assets/audio.h"
#include "level/copycat.h"
#include "shot_helper.h"
#include "mechanism_fixture.h"

using namespace cubo_test;

namespace {

class SteerableWall : public MechanismGame {
protected:
    controlable_wall* wall() { return eng::first<controlable_wall>(); }
    // A shot into the wall from the left.
    void take_control() {
        controlable_wall* w = wall();
        fire_test_shot(w->x - 18, w->y + 12, 0);
        for (int s = 0; s < 5 && w->controlable == 0; ++s) eng::world().step();
        ASSERT_EQ(w->controlable, 1);
    }
    static bool every_cube_held(double held) {
        bool all = true;
        eng::for_each<cubo_player>([&](cubo_player& c) { all = all && c.Move == held && c.blocked_movement == held; });
        eng::for_each<copycat_body>([&](copycat_body& c) { all = all && c.Move == held && c.blocked_movement == held; });
        return all;
    }
};

const std::vector<std::string> kYard = {
    "################",
    "#..............#",
    "#..............#",
    "#....XX........#",
    "#....XX........#",
    "#..............3",
    "#P............Y2",
    "################",
};

// The shot puts it under control: an inward burst, every cube held, the shot
// gone. Each arrow sends it sliding, 1 px a step faster up to 12, until it
// stops flush against a wall; the next push is taken 3 steps after the stop.
// A push is no counted move.
TEST_F(SteerableWall, TakenByAShotAndPushedUntilAWall) {
    enter(kYard);
    eng::world().step();
    take_control();
    EXPECT_TRUE(eng::exists(kind("Implosion_Big")));
    EXPECT_FALSE(eng::exists<Player_Bullet_LD>());
    EXPECT_TRUE(every_cube_held(1));
    controlable_wall* w = wall();
    tap(eng::Key::Right);
    EXPECT_EQ(w->move, 1);
    EXPECT_TRUE(eng::audio::is_playing(eng::assets::sound("snd_slide")));
    EXPECT_EQ(eng::audio::gain(eng::assets::sound("snd_slide")), 0.5);
    std::vector<double> speeds;
    while (w->hspeed != 0) {
        speeds.push_back(w->hspeed);
        eng::world().step();
    }
    std::vector<double> gains = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    gains.resize(speeds.size(), 13);
    EXPECT_EQ(speeds, gains);
    EXPECT_EQ(w->x, 156);  // flush against the right wall
    EXPECT_EQ(w->alarm[0], 3);
    EXPECT_EQ(records().player_number_moves, 0);
    // Too soon: only the cubes are held again. Three steps later it goes.
    tap(eng::Key::Down);
    EXPECT_EQ(w->gravity, 0);
    steps(2);
    tap(eng::Key::Down);
    EXPECT_EQ(w->gravity_direction, 270);
    EXPECT_EQ(w->move, 1);
}

// A closed door stops it flush, as a wall would, and stays shut.
TEST_F(SteerableWall, AClosedDoorStopsItFlush) {
    enter({"################",
           "#..............#",
           "#....XX...+....#",
           "#....XX...+....#",
           "#..............#",
           "#P.............#",
           "################"});
    eng::world().step();
    take_control();
    tap(eng::Key::Right);
    steps(30);
    EXPECT_EQ(wall()->x, 96);
    EXPECT_EQ(wall()->hspeed, 0);
    EXPECT_EQ(eng::count<door>(), 2);
}

// Against a wall already: no sound, a stop at once with its probes, which
// wear each weak wall cell ahead; repeated pushes wear them down.
TEST_F(SteerableWall, PushesIntoAnAdjacentWallWearIt) {
    enter({"########",
           "#......#",
           "#...XX3#",
           "#...XX2#",
           "#P.....#",
           "########"});
    eng::world().step();
    take_control();
    eng::audio::stop_all();
    tap(eng::Key::Right);
    EXPECT_FALSE(eng::audio::is_playing(eng::assets::sound("snd_slide")));
    EXPECT_EQ(wall()->alarm[0], 3);
    EXPECT_EQ(wall()->x, 48);
    steps(3);
    EXPECT_EQ(first_of<cubo_wall_master>("cubo_wall_03")->hp, 2);
    EXPECT_EQ(first_of<cubo_wall_master>("cubo_wall_02")->hp, 1);
    tap(eng::Key::Right);
    steps(3);
    EXPECT_EQ(first_of<cubo_wall_master>("cubo_wall_03")->hp, 1);
    EXPECT_FALSE(eng::exists(kind("cubo_wall_02")));  // broken
}

// A cube in its path is crushed and the level restarts, the wall sliding on;
// a cube with a wall one step ahead of the wall's motion is spared, and the
// wall settles 15 steps.
TEST_F(SteerableWall, CrushesACubeInTheOpenOrStopsAtOneBeforeAWall) {
    enter({"##############",
           "#............#",
           "#..XX...Y....#",
           "#..XX........#",
           "#P...........#",
           "##############"});
    eng::world().step();
    take_control();
    tap(eng::Key::Right);
    steps(12);
    EXPECT_EQ(eng::count<copycat_body>(), 0);
    EXPECT_EQ(eng::count<fade_in>(), 1);

    enter({"##########",
           "#........#",
           "#..XX...Y#",
           "#..XX....#",
           "#P.......#",
           "##########"});
    eng::world().step();
    take_control();
    tap(eng::Key::Right);
    for (int s = 0; s < 20 && wall()->alarm[0] < 0; ++s) eng::world().step();
    EXPECT_EQ(wall()->alarm[0], 15);
    EXPECT_EQ(eng::count<copycat_body>(), 1);
    EXPECT_FALSE(eng::exists<fade_in>());
}

// Space frees every cube, also while the wall still slides, which then ends
// its slide as usual. The press that frees the player fires no shot, whether
// the wall was made before the player or after it; the next Space does.
TEST_F(SteerableWall, SpaceFreesTheCubesAndFiresNoShot) {
    for (bool wall_first : {false, true}) {
        SCOPED_TRACE(wall_first ? "the wall made first" : "the player made first");
        std::vector<std::string> rows = kYard;
        if (wall_first)
            for (auto& r : rows)
                for (char& c : r)
                    if (c == 'X') c = '.';
        enter(rows, wall_first ? "instance controlable_wall 60 36\n" : "");
        core().number_levels_unlocked = 4;  // the player may shoot
        eng::world().step();
        take_control();
        tap(eng::Key::Right);
        steps(2);
        tap(eng::Key::Space);
        EXPECT_TRUE(every_cube_held(0));
        EXPECT_EQ(wall()->controlable, 0);
        EXPECT_NE(wall()->hspeed, 0);  // still sliding
        EXPECT_EQ(records().player_number_shots, 0);
        EXPECT_FALSE(eng::exists<Player_Bullet_LD>());
        while (wall()->hspeed != 0) eng::world().step();
        EXPECT_EQ(wall()->x, 156);
        eng::world().step();
        tap(eng::Key::Space);
        EXPECT_EQ(records().player_number_shots, 1);
        steps(3);
        tap(eng::Key::Up);  // free again, the player moves
        EXPECT_EQ(player()->Move, 1);
    }
}

// The view can be switched while the wall under control stands still, not
// while it moves; its keys act on the keyboard platform only.
TEST_F(SteerableWall, TheViewIsLockedWhileItMovesAndItsKeysAreTheKeyboards) {
    enter(kYard);
    eng::world().step();
    take_control();
    EXPECT_EQ(player()->can_change_perspective, 1);
    tap(eng::Key::Up);
    steps(1);
    EXPECT_EQ(player()->can_change_perspective, 0);
    while (wall()->vspeed != 0) eng::world().step();
    EXPECT_EQ(player()->can_change_perspective, 1);
    steps(4);
    core().Game_Platform = 1;
    tap(eng::Key::Down);
    EXPECT_EQ(wall()->move, 0);
    tap(eng::Key::Space);
    EXPECT_EQ(wall()->controlable, 1);
}

// Two walls keep their own states: a push moves only the one under control,
// each one under control holds every cube, and Space lets both go. A wall
// with nothing in its way slides out of the room for good: its move never
// ends.
TEST_F(SteerableWall, TwoWallsKeepTheirOwnStatesAndAnOpenSideIsNoStop) {
    enter({"################",
           "#..............#",
           "#.XX......XX....",
           "#.XX......XX....",
           "#..............#",
           "#P.............#",
           "################"});
    eng::world().step();
    std::vector<controlable_wall*> walls;
    eng::for_each<controlable_wall>([&](controlable_wall& w) { walls.push_back(&w); });
    ASSERT_EQ(walls.size(), 2u);
    controlable_wall& left = *walls[0];
    controlable_wall& right = *walls[1];
    fire_test_shot(right.x - 6, right.y + 12, 0);
    steps(3);
    ASSERT_EQ(right.controlable, 1);
    EXPECT_EQ(left.controlable, 0);
    tap(eng::Key::Right);
    steps(3);
    EXPECT_NE(right.hspeed, 0);
    EXPECT_EQ(left.hspeed, 0);  // not under control: no push
    fire_test_shot(left.x - 6, left.y + 12, 0);
    steps(3);
    ASSERT_EQ(left.controlable, 1);
    EXPECT_EQ(right.move, 1);  // still sliding out through the open side
    tap(eng::Key::Space);
    EXPECT_EQ(left.controlable, 0);
    EXPECT_EQ(right.controlable, 0);
    steps(1);
    EXPECT_TRUE(every_cube_held(0));
    steps(30);
    EXPECT_GT(right.x, eng::world().room_width());
    EXPECT_EQ(right.move, 1);  // a move that never ends
}

}  // namespace
