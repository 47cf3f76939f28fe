// The view switch's receivers: the registry in the switch's order, and every
// receiver serving a push in its next step with the look of its table.
#include <map>

#include "level/view_receiver.h"
#include "level_map.h"
#include "test_world.h"
#include "walls/cubo_wall_master.h"

using namespace cubo_test;

namespace {

TEST(ViewReceivers, RegisteredInTheSwitchsOrder) {
    struct Row {
        std::string kind;
        bool clamped_by_switch;
    };
    const std::vector<Row> expected = {
        {"cubo_player", true},
        {"cubo_copycat", true},
        {"cubo_inverted_copycat", true},
        {"cubo_wall_master", true},
        {"floating_key", false},
        {"switch_T", false},
        {"switch_R", false},
        {"switch_B", false},
        {"switch_L", false},
        {"speed_arrow_flipper_switch_U", false},
        {"speed_arrow_flipper_switch_R", false},
        {"speed_arrow_flipper_switch_D", false},
        {"speed_arrow_flipper_switch_L", false},
        {"cubo_transporter_D", false},
        {"speed_arrows_U", false},
        {"speed_arrows_R", false},
        {"speed_arrows_D", false},
        {"speed_arrows_L", false},
        {"portalA", false},
        {"portalB", false},
        {"movable_wall_small", false},
        {"movable_wall_small_top", false},
        {"movable_wall_small_right", false},
        {"movable_wall_small_bottom", false},
        {"movable_wall_small_left", false},
        {"movable_wall", false},
        {"movable_wall_switch_T", false},
        {"movable_wall_switch_R", false},
        {"movable_wall_switch_B", false},
        {"movable_wall_switch_L", false},
        {"controlable_wall", false},
        {"cubo_goal", false},
        {"cubo_goal_shadow", false},
        {"BG_grid", true},
    };
    std::vector<Row> got;
    for (const view_receiver_kind* r : view_receivers()) got.push_back({r->kind.name(), r->clamped_by_switch});
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].kind, expected[i].kind) << i;
        EXPECT_EQ(got[i].clamped_by_switch, expected[i].clamped_by_switch) << got[i].kind;
    }
}

// One of every receiver: the cubes, a wall with the four purple switches
// around it and one with the four green ones, the key, a transporter, the
// four arrows, the portals, the two sliding blocks (each growing its four side
// switches on its free sides), the steerable wall and the goal.
class ViewPush : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override {
        boot_game(dir.path(), "", {{"--platform", "0"}});
        const std::string text = R"(size 240 144
instance level_records 0 0
instance level_finisher 0 0
instance level_opening_dialog 0 0
map x=0 y=0 cell=12
legend G cubo_goal at=centre
legend P cubo_player
legend Y cubo_copycat
legend R cubo_inverted_copycat
legend # cubo_wall_master
legend K collectible
legend ' switch_T at=centre
legend _ switch_B at=centre
legend [ switch_R at=centre
legend ] switch_L at=centre
legend ` speed_arrow_flipper_switch_D at=centre
legend , speed_arrow_flipper_switch_U at=centre
legend { speed_arrow_flipper_switch_R at=centre
legend } speed_arrow_flipper_switch_L at=centre
legend T cubo_transporter_D
legend ^ speed_arrows_U at=centre
legend > speed_arrows_R at=centre
legend v speed_arrows_D at=centre
legend < speed_arrows_L at=centre
legend ( portalA
legend ) portalB
legend m movable_wall_small
legend M movable_wall cells=2x2
legend X controlable_wall cells=2x2
grid
....................
.P.Y.R.K.....G......
..._.....,..........
..]#[...}#{.........
...'.....`..........
....................
.T.^.>.v.<.(.)......
....................
....................
..m....MM...XX......
.......MM...XX......
....................
end
)";
        eng::RoomDef def;
        std::string err;
        ASSERT_TRUE(eng::parse_room(text, "ViewPush.room", def, err)) << err;
        def.name = "ViewPush";
        eng::world().add_room(def);
        ASSERT_TRUE(eng::world().goto_room("ViewPush"));
        eng::create(*kind("BG_grid"), 0, 0);
        eng::world().step();
    }
    // Every receiver the switch reaches, told of one step of the view.
    static void push_all(double by) {
        for (const view_receiver_kind* r : view_receivers())
            eng::for_each(&r->kind.get(), [&](eng::Instance& i) { r->of(i).push_view(by); });
    }
};

