// The wall body: the twelve kinds and their looks in each view, the tile rule
// that joins neighbours, wear, and the break with its floor mark, re-tiling
// probes, bursts, count and pop-up.
#include "walls/cubo_wall_master.h"

#include "level/counter_popups.h"
#include "level/level_records.h"
#include "walls/block_sprite_checker.h"
#include "walls/cubo_wall_decoration_hole.h"
#include "walls_fixture.h"

using namespace cubo_test;

namespace {

using Walls = WallsGame;

// Every kind: its hit points and height, its depth band, its solidity and its
// art in each view, all from one room of lone walls (frame 0 everywhere).
TEST_F(Walls, KindsAndTheirHitPoints) {
    struct Case {
        char cell;
        const char* kind;
        double hp, z_depth;
        const char* flat_art;
        const char* depth_art;
        double classic_alpha;
    };
    const Case cases[] = {
        {'D', "cubo_wall_04_high", 4, 1, "spr_wall_01_2D_HD", "spr_wall_01HD_High", 1},
        {'#', "cubo_wall_master", 4, 0, "spr_wall_01_2D_HD", "spr_wall_01HD", 1},
        {'d', "cubo_wall_04_low", 4, -1, "spr_wall_01_2D_HD", "spr_wall_01HD_Low", 1},
        {'C', "cubo_wall_03_high", 3, 1, "spr_wall_02_2D_HD", "spr_wall_02HD_High", 0.75},
        {'3', "cubo_wall_03", 3, 0, "spr_wall_02_2D_HD", "spr_wall_02HD", 0.75},
        {'c', "cubo_wall_03_low", 3, -1, "spr_wall_02_2D_HD", "spr_wall_02HD_Low", 0.75},
        {'B', "cubo_wall_02_high", 2, 1, "spr_wall_03_2D_HD", "spr_wall_03HD_High", 0.5},
        {'2', "cubo_wall_02", 2, 0, "spr_wall_03_2D_HD", "spr_wall_03HD", 0.5},
        {'b', "cubo_wall_02_low", 2, -1, "spr_wall_03_2D_HD", "spr_wall_03HD_Low", 0.5},
        {'A', "cubo_wall_01_high", 1, 1, "spr_wall_04_2D_HD", "spr_wall_04HD_High", 0.25},
        {'1', "cubo_wall_01", 1, 0, "spr_wall_04_2D_HD", "spr_wall_04HD", 0.25},
        {'a', "cubo_wall_01_low", 1, -1, "spr_wall_04_2D_HD", "spr_wall_04HD_Low", 0.25},
    };
    // One wall every other cell of row 2, in a room 48 px high: y = 24, H = 48.
    std::string row;
    for (const Case& c : cases) row += std::string(1, c.cell) + ".";
    enter_map("Kinds", {"", "", row, ""});
    const double y = 24, H = 48;
    auto each = [&](auto check) {
        for (size_t n = 0; n < std::size(cases); ++n) {
            SCOPED_TRACE(cases[n].kind);
            cubo_wall_master* w = wall_at(static_cast<int>(2 * n), 2);
            ASSERT_NE(w, nullptr);
            check(cases[n], *w);
        }
    };
    // Created in the flat view, solid, with the art of its hit points at frame 0.
    each([&](const Case& c, cubo_wall_master& w) {
        EXPECT_EQ(w.kind_of().name, c.kind);
        EXPECT_EQ(w.hp, c.hp);
        EXPECT_EQ(w.z_depth, c.z_depth);
        EXPECT_EQ(w.HD, 1);
        EXPECT_TRUE(w.solid);
        EXPECT_EQ(w.sprite->name, c.flat_art);
        EXPECT_EQ(w.depth, -y + c.z_depth * -H);
    });
    eng::world().step();
    each([&](const Case& c, cubo_wall_master& w) {
        EXPECT_EQ(w.sprite->name, c.flat_art);
        EXPECT_EQ(w.frame, 0);
        EXPECT_EQ(w.check_my_sprite, 0);
        const eng::Rect r = w.bbox();
        EXPECT_EQ(r.right - r.left, 12);
        EXPECT_EQ(r.bottom - r.top, 12);
    });
    // The 2.5D view: raised and sunk walls open, sunk ones sink under the floor marks.
    switch_view(+1);
    eng::world().step();
    each([&](const Case& c, cubo_wall_master& w) {
        EXPECT_EQ(w.sprite->name, c.depth_art);
        EXPECT_EQ(w.solid, c.z_depth == 0);
        EXPECT_EQ(w.depth, c.z_depth < 0 ? -y + 3 * H : -y + c.z_depth * -H);
    });
    // Back to the flat view, then the classic one: solid again, sunk walls
    // over the floor marks, the one classic art faded by hit points.
    switch_view(-1);
    eng::world().step();
    each([&](const Case& c, cubo_wall_master& w) {
        EXPECT_EQ(w.sprite->name, c.flat_art);
        EXPECT_TRUE(w.solid);
        EXPECT_EQ(w.depth, -y + c.z_depth * -H);
    });
    switch_view(-1);
    eng::world().step();
    each([&](const Case& c, cubo_wall_master& w) {
        EXPECT_EQ(w.sprite->name, "spr_cubo_wall");
        EXPECT_EQ(w.alpha, c.classic_alpha);
        EXPECT_TRUE(w.solid);
        EXPECT_EQ(w.check_my_sprite, 1);  // the classic view chooses no frame
        const eng::Rect r = w.bbox();
        EXPECT_EQ(r.right - r.left, 12);
    });
}

// The starting look by the art set of the game played: the second game keeps
// every wall in the classic one-cell look, faded by hit points, for good; a
// Version_QZ of 2 starts the hit-point-3 walls and the raised and normal
// hit-point-2 walls in the 2.5D view, and the others as the second game does.
TEST_F(Walls, StartingViewFollowsVersion) {
    core().Version_QZ = 0;
    enter_map("Second", {"#.3.b.A"});
    for (int n = 0; n < 3; ++n) eng::world().step();
    const double alphas[] = {1, 0.75, 0.5, 0.25};
    for (size_t n = 0; n < 4; ++n) {
        cubo_wall_master* w = wall_at(static_cast<int>(2 * n), 0);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->HD, 0);
        EXPECT_EQ(w->sprite->name, "spr_cubo_wall");
        EXPECT_EQ(w->xscale, 1);
        EXPECT_EQ(w->bbox().right - w->bbox().left, 12);
        EXPECT_EQ(w->alpha, alphas[n]);
        EXPECT_EQ(w->check_my_sprite, 1);
    }

