// The player cube driven through the real step loop: moves and their count,
// stops and wear, the slide's end positions, the ride, the death countdown,
// the crash and the restart causes.
#include "level/cubo_player.h"

#include <cmath>

#include "core/core_data.h"
#include "effects/camera_shake.h"
#include "effects/effect_burst.h"
#include "engine/assets/audio.h"
#include "level/copycat.h"
#include "level/counter_popups.h"
#include "level/fade_in.h"
#include "level/level_records.h"
#include "level_map.h"
#include "mechanisms/cubo_transporter_D.h"
#include "mechanisms/sliding_blocks.h"
#include "pause/level_opening_dialog.h"
#include "pause/pause.h"
#include "tools/level_checker.h"
#include "test_world.h"
#include "walls/cubo_wall_master.h"

using namespace cubo_test;

namespace {

class PlayerCube : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override { boot_game(dir.path(), "", {{"--platform", "0"}}); }
    cubo_player* cube() { return eng::first<cubo_player>(); }
    level_records& records() { return *eng::first<level_records>(); }
    CoreData& core() { return core_data(); }
    // The wall standing on cell (col, row), if any.
    cubo_wall_master* wall_at(int col, int row) {
        return static_cast<cubo_wall_master*>(
            eng::instance_at(col * 12 + 6, row * 12 + 6, &cubo_wall_master::kind()));
    }
    // Steps until the cube is at rest, at most `limit` steps.
    void settle(int limit = 120) {
        for (int i = 0; i < limit && cube() && cube()->Move == 1; ++i) eng::world().step();
    }
};

// A press toward an open cell is a counted move; a press toward an adjacent
// wall still starts the cube, which stops in the same step: not counted, no
// sound, no pop-up, the view switch stays allowed, a soft shake, and a wall
// below 4 hit points loses one.
TEST_F(PlayerCube, CountedMoveAgainstAdjacentWall) {
    struct Case {
        const char* name;
        const char* row;
        eng::Key key;
        double moves;
        int wall_col;  // the wall the cube stops against
        double hp_after;
        double end_x;
    };
    const Case cases[] = {
        {"open, against a 4-hp wall", "#P.....#", eng::Key::Right, 1, 7, 4, 72},
        {"adjacent 4-hp wall", "#P.....#", eng::Key::Left, 0, 0, 4, 12},
        {"adjacent 3-hp wall", "3P.....#", eng::Key::Left, 0, 0, 2, 12},
        {"adjacent 2-hp wall", "2P.....#", eng::Key::Left, 0, 0, 1, 12},
        {"open, against a 2-hp wall", "#P....2#", eng::Key::Right, 1, 6, 1, 60},
        {"letter alias of Left", "3P.....#", eng::Key::A, 0, 0, 2, 12},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter_map("Wear" + std::to_string(n++), {"########", c.row, "########"});
        ASSERT_NE(cube(), nullptr);
        tap(c.key);
        const bool adjacent = c.moves == 0;
        EXPECT_EQ(records().player_number_moves, c.moves);
        EXPECT_EQ(eng::count<counter_moves_dialog>(), adjacent ? 0 : 1);
        EXPECT_EQ(eng::audio::is_playing(eng::assets::sound("snd_slide")), !adjacent);
        if (adjacent) {
            // Stopped in the very step of the press.
            EXPECT_EQ(cube()->Move, 0);
            EXPECT_EQ(cube()->can_change_perspective, 1);
            EXPECT_EQ(eng::count<camera_shake_soft>(), 1);
        }
        settle();
        EXPECT_EQ(cube()->x, c.end_x);
        EXPECT_EQ(cube()->y, 12);
        ASSERT_NE(wall_at(c.wall_col, 1), nullptr);
        EXPECT_EQ(wall_at(c.wall_col, 1)->hp, c.hp_after);
        EXPECT_EQ(records().player_number_moves, c.moves);
    }
}

