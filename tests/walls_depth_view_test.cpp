// Raised and sunk walls meet the cubes: in the 2.5D view the cubes pass them,
// and leaving that view judges every cube's cell by the first wall found
// there. Also the test room of every wall kind, drawn in the three views.
#include "level/counter_popups.h"
#include "level/cubo_goal.h"
#include "level/fade_in.h"
#include "level/level_records.h"
#include "walls/cubo_wall_decoration_hole.h"
#include "walls/perspective_change_wall_depth_checker.h"
#include "walls_fixture.h"

using namespace cubo_test;

namespace {

using DepthView = WallsGame;

// A cube rests in a cell that also holds the walls listed, in the order they
// were made (the first one's contact is handled first); the view steps down
// from 2.5D. A sunk wall found first breaks and counts and the cube stays; a
// raised wall found first blows the cube up and restarts the level, and the
// walls stay whole; a normal wall found first spends the probe.
TEST_F(DepthView, LeavingItJudgesEachCubesCell) {
    struct Case {
        const char* name;
        char cube;  // the cube resting there: the player, or a copycat beside it
        std::vector<const char*> walls;
        bool cube_lost;
        double broken;
    };
    const Case cases[] = {
        {"sunk, full hit points", 'P', {"cubo_wall_04_low"}, false, 1},
        {"sunk, under a copycat", 'Y', {"cubo_wall_02_low"}, false, 1},
        {"raised", 'P', {"cubo_wall_03_high"}, true, 0},
        {"raised, over a red copycat", 'R', {"cubo_wall_04_high"}, true, 0},
        {"normal", 'P', {"cubo_wall_master"}, false, 0},
        {"empty", 'P', {}, false, 0},
        {"raised, then sunk", 'P', {"cubo_wall_04_high", "cubo_wall_04_low"}, true, 0},
        {"sunk, then raised", 'P', {"cubo_wall_04_low", "cubo_wall_04_high"}, false, 1},
        {"normal, then sunk", 'P', {"cubo_wall_master", "cubo_wall_04_low"}, false, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string row = c.cube == 'P' ? "#.P." : std::string("#P") + c.cube + ".";
        enter_map("Leave" + std::to_string(n++), {"#######", row + "..#", "#.....#", "#....G#", "#######"});
        // Every cell but the cube's is a wall of the border or empty: the
        // cube's walls come after the room's.
        for (const char* k : c.walls) eng::create(*kind(k), 24, 12);
        const eng::Instance* cube = c.cube == 'P' ? eng::first<cubo_player>() : first_of(map_kind(c.cube));
        ASSERT_NE(cube, nullptr);
        const int cube_id = cube->id;
        const double hp_before = c.walls.empty() ? 0 : first_of<cubo_wall_master>(c.walls[0])->hp;
        switch_view(+1);
        eng::world().step();
        const double cubes_out = eng::first<cubo_goal>()->cubo_count;
        switch_view(-1);
        EXPECT_EQ(eng::count<perspective_change_wall_depth_checker>(), c.cube == 'P' ? 1 : 2);
        steps(2);
        EXPECT_EQ(eng::world().find(cube_id) == nullptr, c.cube_lost);
        EXPECT_EQ(eng::count<fade_in>(), c.cube_lost ? 1 : 0);
        EXPECT_EQ(count_of("Explosion_Big"), c.cube_lost ? 1 : 0);
        EXPECT_EQ(count_of("camera_shake_hard"), c.cube_lost ? 1 : 0);
        EXPECT_EQ(eng::first<cubo_goal>()->cubo_count, cubes_out);
        EXPECT_EQ(eng::first<level_records>()->player_number_blocks_destroyed, c.broken);
        EXPECT_EQ(eng::count<blocks_destroyed_dialog>(), c.broken);
        EXPECT_EQ(count_of("Explosion_02"), c.broken + (c.cube_lost ? 1 : 0));
        // What stands in the cell afterwards: every wall but a broken one, as it was.
        const size_t standing = c.walls.size() - static_cast<size_t>(c.broken);
        EXPECT_EQ(eng::count<cubo_wall_master>(), static_cast<int>(20 + standing));
        if (c.broken == 0 && !c.walls.empty()) {
            EXPECT_EQ(first_of<cubo_wall_master>(c.walls[0])->hp, hp_before);
        }
        // The probes last three step events.
        eng::world().step();
        EXPECT_EQ(eng::count<perspective_change_wall_depth_checker>(), 0);
    }
}

// Two cubes under raised walls: both are lost, with one big explosion and one
// restart between them.
TEST_F(DepthView, TwoCubesUnderRaisedWalls) {
    enter_map("TwoUnder", {"#######", "#P.Y..#", "#.....#", "#....G#", "#######"});
    eng::create(*kind("cubo_wall_04_high"), 12, 12);
    eng::create(*kind("cubo_wall_02_high"), 36, 12);
    switch_view(+1);
    eng::world().step();
    switch_view(-1);
    steps(2);
    EXPECT_FALSE(eng::exists<cubo_player>());
    EXPECT_FALSE(eng::exists<copycat_body>());
    EXPECT_EQ(eng::count<fade_in>(), 1);
    EXPECT_EQ(count_of("Explosion_Big"), 1);
}

// Only the step down from 2.5D drops probes: not down from the flat view,
// not up, not down at the classic bound.
TEST_F(DepthView, OtherSwitchesDropNoProbe) {
    enter_map("NoProbe", {"#######", "#P.Y..#", "#.....#", "#....G#", "#######"});
    const double moves[] = {-1, -1, +1, +1, +1};
    for (double by : moves) {
        switch_view(by);
        EXPECT_EQ(eng::count<perspective_change_wall_depth_checker>(), 0) << by;
        eng::world().step();
    }
    switch_view(-1);
    EXPECT_EQ(eng::count<perspective_change_wall_depth_checker>(), 2);
}

// The test room of every wall kind, some of them worn, in each view: every
// wall draws its cell and covers no more than that one cell.
TEST_F(DepthView, TestRoomInEveryView) {
    ASSERT_TRUE(eng::world().goto_room("Test_Walls"));
    steps(150);  // past the room's opening fade
    std::vector<std::pair<double, double>> cells;
    eng::for_each<cubo_wall_master>([&](cubo_wall_master& w) { cells.push_back({w.x, w.y}); });
    ASSERT_GT(cells.size(), 90u);
    auto drawn = [&](double view) {
        SCOPED_TRACE(view);
        eng::world().request_pixels();
        eng::world().step();
        const eng::Canvas& f = eng::world().frame();
        for (const auto& [x, y] : cells) {
            EXPECT_NE(f.pixel_at(x + 6, y + 6) & 0xFFFFFF, 0u) << x << "," << y;
        }
        for (cubo_wall_master* w : walls()) EXPECT_EQ(w->bbox().right - w->bbox().left, 12);
    };
    drawn(1);
    switch_view(+1);
    drawn(2);
    switch_view(-1);
    switch_view(-1);
    drawn(0);
}

}  // namespace