    core().Version_QZ = 2;
    enter_map("Version2", {"C.3.c.B.2.b.#"});
    const double starts_in_2[] = {1, 1, 1, 1, 1, 0, 0};
    for (size_t n = 0; n < std::size(starts_in_2); ++n) {
        cubo_wall_master* w = wall_at(static_cast<int>(2 * n), 0);
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(w->kind_of().name);
        EXPECT_EQ(w->HD, 2 * starts_in_2[n]);
        if (starts_in_2[n]) {
            EXPECT_EQ(w->sprite->name, "spr_wall_0" + std::to_string(5 - static_cast<int>(w->hp)) + "HD");
            EXPECT_TRUE(w->solid);  // the 2.5D view's solidity waits for the first switch
        } else {
            EXPECT_EQ(w->sprite->name, "spr_cubo_wall");
        }
    }
}

// The tile rule over all sixteen sets of neighbours. The neighbours are of
// other kinds, heights and hit points, and walls stand on every diagonal cell:
// only the four side cells count, whatever stands there.
TEST_F(Walls, TileFrameOfEveryNeighbourSet) {
    struct Case {
        bool up, right, down, left;
        double frame;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},  {1, 0, 0, 0, 1},  {0, 1, 0, 0, 2},  {0, 0, 1, 0, 3},
        {0, 0, 0, 1, 4},  {1, 1, 0, 0, 5},  {0, 1, 1, 0, 6},  {0, 0, 1, 1, 7},
        {1, 0, 0, 1, 8},  {1, 0, 1, 0, 9},  {0, 1, 0, 1, 10}, {1, 1, 1, 0, 11},
        {0, 1, 1, 1, 12}, {1, 0, 1, 1, 13}, {1, 1, 0, 1, 14}, {1, 1, 1, 1, 15},
    };
    for (const bool depth_view : {false, true}) {
        int n = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "set " << n << (depth_view ? ", 2.5D view" : ""));
            const std::vector<std::string> rows = {
                std::string("d") + (c.up ? "A" : ".") + "#",
                std::string(c.left ? "b" : ".") + "3" + (c.right ? "D" : "."),
                std::string("C") + (c.down ? "a" : ".") + "1",
            };
            enter_map(std::string("Tiles") + (depth_view ? "2_" : "1_") + std::to_string(n++), rows);
            if (depth_view) switch_view(+1);
            eng::world().step();
            cubo_wall_master* w = wall_at(1, 1);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->frame, c.frame);
            EXPECT_EQ(w->frame_speed, 0);
            EXPECT_EQ(w->sprite->name, depth_view ? "spr_wall_02HD" : "spr_wall_02_2D_HD");
        }
    }
}

