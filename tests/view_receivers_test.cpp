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
        {"cubo_player", true},         {"cubo_copycat", true},      {"cubo_inverted_copycat", true},
        {"cubo_wall_master", true},    {"floating_key", false},     {"cubo_transporter_D", false},
        {"movable_wall_small", false}, {"movable_wall", false},     {"controlable_wall", false},
        {"cubo_goal", false},          {"cubo_goal_shadow", false},
    };
    std::vector<Row> got;
    for (const view_receiver_kind* r : view_receivers()) got.push_back({r->kind.name(), r->clamped_by_switch});
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].kind, expected[i].kind) << i;
        EXPECT_EQ(got[i].clamped_by_switch, expected[i].clamped_by_switch) << got[i].kind;
    }
}

class ViewPush : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override {
        boot_game(dir.path(), "", {{"--platform", "0"}});
        enter_map("ViewPush", {"...........",
                               ".P.Y.R.#.K.",
                               "...........",
                               ".T.......G.",
                               "..........."});
        eng::create(*kind("movable_wall_small"), 36, 36);
        eng::create(*kind("movable_wall"), 60, 36);
        eng::create(*kind("controlable_wall"), 96, 36);
        eng::world().step();
    }
    // Every receiver the switch reaches, told of one step of the view.
    static void push_all(double by) {
        for (const view_receiver_kind* r : view_receivers())
            eng::for_each(&r->kind.get(), [&](eng::Instance& i) { r->of(i).push_view(by); });
    }
};

// From view 1, one push up brings every receiver to view 2 with the 2.5D look
// of its table; a push past the end is clamped back by the receivers that
// clamp themselves, while the cubes, which the switch clamps, keep their look.
TEST_F(ViewPush, EveryReceiverServesThePushInItsNextStep) {
    const std::map<std::string, std::string> view2 = {
        {"cubo_player", "spr_blue_block_HD"},
        {"cubo_copycat", "spr_yellow_block_HD"},
        {"cubo_inverted_copycat", "spr_red_block_HD"},
        {"cubo_wall_master", "spr_wall_01HD"},
        {"floating_key", "spr_floating_key_HD"},
        {"cubo_transporter_D", "spr_cubo_transporter_01_25D_HD"},
        {"movable_wall_small", "spr_movable_wall_small_HD"},
        {"movable_wall", "spr_movable_wall_HD"},
        {"controlable_wall", "spr_controlable_wall_HD"},
        {"cubo_goal", "spr_cubo_goal_HD"},
        {"cubo_goal_shadow", "spr_cubo_goal_shadow_HD"},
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
        const bool cube = r->rank <= view_rank::red_copycats;
        EXPECT_EQ(r->of(*i).HD, cube ? 3 : 2) << r->kind.name();
        EXPECT_EQ(i->sprite->name, view2.at(r->kind.name())) << r->kind.name();
    }
}

}  // namespace
