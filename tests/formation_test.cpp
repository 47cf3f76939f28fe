// The formation cube of the special levels, played on the real game: its
// moves and their count, the move lock, the speed cap, its stops, the slots'
// attachments, the probes, its key pick-up and a copycat that ends it.
#include "formation_fixture.h"

#include "special/formation.h"
#include "level/collectible.h"
#include "level/copycat.h"
#include "level/level_records.h"
#include "walls/cubo_wall_master.h"

using namespace cubo_test;

namespace {

// Cells made live by hand, each standing in its place about the cube.
void make_live(special_level_cubo& c, const std::string& cells) {
    for (char ch : cells) c.slot(ch - '0')->activated = 1;
    c.replace_formation();
}

cubo_wall_master* wall_at(double x, double y) {
    return static_cast<cubo_wall_master*>(eng::instance_at(x + 1, y + 1, &cubo_wall_master::kind()));
}

// The cube bumps the loose blocks next to it into its edge slots without a
// counted move; a probe from a leading slot then sweeps in the corners, and a
// free way is a counted move that slides the whole formation to a wall.
TEST_F(FormationGame, GathersItsSlotsAndSlidesAsOneBlock) {
    enter_formation("F_Gather", {
        "###########",
        "#.........#",
        "#..@#@....#",
        "#..@F@....#",
        "#..@@@....#",
        "#.........#",
        "###########",
    });
    press_and_settle(eng::Key::Left);  // the block on the left: slot 4
    EXPECT_EQ(live_cells(), "4");
    EXPECT_EQ(count_of("special_level_attacherA"), 6);
    // Up has a wall in the cube's way: uncounted. The leading slot 4 probes
    // the block in cell 1, and the sweep takes every cell with a block and a
    // live neighbour in keypad order: 1 through 4, then 7, 8 and 9 in turn;
    // 3 and 6 have no live neighbour when their turn comes.
    press_and_settle(eng::Key::Up);
    EXPECT_EQ(live_cells(), "14789");
    // Right has a block in the cube's way: the cube takes it into slot 6.
    press_and_settle(eng::Key::Right);
    EXPECT_EQ(live_cells(), "146789");
    EXPECT_EQ(records().player_number_moves, 0) << "every move so far bumped something";
    EXPECT_EQ(count_of("special_level_attacherA"), 1);
    // Down is free for every piece: a counted move that slides the whole
    // formation until its bottom row meets the wall.
    press_and_settle(eng::Key::Down);
    EXPECT_EQ(records().player_number_moves, 1);
    EXPECT_EQ(cube().y, cy(4));
    EXPECT_EQ(cube().Move, 0);
    for (int k : {1, 4, 6, 7, 8, 9}) {
        const formation::cell& c = formation::kCells[static_cast<size_t>(k)];
        EXPECT_EQ(slot(k).x, cube().x + 12 * c.dx) << k;
        EXPECT_EQ(slot(k).y, cube().y + 12 * c.dy) << k;
    }
}

// What makes a move uncounted: a wall or a loose block in the cube's next
// cell, or a wall ahead of a live slot; a loose block ahead of a slot does not.
TEST_F(FormationGame, CountsAMoveOnlyWhenNoPieceHasAWallAhead) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        const char* live;
        double moves;
    };
    const Case cases[] = {
        {"a wall next to the cube", {"#####", "#.#.#", "#.F.#", "#...#", "#####"}, "", 0},
        {"a loose block next to the cube", {"#####", "#.@.#", "#.F.#", "#...#", "#####"}, "", 0},
        {"a wall ahead of live slot 1", {"######", "##...#", "#....#", "#.F..#", "#....#", "######"}, "1", 0},
        {"a loose block ahead of live slot 1", {"######", "#@...#", "#....#", "#.F..#", "#....#", "######"}, "1", 1},
        {"nothing ahead", {"######", "#....#", "#....#", "#.F..#", "#....#", "######"}, "1", 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enter_formation("F_Count" + std::to_string(n++), c.rows);
        make_live(cube(), c.live);
        tap(eng::Key::Up);
        EXPECT_EQ(records().player_number_moves, c.moves);
        EXPECT_EQ(count_of("counter_moves_dialog"), c.moves == 0 ? 0 : 1);
    }
}