// From view 1, one push up brings every receiver to view 2 with the 2.5D look
// of its table (the arrows have none and show their flat art); a push past the
// end is clamped back by the receivers that clamp themselves, while the cubes,
// which the switch clamps, keep their look.
TEST_F(ViewPush, EveryReceiverServesThePushInItsNextStep) {
    const std::string purple = "spr_purple_switch_25D_HD", green = "spr_green_switch_25D_HD",
                      arrow = "spr_moving_arrow_HDv1", small_switch = "spr_movable_wall_small_switch_25D_HD",
                      big_switch = "spr_movable_wall_switch_25D_HD";
    const std::map<std::string, std::string> view2 = {
        {"cubo_player", "spr_blue_block_HD"},
        {"cubo_copycat", "spr_yellow_block_HD"},
        {"cubo_inverted_copycat", "spr_red_block_HD"},
        {"cubo_wall_master", "spr_wall_01HD"},
        {"floating_key", "spr_floating_key_HD"},
        {"switch_T", purple},
        {"switch_R", purple},
        {"switch_B", purple},
        {"switch_L", purple},
        {"speed_arrow_flipper_switch_U", green},
        {"speed_arrow_flipper_switch_R", green},
        {"speed_arrow_flipper_switch_D", green},
        {"speed_arrow_flipper_switch_L", green},
        {"cubo_transporter_D", "spr_cubo_transporter_01_25D_HD"},
        {"speed_arrows_U", arrow},
        {"speed_arrows_R", arrow},
        {"speed_arrows_D", arrow},
        {"speed_arrows_L", arrow},
        {"portalA", "spr_portal_25D_HD"},
        {"portalB", "spr_portal_25D_HD"},
        {"movable_wall_small", "spr_movable_wall_small_25D_HD"},
        {"movable_wall_small_top", small_switch},
        {"movable_wall_small_right", small_switch},
        {"movable_wall_small_bottom", small_switch},
        {"movable_wall_small_left", small_switch},
        {"movable_wall", "spr_movable_wall_25D_HD"},
        {"movable_wall_switch_T", big_switch},
        {"movable_wall_switch_R", big_switch},
        {"movable_wall_switch_B", big_switch},
        {"movable_wall_switch_L", big_switch},
        {"controlable_wall", "spr_controlable_wall_25D_HD"},
        {"cubo_goal", "spr_cubo_goal_HD"},
        {"cubo_goal_shadow", "spr_cubo_goal_shadow_HD"},
        {"BG_grid", "spr_bg_grid"},
    };
    push_all(1);
    EXPECT_EQ(eng::first<cubo_wall_master>()->check_my_sprite, 1);  // walls re-tile on a switch
    eng::world().step();
    for (const view_receiver_kind* r : view_receivers()) {
        eng::Instance* i = eng::first(&r->kind.get());
        ASSERT_NE(i, nullptr) << r->kind.name();
        EXPECT_EQ(r->of(*i).HD, 2) << r->kind.name();
        EXPECT_EQ(r->of(*i).Resize, 0) << r->kind.name();
        EXPECT_EQ(i->sprite->name, view2.at(r->kind.name())) << r->kind.name();
    }
    push_all(1);
    eng::world().step();
    for (const view_receiver_kind* r : view_receivers()) {
        eng::Instance* i = eng::first(&r->kind.get());
        ASSERT_NE(i, nullptr) << r->kind.name();
        const bool cube = r->rank <= view_rank::red_copycats;
        EXPECT_EQ(r->of(*i).HD, cube ? 3 : 2) << r->kind.name();
        EXPECT_EQ(i->sprite->name, view2.at(r->kind.name())) << r->kind.name();
    }
}

}  // namespace