// A 1-hp wall hit by the cube goes to 0 and breaks in its next step, counted
// as a destroyed block with its pop-up.
TEST_F(PlayerCube, OneHitPointWallBreaksOnStop) {
    enter_map("Break", {"########", "1P.....#", "########"});
    tap(eng::Key::Left);
    ASSERT_NE(wall_at(0, 1), nullptr);
    EXPECT_EQ(wall_at(0, 1)->hp, 0);
    EXPECT_EQ(records().player_number_moves, 0);
    eng::world().step();
    EXPECT_EQ(wall_at(0, 1), nullptr);
    EXPECT_EQ(records().player_number_blocks_destroyed, 1);
    EXPECT_EQ(eng::count<blocks_destroyed_dialog>(), 1);
}

// A wall worn to 0 still stands until its own step breaks it. A press toward
// it in that step sends the cube through the gap it leaves: a move like any
// other, counted. (It used to count nothing, so the cube crossed the room for
// free.)
TEST_F(PlayerCube, PressIntoAWallAtNoHitPointsIsCounted) {
    enter_map("Through", {"########", "1P.....#", "########"});
    tap(eng::Key::Left);  // worn to 0; the cube stops against it
    ASSERT_NE(wall_at(0, 1), nullptr);
    ASSERT_EQ(wall_at(0, 1)->hp, 0);
    tap(eng::Key::Left);  // the next step: the wall breaks before the cube moves
    EXPECT_EQ(wall_at(0, 1), nullptr);
    EXPECT_EQ(records().player_number_moves, 1);
    EXPECT_EQ(eng::count<counter_moves_dialog>(), 1);
    EXPECT_EQ(cube()->Move, 1);
}

// Wherever a slide ends, the cube stands flush against the wall, on the
// (2, 6) grid, with no speed and no gravity; the cap keeps long slides at
// 13 px a step, so no wall is passed.
TEST_F(PlayerCube, SlideEndsFlushAndSnapped) {
    struct Case {
        const char* name;
        std::vector<std::string> map;
        eng::Key key;
        double x, y;
    };
    const std::string long_row = "#P" + std::string(38, '.') + "#";
    const Case cases[] = {
        {"short right", {"#####", "#P..#", "#####"}, eng::Key::Right, 36, 12},
        {"down", {"#####", "#P..#", "#...#", "#...#", "#...#", "#####"}, eng::Key::Down, 12, 48},
        {"up", {"#####", "#...#", "#...#", "#P..#", "#####"}, eng::Key::Up, 12, 12},
        {"long right, past the cap", {std::string(41, '#'), long_row, std::string(41, '#')},
         eng::Key::Right, 39 * 12, 12},
        {"long down, past the cap",
         [] {
             std::vector<std::string> m{"###", "#P#"};
             for (int i = 0; i < 25; ++i) m.push_back("#.#");
             m.push_back("###");
             return m;
         }(),
         eng::Key::Down, 12, 26 * 12},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter_map("Slide" + std::to_string(n++), c.map);
        tap(c.key);
        double top_speed = 0;
        for (int i = 0; i < 200 && cube()->Move == 1; ++i) {
            top_speed = std::max(top_speed, cube()->speed());
            eng::world().step();
        }
        EXPECT_EQ(cube()->Move, 0);
        EXPECT_EQ(cube()->x, c.x);
        EXPECT_EQ(cube()->y, c.y);
        EXPECT_EQ(cube()->speed(), 0);
        EXPECT_EQ(cube()->gravity, 0);
        EXPECT_LE(top_speed, 13);
        EXPECT_EQ(std::fmod(cube()->x, 2), 0);
        EXPECT_EQ(std::fmod(cube()->y, 6), 0);
        EXPECT_EQ(records().player_number_moves, 1);
    }
}