// A wall a shot wears to 0 stands until its own step breaks it, in the step
// after the hit. A press toward it in that step sends the formation through
// the gap, so it is a counted move, whether the wall stood ahead of the cube
// or ahead of a live slot.
TEST_F(FormationGame, APressIntoAShotDownWallIsCounted) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        const char* live;
        int wall_col, wall_row;
    };
    const Case cases[] = {
        {"ahead of the cube", {"#######", "#.....#", "#..1..#", "#..F..#", "#.....#", "#######"}, "", 3, 2},
        {"ahead of live slot 1", {"#######", "#.1...#", "#.....#", "#..F..#", "#.....#", "#######"}, "1", 2, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core().number_levels_unlocked = 10;
        enter_formation("F_ShotDown" + std::to_string(n++), c.rows);
        make_live(cube(), c.live);
        eng::input::inject_mouse_move(cx(c.wall_col) + 6, cy(c.wall_row) + 6);
        tap(eng::Key::Space);
        for (int i = 0; i < 10 && wall_at(cx(c.wall_col), cy(c.wall_row))->hp > 0; ++i) steps(1);
        ASSERT_EQ(wall_at(cx(c.wall_col), cy(c.wall_row))->hp, 0);
        press_and_settle(eng::Key::Up);
        EXPECT_EQ(wall_at(cx(c.wall_col), cy(c.wall_row)), nullptr);
        EXPECT_EQ(cube().y, cy(c.live[0] ? 2 : 1)) << "the formation slid through the gap";
        EXPECT_EQ(records().player_number_moves, 1);
        EXPECT_EQ(count_of("counter_moves_dialog"), 1);
    }
}

// A stop in step n locks the moves in steps n+1 and n+2; a press in n+3 is
// taken. A press while the formation slides does nothing.
TEST_F(FormationGame, MovesWaitTwoStepsAfterAStop) {
    enter_formation("F_Lock", {"#######", "#.....#", "#...F.#", "#######"});
    tap(eng::Key::Left);
    int stop_step = -1;
    for (int s = 1; s < 30 && stop_step < 0; ++s) {
        if (s == 1) tap(eng::Key::Right);  // mid-slide: nothing
        else steps(1);
        if (cube().Move == 0) stop_step = s;
    }
    ASSERT_GT(stop_step, 0);
    EXPECT_EQ(cube().x, cx(1));
    tap(eng::Key::Right);  // n+1
    tap(eng::Key::Right);  // n+2
    EXPECT_EQ(cube().Move, 0);
    tap(eng::Key::Right);  // n+3
    EXPECT_EQ(cube().Move, 1);
}

// The cap snaps the position to the 2 by 6 grid, then holds the speed at 12
// a step; a speed of exactly 12 is left alone.
TEST_F(FormationGame, CapsItsSpeedWithASnap) {
    struct Case {
        double hspeed, vspeed, x, y;
        double want_x, want_y, want_h, want_v;
    };
    const Case cases[] = {
        {13, 0, 49, 96, 48 + 12, 96, 12, 0},
        {0, -20, 48, 100, 48, 102 - 12, 0, -12},
        {12, 0, 49, 96, 49 + 12, 96, 12, 0},
    };
    enter_formation("F_Cap", {"..............................", "..............................",
                              "..............................", "..............................",
                              "..............................", "..............................",
                              "..............................", "..............................",
                              "..............................", "..............................",
                              ".F............................", ".............................."});
    for (const Case& c : cases) {
        special_level_cubo& f = cube();
        f.x = c.x;
        f.y = c.y;
        f.gravity = 0;
        f.set_velocity(c.hspeed, c.vspeed);
        steps(1);
        EXPECT_EQ(f.x, c.want_x);
        EXPECT_EQ(f.y, c.want_y);
        EXPECT_EQ(f.hspeed, c.want_h);
        EXPECT_EQ(f.vspeed, c.want_v);
    }
}

