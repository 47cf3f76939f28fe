// The wall body as the cubes meet it: hit points shown by opacity in the
// classic view, the art of the hit points in the others, raised and sunk walls
// losing their solidity in the 2.5D view, and the break.
#include "walls/cubo_wall_master.h"

#include "core/core_data.h"
#include "level/counter_popups.h"
#include "level/level_records.h"
#include "level_map.h"
#include "test_world.h"

using namespace cubo_test;

namespace {

class Walls : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override { boot_game(dir.path(), "", {{"--platform", "0"}}); }
    CoreData& core() { return *eng::first<CoreData>(); }
    cubo_wall_master* wall() { return eng::first<cubo_wall_master>(); }
};

TEST_F(Walls, KindsAndTheirHitPoints) {
    struct Case {
        char cell;
        const char* kind;
        double hp, z_depth;
        const char* flat_art;
    };
    const Case cases[] = {
        {'#', "cubo_wall_master", 4, 0, "spr_wall_01_2D_HD"},
        {'3', "cubo_wall_03", 3, 0, "spr_wall_02_2D_HD"},
        {'2', "cubo_wall_02", 2, 0, "spr_wall_03_2D_HD"},
        {'1', "cubo_wall_01", 1, 0, "spr_wall_04_2D_HD"},
        {'H', "cubo_wall_04_high", 4, 1, "spr_wall_01_2D_HD"},
        {'L', "cubo_wall_04_low", 4, -1, "spr_wall_01_2D_HD"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        enter_map("Kind" + std::to_string(n++), {std::string(1, c.cell)});
        cubo_wall_master* w = wall();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->kind_of().name, c.kind);
        EXPECT_EQ(w->hp, c.hp);
        EXPECT_EQ(w->z_depth, c.z_depth);
        EXPECT_EQ(w->HD, 1);
        EXPECT_TRUE(w->solid);
        eng::world().step();
        EXPECT_EQ(w->sprite->name, c.flat_art);
        const eng::Rect r = w->bbox();
        EXPECT_DOUBLE_EQ(r.right - r.left, 12);
    }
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

// Two walls that break in one step each count and show their own pop-up.
TEST_F(Walls, BreaksCountEachWall) {
    enter_map("Two", {"11"});
    eng::for_each<cubo_wall_master>([](cubo_wall_master& w) { w.hp = 0; });
    eng::world().step();
    EXPECT_FALSE(eng::exists<cubo_wall_master>());
    EXPECT_EQ(eng::first<level_records>()->player_number_blocks_destroyed, 2);
    EXPECT_EQ(eng::count<blocks_destroyed_dialog>(), 2);
}

}  // namespace