// Stops in quick succession shake the view while an earlier shake still runs;
// once every shake is over the view stands where it stood before the first.
TEST_F(PlayerCube, QuickStopsLeaveTheViewAtRest) {
    enter_map("Shakes", {"#####", "#P..#", "#####"});
    const eng::View rest = eng::world().view();
    tap(eng::Key::Right);
    settle();
    ASSERT_EQ(eng::count<camera_shake_soft>(), 1);
    tap(eng::Key::Left);  // the first shake is still running
    settle();
    tap(eng::Key::Right);
    EXPECT_GE(eng::count<camera_shake_soft>(), 2);
    steps(30);
    EXPECT_EQ(eng::count<camera_shake_soft>(), 0);
    EXPECT_EQ(eng::world().view().x, rest.x);
    EXPECT_EQ(eng::world().view().y, rest.y);
}

// A press while the cube slides does not turn it; the cube cannot count a
// second move mid-slide.
TEST_F(PlayerCube, NoTurnMidSlide) {
    enter_map("NoTurn", {"##########", "#P.......#", "#........#", "##########"});
    tap(eng::Key::Right);
    tap(eng::Key::Down);
    EXPECT_EQ(cube()->vspeed, 0);
    settle();
    EXPECT_EQ(cube()->x, 96);
    EXPECT_EQ(cube()->y, 12);
    EXPECT_EQ(records().player_number_moves, 1);
}