// A cube and its slots wear the weak walls they stop against, each once: the
// first slot of the bottom row to be met stops the formation, and the others,
// brought flush, wear theirs by their probes in the next step.
TEST_F(FormationGame, AStopWearsEveryWeakWallAheadOnce) {
    enter_formation("F_Wear", {"#######", "#.....#", "#..F..#", "#.....#", "#.....#", "#.321.#", "#######"});
    make_live(cube(), "789");
    press_and_settle(eng::Key::Down);
    EXPECT_EQ(wall_at(cx(2), cy(5))->hp, 2);
    EXPECT_EQ(wall_at(cx(3), cy(5))->hp, 1);
    EXPECT_EQ(wall_at(cx(4), cy(5)), nullptr) << "the wall of 1 broke";
    EXPECT_EQ(records().player_number_blocks_destroyed, 1);
    EXPECT_EQ(cube().y, cy(3));
    // A press with walls ahead of slots is uncounted, and wears them again.
    press_and_settle(eng::Key::Down);
    EXPECT_EQ(records().player_number_moves, 1);
    EXPECT_EQ(wall_at(cx(2), cy(5))->hp, 1);
    EXPECT_EQ(wall_at(cx(3), cy(5)), nullptr);
}

// A slot that rests in a wall (here after being put there by hand, as a
// ride or the goal may leave it) stops nothing: no lock, no wear, no shake.
TEST_F(FormationGame, ASlotRestingInAWallStopsNothing) {
    enter_formation("F_Rest", {"#####", "#...#", "#.F1#", "#...#", "#####"});
    make_live(cube(), "6");  // slot 6 stands in the weak wall
    steps(10);
    EXPECT_EQ(cube().movement_timer, 0);
    EXPECT_EQ(wall_at(cx(3), cy(2))->hp, 1);
    EXPECT_EQ(count_of("camera_shake_soft"), 0);
    press_and_settle(eng::Key::Up);
    EXPECT_EQ(cube().y, cy(1)) << "the formation may still move";
    EXPECT_EQ(slot(6).x, cube().x + 12);
    EXPECT_EQ(slot(6).y, cube().y);
}

// The attachment rules, each from a formation at rest next to loose blocks.
TEST_F(FormationGame, SlotsAttachByTheirRules) {
    // A corner sliding into a block in its edge's place fills that edge;
    // the block goes at once and the slot stands in its cell next step.
    enter_formation("F_EdgeFill", {"########", "#......#", "#....@.#", "#..F...#", "#......#", "########"});
    make_live(cube(), "1");
    press_and_settle(eng::Key::Right);
    EXPECT_EQ(live_cells(), "12");
    EXPECT_EQ(count_of("special_level_attacherA"), 0);
    EXPECT_EQ(slot(2).x, cube().x);
    EXPECT_EQ(slot(2).y, cube().y - 12);

    // A corner that meets a block outward fills nothing.
    enter_formation("F_Outward", {"#######", "#.....#", "#@....#", "#...F.#", "#.....#", "#######"});
    make_live(cube(), "1");
    press_and_settle(eng::Key::Left);
    EXPECT_EQ(live_cells(), "1");

    // The corner sweep of a slot's stop: edge 4 stops on a block, and the
    // block standing in cell 1's place then joins through 4.
    enter_formation("F_CornerSweep", {"#######", "#.....#", "#.@...#", "#@...F#", "#.....#", "#######"});
    make_live(cube(), "4");
    press_and_settle(eng::Key::Left);
    EXPECT_EQ(live_cells(), "14");
    EXPECT_EQ(count_of("special_level_attacherA"), 1);
}

// A probe's sweep takes the cells in keypad order, each through a neighbour
// live before it: with blocks on 1, 2 and 3, slot 4 live brings 1, 2 and 3;
// slot 6 live brings 3 alone, because 1 and 2 were tested before 3 joined.
TEST_F(FormationGame, AProbeSweepsTheCellsInKeypadOrder) {
    struct Case {
        const char* live;
        const char* after;
    };
    int n = 0;
    for (const Case& c : {Case{"4", "1234"}, Case{"6", "36"}}) {
        SCOPED_TRACE(c.live);
        enter_formation("F_Sweep" + std::to_string(n++),
                        {"#######", "#.@@@.#", "#..F..#", "#.....#", "#######"});
        make_live(cube(), c.live);
        eng::create<special_level_attacherB_hit_auxiliar>(cx(2), cy(1));
        steps(1);
        EXPECT_EQ(live_cells(), c.after);
        EXPECT_EQ(count_of("special_level_attacherB_hit_auxiliar"), 0);
    }
}