// A floor mark, a cube or a wall two cells away is no neighbour.
TEST_F(Walls, OnlyWallsOnTheFourSideCellsJoin) {
    enter_map("NotNeighbours", {"..#..", ".....", ".P#.#", ".....", "....."});
    eng::create<cubo_wall_decoration_hole>(24, 36);
    eng::world().step();
    EXPECT_EQ(wall_at(2, 2)->frame, 0);
}

// Hits show in the next step: the same frame in the art of the new hit
// points; two hits at once show only the result; hit points lowered without
// asking for the art leave the old art up; the classic view shows a hit by
// its opacity alone and keeps the request for the next switch.
TEST_F(Walls, WornWallsShowTheArtOfTheirHitPoints) {
    enter_map("Wear", {"###", "3.."});
    eng::world().step();
    cubo_wall_master* w = wall_at(0, 0);
    cubo_wall_master* three = wall_at(0, 1);
    ASSERT_EQ(w->frame, 6);  // right and down
    w->hp -= 1;
    w->check_my_sprite = 1;
    three->hp -= 2;
    three->check_my_sprite = 1;
    EXPECT_EQ(w->sprite->name, "spr_wall_01_2D_HD");  // not before its next step
    eng::world().step();
    EXPECT_EQ(w->sprite->name, "spr_wall_02_2D_HD");
    EXPECT_EQ(w->frame, 6);
    EXPECT_EQ(three->sprite->name, "spr_wall_04_2D_HD");

    w->hp -= 1;  // no request for new art
    eng::world().step();
    EXPECT_EQ(w->sprite->name, "spr_wall_02_2D_HD");

    switch_view(-1);
    eng::world().step();
    w->hp -= 1;
    eng::world().step();
    EXPECT_EQ(w->alpha, 0.25);
    EXPECT_EQ(w->check_my_sprite, 1);
    switch_view(+1);
    eng::world().step();
    EXPECT_EQ(w->alpha, 1);
    EXPECT_EQ(w->sprite->name, "spr_wall_04_2D_HD");
    EXPECT_EQ(w->frame, 6);
}

// Classic view: opacity 1, 0.75, 0.5, 0.25 for 4 to 1 hit points, from the
// step after the hit.
TEST_F(Walls, ClassicViewShowsHitPointsByOpacity) {
    enter_map("Alpha", {"#"});
    cubo_wall_master* w = wall();
    w->HD = 0;
    w->Resize = 1;
    eng::world().step();
    EXPECT_EQ(w->sprite->name, "spr_cubo_wall");
    const double alphas[] = {1, 0.75, 0.5, 0.25};
    for (double a : alphas) {
        EXPECT_EQ(w->alpha, a);
        w->hp -= 1;
        eng::world().step();
    }
    EXPECT_FALSE(eng::exists<cubo_wall_master>());
}

// In the 2.5D view raised and sunk walls stop being solid; normal ones stay.
TEST_F(Walls, RaisedAndSunkWallsInTheDepthView) {
    enter_map("Depth", {"#HL"});
    eng::for_each<cubo_wall_master>([](cubo_wall_master& w) {
        w.HD = 2;
        w.Resize = 1;
    });
    eng::world().step();
    std::vector<bool> solid;
    eng::for_each<cubo_wall_master>([&](cubo_wall_master& w) { solid.push_back(w.solid); });
    EXPECT_EQ(solid, (std::vector<bool>{true, false, false}));
    eng::for_each<cubo_wall_master>([](cubo_wall_master& w) {
        w.HD = 1;
        w.Resize = 1;
    });
    eng::world().step();
    solid.clear();
    eng::for_each<cubo_wall_master>([&](cubo_wall_master& w) { solid.push_back(w.solid); });
    EXPECT_EQ(solid, (std::vector<bool>{true, true, true}));

    // A view pushed past 2 lands on 2 (the depth view), past 0 on 0.
    const double pushed[] = {3, -1};
    for (double hd : pushed) {
        SCOPED_TRACE(hd);
        eng::for_each<cubo_wall_master>([&](cubo_wall_master& w) {
            w.HD = hd;
            w.Resize = 1;
        });
        eng::world().step();
        solid.clear();
        eng::for_each<cubo_wall_master>([&](cubo_wall_master& w) {
            solid.push_back(w.solid);
            EXPECT_EQ(w.HD, hd > 0 ? 2 : 0);
        });
        EXPECT_EQ(solid, (std::vector<bool>{true, hd < 0, hd < 0}));
    }
}