// The platform gate: arrows on 0 and 2, letters on 0 only, nothing on 1.
TEST_F(PlayerCube, MoveKeysFollowThePlatform) {
    struct Case {
        double platform;
        eng::Key key;
        bool moves;
    };
    const Case cases[] = {
        {0, eng::Key::Right, true}, {2, eng::Key::Right, true}, {1, eng::Key::Right, false},
        {0, eng::Key::D, true},     {2, eng::Key::D, false},    {1, eng::Key::D, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        enter_map("Gate" + std::to_string(n++), {"#######", "#P....#", "#######"});
        core().Game_Platform = c.platform;
        tap(c.key);
        EXPECT_EQ(cube()->Move == 1, c.moves);
        EXPECT_EQ(records().player_number_moves, c.moves ? 1 : 0);
    }
}

// While the opening dialog stands, move keys do nothing at all, to the cube
// or to a copycat, and Enter opens no pause.
TEST_F(PlayerCube, OpeningDialogBlocksMoves) {
    enter_map("Dialog", {"#######", "#P....#", "#Y....#", "#######"});
    core().level_intro_dialog_read = 0;
    core().current_level = 1;  // a level with opening lines
    eng::world().restart_room();
    ASSERT_TRUE(eng::exists<level_opening_dialog>());
    auto* cat = first_of<copycat_body>("cubo_copycat");
    cube()->on_transport = 1;
    cube()->leave_transport = 0;
    cat->on_transport = 1;
    cat->leave_transport = 0;
    eng::input::inject_key(eng::Key::Enter, true);
    tap(eng::Key::Right);
    eng::input::inject_key(eng::Key::Enter, false);
    EXPECT_TRUE(eng::exists<level_opening_dialog>());
    EXPECT_FALSE(eng::exists<class pause>());
    EXPECT_EQ(cube()->Move, 0);
    EXPECT_EQ(cube()->leave_transport, 0);
    EXPECT_EQ(cat->Move, 0);
    EXPECT_EQ(cat->leave_transport, 0);
    ASSERT_TRUE(level_check::read_opening_text(600));
    tap(eng::Key::Right);
    EXPECT_EQ(cube()->Move, 1);
    EXPECT_EQ(cat->Move, 1);
}

// In the 2.5D view raised and sunk walls are not solid: a press toward one is
// not counted (the probe sees any wall), yet the cube slides through it
// unworn. In the flat view the same wall stops the cube.
TEST_F(PlayerCube, DepthViewWallsLetTheCubePass) {
    struct Case {
        const char* name;
        const char* row;
        double view;
        double end_x;
    };
    const Case cases[] = {
        {"raised wall, 2.5D view", "#PH...#", 2, 60},
        {"sunk wall, 2.5D view", "#PL...#", 2, 60},
        {"raised wall, flat view", "#PH...#", 1, 12},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter_map("Depth" + std::to_string(n++), {"#######", c.row, "#######"});
        eng::for_each<cubo_wall_master>([&](cubo_wall_master& w) {
            w.HD = c.view;
            w.Resize = 1;
        });
        eng::world().step();
        tap(eng::Key::Right);
        settle();
        EXPECT_EQ(cube()->x, c.end_x);
        EXPECT_EQ(records().player_number_moves, 0);
        ASSERT_NE(wall_at(2, 1), nullptr);
        EXPECT_EQ(wall_at(2, 1)->hp, 4);
    }
}

// A sliding block stops the cube as a wall does, with the shake but without
// wear or impact.
TEST_F(PlayerCube, StopsOnASlidingBlock) {
    enter_map("Block", {"########", "#P.....#", "########"});
    eng::create(*kind("movable_wall_small"), 5 * 12, 12);
    tap(eng::Key::Right);
    settle();
    EXPECT_EQ(cube()->x, 48);
    EXPECT_EQ(cube()->Move, 0);
    EXPECT_EQ(cube()->can_change_perspective, 1);
    EXPECT_EQ(eng::count<camera_shake_soft>(), 1);
    EXPECT_EQ(count_of("impact_soft"), 0);
    EXPECT_EQ(records().player_number_moves, 1);
}

// Without copycats the countdown counts every step with Move 1 over the whole
// attempt, stops included, and ends it at 300; with a copycat it is reset.
TEST_F(PlayerCube, DeathCountdown) {
    core().current_level = 5;
    enter_map("Death", {"#######", "#P....#", "#######"});
    tap(eng::Key::Right);
    settle();
    const double after_slide = cube()->death_countdown;
    EXPECT_GT(after_slide, 0);
    // Held by a mechanism: Move 1 with no motion still counts. The attempt
    // ends in the 300th counted step, ten seconds at 30 steps a second.
    constexpr int kCountedSteps = 300;
    cube()->Move = 1;
    const int left = kCountedSteps - static_cast<int>(after_slide);
    steps(left - 1);
    ASSERT_NE(cube(), nullptr);
    EXPECT_EQ(cube()->death_countdown, kCountedSteps - 1);
    EXPECT_FALSE(eng::exists<fade_in>());
    eng::world().step();
    EXPECT_EQ(cube(), nullptr);
    EXPECT_EQ(eng::count<fade_in>(), 1);
    EXPECT_EQ(count_of("Explosion_Big"), 1);
    const double tries = core().level_tries_array_data[5];
    steps(46);
    EXPECT_EQ(core().level_tries_array_data[5], tries + 1);
    ASSERT_NE(cube(), nullptr);
    EXPECT_EQ(cube()->death_countdown, 0);

    enter_map("DeathWithCopycat", {"#######", "#P....#", "#....Y#", "#######"});
    cube()->Move = 1;
    steps(400);
    ASSERT_NE(cube(), nullptr);
    EXPECT_EQ(cube()->death_countdown, 0);
    EXPECT_FALSE(eng::exists<fade_in>());
}

// The cube and a copycat that meet away from the goal both go, with the
// explosions, one hard shake and one restart.
TEST_F(PlayerCube, CrashWithCopycat) {
    core().current_level = 5;
    enter_map("Crash", {"#########", "#P.....R#", "#########"});
    const double tries = core().level_tries_array_data[5];
    tap(eng::Key::Right);  // the red copycat comes the other way
    int fades_seen = 0;
    for (int i = 0; i < 20 && eng::exists<cubo_player>(); ++i) eng::world().step();
    EXPECT_FALSE(eng::exists<cubo_player>());
    EXPECT_FALSE((count_of("cubo_inverted_copycat") > 0));
    EXPECT_EQ(eng::count<camera_shake_hard>(), 1);
    EXPECT_EQ(count_of("Explosion_Big"), 1);
    for (int i = 0; i < 60; ++i) {
        fades_seen = std::max(fades_seen, eng::count<fade_in>());
        eng::world().step();
    }
    EXPECT_EQ(fades_seen, 1);
    EXPECT_EQ(core().level_tries_array_data[5], tries + 1);
    ASSERT_NE(cube(), nullptr);
    EXPECT_EQ(cube()->x, 12);
}

// A cube that leaves the room asks for a restart every step it is outside,
// yet the room restarts once.
TEST_F(PlayerCube, LeavingTheRoomRestartsOnce) {
    core().current_level = 5;
    enter_map("Leave", {"#######", "#P.....", "#######"});
    const double tries = core().level_tries_array_data[5];
    tap(eng::Key::Right);
    int most_fades = 0;
    bool restarted = false;
    for (int i = 0; i < 120; ++i) {
        most_fades = std::max(most_fades, eng::count<fade_in>());
        eng::world().step();
        if (!restarted && cube() && cube()->Move == 0) restarted = true;
    }
    EXPECT_TRUE(restarted);
    EXPECT_EQ(most_fades, 1);
    EXPECT_EQ(core().level_tries_array_data[5], tries + 1);
    EXPECT_EQ(cube()->x, 12);
    EXPECT_FALSE(eng::exists<fade_in>());
}

// A transporter catches a sliding cube and carries it; a move key leaves it,
// and for six steps no pad catches the cube again.
TEST_F(PlayerCube, RidesATransporter) {
    enter_map("Ride", {"########",
                       "#P..T..#",
                       "#......#",
                       "#......#",
                       "########"});
    tap(eng::Key::Right);
    settle(30);
    cubo_player* p = cube();
    cubo_transporter_D* t = eng::first<cubo_transporter_D>();
    EXPECT_EQ(p->on_transport, 1);
    EXPECT_EQ(p->Move, 0);
    EXPECT_EQ(p->can_change_perspective, 1);
    steps(3);
    EXPECT_EQ(p->x, t->x);
    EXPECT_EQ(p->y, t->y);
    EXPECT_GT(p->y, 12);  // carried down with the pad
    tap(eng::Key::Right);
    EXPECT_EQ(p->leave_transport, 1);
    settle(30);
    EXPECT_EQ(p->x, 72);
    EXPECT_EQ(p->on_transport, 0);
    EXPECT_EQ(p->leave_transport, 0);
    EXPECT_EQ(records().player_number_moves, 2);
}

// Enter (keyboard) or M (gamepad) opens the pause; not while one stands, nor
// while a fade stands.
TEST_F(PlayerCube, PauseKeys) {
    struct Case {
        double platform;
        eng::Key key;
        bool pauses;
    };
    const Case cases[] = {{0, eng::Key::Enter, true}, {0, eng::Key::Escape, true},
                          {1, eng::Key::M, true},     {1, eng::Key::Enter, false},
                          {0, eng::Key::M, false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        enter_map("Pause" + std::to_string(n++), {"#######", "#P....#", "#######"});
        core().Game_Platform = c.platform;
        tap(c.key);
        EXPECT_EQ(eng::exists<class pause>(), c.pauses);
        ASSERT_NE(cube(), nullptr);  // the level runs on through the lead-in
        tap(c.key);
        EXPECT_EQ(eng::count<class pause>(), c.pauses ? 1 : 0);
    }

    enter_map("PauseFade", {"#######", "#P....#", "#######"});
    eng::create<fade_in>(0, 0);
    tap(eng::Key::Enter);
    EXPECT_FALSE(eng::exists<class pause>());
}

// The starting view follows Version_QZ.
TEST_F(PlayerCube, StartingViewFollowsVersion) {
    const char* sprites[] = {"spr_cubo_player", "spr_blue_block_2D_HD", "spr_blue_block_HD"};
    for (int v = 0; v <= 2; ++v) {
        SCOPED_TRACE(v);
        core().Version_QZ = v;
        enter_map("View" + std::to_string(v), {"#####", "#P..#", "#####"});
        EXPECT_EQ(cube()->HD, v);
        EXPECT_EQ(cube()->sprite->name, sprites[v]);
        const eng::Rect r = cube()->bbox();
        EXPECT_DOUBLE_EQ(r.right - r.left, 12);
        EXPECT_DOUBLE_EQ(r.bottom - r.top, 12);
    }
}

}  // namespace