// The key is taken on the second step running that a piece touches it.
TEST_F(FormationGame, TakesTheKeyOnTheSecondStepOfContact) {
    enter_formation("F_Key", {"#######", "#K....#", "#...F.#", "#######"});
    collectible* key = eng::first<collectible>();
    ASSERT_NE(key, nullptr);
    const double home_x = cube().x, home_y = cube().y;
    cube().x = key->x;
    cube().y = key->y;
    steps(1);
    EXPECT_EQ(cube().keys.keyA_contact_time, 0);
    cube().x = home_x;
    cube().y = home_y;
    steps(1);
    EXPECT_EQ(cube().keys.keyA_contact_time, 1) << "an interrupted contact starts again";
    EXPECT_TRUE(eng::exists<collectible>());
    cube().x = key->x;
    cube().y = key->y;
    steps(2);
    EXPECT_FALSE(eng::exists<collectible>());
    EXPECT_EQ(records().collectible_collected, 1);
    EXPECT_EQ(count_of("implosion_small"), 1);
}

// A copycat met away from the goal ends the attempt: both cubes go, the
// slots stay (their stops then find no cube and write nothing), and the room
// starts again.
TEST_F(FormationGame, ACopycatEndsTheFormation) {
    enter_formation("F_Copycat", {"########", "#......#", "#Y...F.#", "#......#", "########"});
    make_live(cube(), "2468");
    tap(eng::Key::Left);
    const int n = step_until([] { return !eng::exists<special_level_cubo>(); }, 60);
    ASSERT_GT(n, 0);
    EXPECT_FALSE(eng::exists<copycat_body>());
    EXPECT_EQ(count_of("Explosion_Big"), 1);
    EXPECT_EQ(count_of("camera_shake_hard"), 0);
    EXPECT_EQ(count_of("special_level_attacherB"), 8);
    EXPECT_EQ(count_of("fade_in"), 1);
    EXPECT_GT(step_until([] { return eng::exists<special_level_cubo>(); }, 200), 0) << "no restart";
    EXPECT_EQ(live_cells(), "");
}

}  // namespace

namespace {

// The formation's keys by platform and state: on the keyboard the arrows
// move, Space shoots and Enter or Escape pause; with a pad build only M
// pauses; a finished formation takes nothing; a shot needs the formation at
// rest.
TEST_F(FormationGame, ItsKeysFollowThePlatformAndItsState) {
    struct Case {
        const char* what;
        double platform;
        bool finished, sliding;
        eng::Key key;
        bool moves, shoots, pauses;
    };
    const Case cases[] = {
        {"an arrow on the keyboard", 0, false, false, eng::Key::Left, true, false, false},
        {"a letter on the keyboard", 0, false, false, eng::Key::A, true, false, false},
        {"Space on the keyboard", 0, false, false, eng::Key::Space, false, true, false},
        {"Space while sliding", 0, false, true, eng::Key::Space, false, false, false},
        {"Escape on the keyboard", 0, false, false, eng::Key::Escape, false, false, true},
        {"M on the keyboard", 0, false, false, eng::Key::M, false, false, false},
        {"an arrow with pads", 1, false, false, eng::Key::Left, false, false, false},
        {"M with pads", 1, false, false, eng::Key::M, false, false, true},
        {"an arrow on touch", 2, false, false, eng::Key::Left, false, false, false},
        {"Enter once finished", 0, true, false, eng::Key::Enter, false, false, false},
        {"an arrow once finished", 0, true, false, eng::Key::Left, false, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core().number_levels_unlocked = 10;
        enter_formation("F_Keys" + std::to_string(n++), {"########", "#......#", "#...F..#", "#......#", "########"});
        if (c.sliding) {
            tap(eng::Key::Right);
            steps(1);
        }
        core().Game_Platform = c.platform;
        cube().level_finished = c.finished ? 1 : 0;
        const double x = cube().x;
        tap(c.key);
        EXPECT_EQ(cube().Move == 1 && cube().x < x, c.moves);
        EXPECT_EQ(count_of("Player_Bullet_LD") > 0, c.shoots);
        EXPECT_EQ(count_of("pause") > 0, c.pauses);
        core().Game_Platform = 0;
    }
}

}  // namespace