// One break in the flat view: one floor mark on its cell, the four probes,
// the burst pair, one count and its pop-up; in the next step the neighbours
// show their frames without it. Hits past 0 still break once.
TEST_F(Walls, BreakingInTheFlatView) {
    enter_map("Break", {".#.", "###", ".1."});
    eng::world().step();
    ASSERT_EQ(wall_at(1, 1)->frame, 15);
    cubo_wall_master* broken = wall_at(1, 2);
    broken->hp -= 1;
    broken->hp -= 1;  // two hits in one step
    eng::world().step();
    EXPECT_EQ(wall_at(1, 2), nullptr);
    EXPECT_EQ(eng::first<level_records>()->player_number_blocks_destroyed, 1);
    EXPECT_EQ(eng::count<blocks_destroyed_dialog>(), 1);
    EXPECT_EQ(count_of("Explosion_01"), 1);
    EXPECT_EQ(count_of("Explosion_02"), 1);
    ASSERT_EQ(eng::count<cubo_wall_decoration_hole>(), 1);
    EXPECT_EQ(eng::first<cubo_wall_decoration_hole>()->x, 12);
    EXPECT_EQ(eng::first<cubo_wall_decoration_hole>()->y, 24);
    // The probe on the wall above marked it and is gone; the three on empty
    // cells live out their five step events.
    EXPECT_EQ(wall_at(1, 1)->check_my_sprite, 1);
    EXPECT_EQ(eng::count<block_sprite_checker>(), 3);
    eng::world().step();
    EXPECT_EQ(wall_at(1, 1)->frame, 14);  // left, up and right
    EXPECT_EQ(wall_at(0, 1)->frame, 2);   // unchanged: no probe reached it
    steps(3);
    EXPECT_EQ(eng::count<block_sprite_checker>(), 3);
    eng::world().step();
    EXPECT_EQ(eng::count<block_sprite_checker>(), 0);
    EXPECT_EQ(eng::first<level_records>()->player_number_blocks_destroyed, 1);
}

// Through the real game: the cube rams a wall of 1 hit point at the end of
// its slide; the wall breaks in the next step and the wall below it, which
// joined it, no longer does from the step after.
TEST_F(Walls, RammedWallBreaksAndItsNeighbourRetiles) {
    enter_map("Ram", {"######", "#P..1#", "#...##", "######"});
    eng::world().step();
    ASSERT_EQ(wall_at(4, 2)->frame, 11);  // up, right and down
    tap(eng::Key::Right);
    for (int i = 0; i < 30 && wall_at(4, 1); ++i) eng::world().step();
    EXPECT_EQ(wall_at(4, 1), nullptr);
    EXPECT_EQ(eng::first<cubo_player>()->x, 36);
    EXPECT_EQ(eng::first<level_records>()->player_number_blocks_destroyed, 1);
    EXPECT_EQ(eng::count<cubo_wall_decoration_hole>(), 1);
    eng::world().step();
    EXPECT_EQ(wall_at(4, 2)->frame, 6);  // right and down
}

// Two neighbours that break in one step: the probe each drops on the other's
// cell finds nothing, and every wall left around them re-tiles.
TEST_F(Walls, NeighboursBreakingTogether) {
    enter_map("Pair", {"11", "##"});
    eng::world().step();
    ASSERT_EQ(wall_at(0, 1)->frame, 5);
    ASSERT_EQ(wall_at(1, 1)->frame, 8);
    eng::for_each<cubo_wall_master>([](cubo_wall_master& w) {
        if (w.hp == 1) w.hp = 0;
    });
    eng::world().step();
    eng::world().step();
    EXPECT_EQ(wall_at(0, 1)->frame, 2);
    EXPECT_EQ(wall_at(1, 1)->frame, 4);
    EXPECT_EQ(eng::first<level_records>()->player_number_blocks_destroyed, 2);
}

// A break in the classic view drops no probe: the neighbours keep their
// frames until the next switch re-tiles every wall. A wall that applies a
// switch into the classic view as it breaks breaks there, without probes.
TEST_F(Walls, BreakingInTheClassicView) {
    enter_map("Classic", {"##1", "..1"});
    eng::world().step();
    switch_view(-1);
    wall_at(2, 1)->hp = 0;
    eng::world().step();
    EXPECT_EQ(eng::count<block_sprite_checker>(), 0);
    EXPECT_EQ(eng::first<level_records>()->player_number_blocks_destroyed, 1);
    wall_at(2, 0)->hp = 0;
    eng::world().step();
    EXPECT_EQ(eng::count<block_sprite_checker>(), 0);
    EXPECT_EQ(wall_at(1, 0)->frame, 0);  // the classic art, frame 0
    switch_view(+1);
    eng::world().step();
    EXPECT_EQ(wall_at(1, 0)->frame, 4);
    EXPECT_EQ(eng::count<cubo_wall_decoration_hole>(), 2);
}

// Every broken cell ends with one floor mark: a raised wall lays its own at
// its creation and finds it when it breaks; the others lay theirs then.
TEST_F(Walls, OneFloorMarkPerBrokenCell) {
    struct Case {
        const char* row;
        int marks_at_start;
    };
    const Case cases[] = {{"A", 1}, {"1", 0}, {"a", 0}, {"D", 1}};
    int n = 0;
    for (const Case& c : cases) {
        for (const double view : {1.0, 0.0}) {
            SCOPED_TRACE(::testing::Message() << c.row << " in view " << view);
            enter_map("Marks" + std::to_string(n++), {c.row});
            EXPECT_EQ(eng::count<cubo_wall_decoration_hole>(), c.marks_at_start);
            if (view == 0) switch_view(-1);
            wall()->hp = 0;
            eng::world().step();
            EXPECT_FALSE(eng::exists<cubo_wall_master>());
            ASSERT_EQ(eng::count<cubo_wall_decoration_hole>(), 1);
            const cubo_wall_decoration_hole* mark = eng::first<cubo_wall_decoration_hole>();
            EXPECT_EQ(mark->depth, 2 * eng::world().room_height());
            EXPECT_EQ(mark->xscale, 1.0 / 6);
            EXPECT_EQ(mark->bbox().right, 12);
        }
    }
}

// Two walls that break in one step each count and show their own pop-up.
TEST_F(Walls, BreaksCountEachWall) {
    enter_map("Two", {"11"});
    eng::for_each<cubo_wall_master>([](cubo_wall_master& w) { w.hp = 0; });
    eng::world().step();
    EXPECT_FALSE(eng::exists<cubo_wall_master>());
    EXPECT_EQ(eng::first<level_records>()->player_number_blocks_destroyed, 2);
    EXPECT_EQ(eng::count<blocks_destroyed_dialog>(), 2);
}

// The build setting that hides worn walls in the classic view: at 2, a switch
// into view 0 moves every wall of 1 or 2 hit points out of the room; a wall
// worn to 2 there stays until the next switch; every switch back to the flat
// view puts them all where they stood. At 0, as shipped, none ever moves.
TEST_F(Walls, PerspectiveRuleHidesWornWalls) {
    for (const double setting : {2.0, 0.0}) {
        SCOPED_TRACE(setting);
        core().Activate_Perspective_Rules = setting;
        enter_map("Rule" + std::to_string(static_cast<int>(setting)), {"1.2.3"});
        eng::world().step();
        switch_view(-1);
        eng::world().step();
        const bool hides = setting > 0;
        EXPECT_EQ(wall_at(0, 0) == nullptr, hides);
        EXPECT_EQ(wall_at(2, 0) == nullptr, hides);
        cubo_wall_master* three = wall_at(4, 0);
        ASSERT_NE(three, nullptr);
        three->hp -= 1;
        eng::world().step();
        EXPECT_EQ(three->x, 48);
        switch_view(-1);  // down again, at the bound: the rule runs again
        eng::world().step();
        EXPECT_EQ(three->x, hides ? -1000 : 48);
        switch_view(+1);
        eng::world().step();
        for (int col : {0, 2, 4}) EXPECT_NE(wall_at(col, 0), nullptr) << col;
    }
}

}  // namespace
