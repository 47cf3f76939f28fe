// The sliding blocks and their side switches, driven through the real step
// loop: growing the switches, the launch by a shot, the stop with its wear,
// the crush, and the cubes that break the switches.
#include "mechanisms/sliding_blocks.h"

#include "level/copycat.h"
#include "shot_helper.h"
#include "mechanism_fixture.h"
#include "mechanisms/block_side_switch.h"
#include "mechanisms/door.h"

using namespace cubo_test;

namespace {

class SlidingBlocks : public MechanismGame {
protected:
    sliding_block* small_block() { return first_of<sliding_block>("movable_wall_small"); }
    sliding_block* big_block() { return first_of<sliding_block>("movable_wall"); }
    // A shot from `cells` cells away toward the side switch `kind`.
    Player_Bullet_LD* shoot(const std::string& kind, double direction, double cells = 3) {
        eng::Instance* s = first_of(kind);
        EXPECT_NE(s, nullptr) << kind;
        if (!s) return nullptr;
        const double d = cells * rules::cell;
        return fire_test_shot(s->x - eng::lengthdir_x(d, direction), s->y - eng::lengthdir_y(d, direction),
                               direction);
    }
    static std::vector<std::string> switches() {
        std::vector<std::string> out;
        eng::for_each<block_side_switch>([&](block_side_switch& s) { out.push_back(s.kind_of().name); });
        return out;
    }
    static void push_every_view(double by) {
        for (const view_receiver_kind* r : view_receivers())
            eng::for_each(&r->kind.get(), [&](eng::Instance& i) { r->of(i).push_view(by); });
    }
};

// A block at rest grows the switches of each axis with no wall a cell away on
// either side, one of each kind in the room, beside the first block that
// qualifies; a raised wall, not solid in the 2.5D view, still counts.
TEST_F(SlidingBlocks, SideSwitchesGrowOnFreeAxesOneOfEachKind) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool view_25d;
        std::vector<std::string> grown;
    };
    const std::vector<std::string> all_small = {"movable_wall_small_top", "movable_wall_small_right",
                                                "movable_wall_small_bottom", "movable_wall_small_left"};
    const Case cases[] = {
        {"free on both axes", {"#######", "#.....#", "#..m..#", "#.....#", "#######"}, false, all_small},
        {"a wall on one side", {"#######", "#.....#", "#..m#.#", "#.....#", "#######"}, false,
         {"movable_wall_small_top", "movable_wall_small_bottom"}},
        {"a raised wall in the 2.5D view", {"#######", "#..D..#", "#..m..#", "#.....#", "#######"}, true,
         {"movable_wall_small_right", "movable_wall_small_left"}},
        {"two blocks of a size", {"#########", "#.......#", "#.m...m.#", "#.......#", "#########"}, false, all_small},
        {"the two by two block", {"########", "#......#", "#..MM..#", "#..MM..#", "#......#", "########"}, false,
         {"movable_wall_switch_T", "movable_wall_switch_R", "movable_wall_switch_B", "movable_wall_switch_L"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter(c.rows);
        if (c.view_25d) push_every_view(1);
        steps(2);
        std::vector<std::string> got = switches();
        std::sort(got.begin(), got.end());
        std::vector<std::string> want = c.grown;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        // Beside the first block, flush against its faces.
        const eng::Instance* b = eng::first<sliding_block>();
        const double cx = b->bbox().left + (b->bbox().right - b->bbox().left) / 2;
        const double cy = b->bbox().top + (b->bbox().bottom - b->bbox().top) / 2;
        const double reach = (b->bbox().right - b->bbox().left) / 2 + 6;
        eng::for_each<block_side_switch>([&](block_side_switch& s) {
            const double dx = s.x - cx, dy = s.y - cy;
            EXPECT_TRUE((std::abs(dx) == reach && dy == 0) || (dx == 0 && std::abs(dy) == reach))
                << s.kind_of().name << " at " << dx << "," << dy;
        });
    }
}

// A shot on a side switch launches every block of that size away from that
// side: the shot and the switch go, the blocks gain 1 px a step up to 12 (13
// after the step's motion) and stop flush against the wall; the other size
// stays. No switch of that size stands while they move or settle (15 steps
// after the stop); the view cannot be switched while they move, and can
// again from the stop.
TEST_F(SlidingBlocks, AShotOnASideSwitchLaunchesEveryBlockOfItsSize) {
    enter({"####################",
           "#..................#",
           "#...m..............#",
           "#..................#",
           "#...m..............#",
           "#..................#",
           "#..........MM......#",
           "#..........MM......#",
           "#..................#",
           "#P.................#",
           "####################"});
    steps(2);
    eng::Ref<Player_Bullet_LD> shot(shoot("movable_wall_small_left", 0));
    std::vector<sliding_block*> smalls;
    eng::for_each<sliding_block>([&](sliding_block& b) {
        if (b.kind_of().name == "movable_wall_small") smalls.push_back(&b);
    });
    const double big_x = big_block()->x;
    while (smalls[0]->move == 0 && eng::world().steps() < 20) eng::world().step();
    EXPECT_FALSE(shot);
    EXPECT_FALSE(eng::exists(kind("movable_wall_small_left")));
    std::vector<double> speeds;
    while (smalls[0]->hspeed != 0 || speeds.empty()) {
        eng::world().step();
        for (const std::string& k : switches()) EXPECT_EQ(k.find("movable_wall_small"), std::string::npos) << k;
        if (smalls[0]->hspeed == 0) break;
        speeds.push_back(smalls[0]->hspeed);
        // Locked from the begin step of the first step that starts in motion.
        if (speeds.size() > 1) {
            EXPECT_EQ(player()->can_change_perspective, 0);
        }
    }
    std::vector<double> gains = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    gains.resize(speeds.size(), 13);
    EXPECT_EQ(speeds, gains);
    EXPECT_EQ(player()->can_change_perspective, 1);
    for (sliding_block* b : smalls) {
        EXPECT_EQ(b->x, 216);  // flush against the right wall, both in the same step
        EXPECT_EQ(b->move, 1);
        EXPECT_EQ(b->gravity, 0);
        EXPECT_EQ(b->alarm[0], 15);
    }
    EXPECT_EQ(big_block()->x, big_x);
    steps(14);
    EXPECT_EQ(smalls[0]->move, 1);
    EXPECT_FALSE(eng::exists(kind("movable_wall_small_top")));
    steps(2);
    EXPECT_EQ(smalls[0]->move, 0);
    EXPECT_TRUE(eng::exists(kind("movable_wall_small_top")));  // grown again
}

// The probes a stopping block drops beyond its leading face wear a weak wall
// there by one hit point: a full-strength wall is untouched, one at 1 breaks.
// A two-by-two block against two walls wears each once.
TEST_F(SlidingBlocks, AStopWearsTheWeakWallsBeyondIt) {
    struct Case {
        const char* wall;
        double hp_after;  // -1: broken
    };
    for (const Case& c : {Case{"#", 4}, Case{"3", 2}, Case{"2", 1}, Case{"1", -1}}) {
        SCOPED_TRACE(c.wall);
        enter({"##########", "#........#", "#..m....." + std::string(c.wall), "#........#", "##########"});
        steps(2);
        shoot("movable_wall_small_left", 0, 2);
        steps(40);
        cubo_wall_master* w = wall_on(9, 2);
        if (c.hp_after < 0) {
            EXPECT_EQ(w, nullptr);
            EXPECT_EQ(records().player_number_blocks_destroyed, 1);
        } else {
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->hp, c.hp_after);
        }
        EXPECT_EQ(small_block()->x, 96);
        EXPECT_EQ(count_of("movable_wall_colision_checker"), 0);  // gone within 3 steps
    }
    enter({"###########", "#.........#", "#...MM....3", "#...MM....2", "#.........#", "###########"});
    steps(2);
    shoot("movable_wall_switch_L", 0, 2);
    steps(40);
    EXPECT_EQ(big_block()->x, 96);
    EXPECT_EQ(first_of<cubo_wall_master>("cubo_wall_03")->hp, 2);
    EXPECT_EQ(first_of<cubo_wall_master>("cubo_wall_02")->hp, 1);
}

// A moving block crushes a cube in the open: explosions, the cube gone, the
// block sliding on, and the level restarts once, however many cubes it
// crushes. A cube with a wall within the block's next step of motion stops
// the block instead and is spared, and the block settles 15 steps.
TEST_F(SlidingBlocks, AMovingBlockCrushesACubeInTheOpenOrStopsBeforeAWall) {
    enter({"################",
           "#..............#",
           "#.m...Y...R....#",
           "#..............#",
           "#P.............#",
           "################"});
    steps(2);
    shoot("movable_wall_small_left", 0, 1);
    const double tries = core().level_tries_array_data[0];
    int most_fades = 0;
    for (int s = 0; s < 40; ++s) {
        eng::world().step();
        most_fades = std::max(most_fades, eng::count<fade_in>());
    }
    EXPECT_EQ(most_fades, 1);
    EXPECT_EQ(eng::count<copycat_body>(), 0);
    EXPECT_EQ(small_block()->x, 168);  // slid on to the wall
    (void)tries;

    enter({"##########",
           "#........#",
           "#.m....Y##",
           "#........#",
           "#P.......#",
           "##########"});
    steps(2);
    shoot("movable_wall_small_left", 0, 1);
    for (int s = 0; s < 40 && small_block()->alarm[0] < 0; ++s) eng::world().step();
    EXPECT_EQ(small_block()->alarm[0], 15);
    EXPECT_EQ(small_block()->hspeed, 0);
    EXPECT_EQ(eng::count<copycat_body>(), 1);
    EXPECT_FALSE(eng::exists<fade_in>());
}

// Cubes and side switches: one moving down onto the block leaves the top
// switch standing while it moves and breaks it as it comes to rest in its
// cell, and while it rests there the switch cannot grow back; one arriving
// from the right, moving left, breaks the right switch at the first touch;
// one crossing along the other axis breaks it.
TEST_F(SlidingBlocks, CubesBreakSideSwitchesButForTheSparedMoves) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        eng::Key key;
        std::string kind;
        bool standing_while_moving;
        bool grows_back;
    };
    const Case cases[] = {
        {"moving down onto the block", {"#######", "#..P..#", "#.....#", "#.....#", "#..m..#", "#.....#", "#######"},
         eng::Key::Down, "movable_wall_small_top", true, false},
        {"moving left onto the block", {"#########", "#.......#", "#..m...P#", "#.......#", "#########"},
         eng::Key::Left, "movable_wall_small_right", false, false},
        {"crossing a top switch sideways", {"#########", "#.......#", "#......P#", "#...m...#", "#.......#", "#########"},
         eng::Key::Left, "movable_wall_small_top", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter(c.rows);
        steps(2);
        ASSERT_NE(first_of(c.kind), nullptr);
        const int sw = first_of(c.kind)->id;
        tap(c.key);
        bool standing = true;
        for (;;) {
            eng::world().step();
            if (player()->Move == 0) break;
            standing = standing && eng::world().find(sw);
        }
        EXPECT_EQ(standing, c.standing_while_moving);
        EXPECT_EQ(eng::world().find(sw), nullptr);
        steps(5);
        EXPECT_EQ(eng::exists(kind(c.kind)), c.grows_back);
    }
}

// A closed door stops a launched block flush, as a wall would, and stays
// shut and whole: the block neither rests inside it nor slides on past it.
TEST_F(SlidingBlocks, AClosedDoorStopsABlockFlush) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        const char* side_switch;
        double direction;
        double x, y;  // where the block comes to rest
    };
    const Case cases[] = {
        {"one cell, right", {"###########", "#.........#", "#..m...+..#", "#.........#", "#P........#", "###########"},
         "movable_wall_small_left", 0, 72, 24},
        {"two by two, up",
         {"########", "#......#", "#..++..#", "#......#", "#......#", "#..MM..#", "#..MM..#", "#......#",
          "#P.....#", "########"},
         "movable_wall_switch_B", 90, 36, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter(c.rows);
        steps(2);
        shoot(c.side_switch, c.direction, 1);
        steps(40);
        const sliding_block* b = eng::first<sliding_block>();
        EXPECT_EQ(b->x, c.x);
        EXPECT_EQ(b->y, c.y);
        EXPECT_EQ(b->hspeed, 0);
        EXPECT_EQ(b->vspeed, 0);
        EXPECT_TRUE(eng::exists<door>());
        eng::for_each<door>([](door& d) { EXPECT_EQ(d.Activate, 0); });
    }
}

// A block swallows the player's shot. A launched block that already stands
// against a wall in its direction stops in its first motion, probes included.
TEST_F(SlidingBlocks, ABlockSwallowsTheShotAndOneAgainstAWallStopsAtOnce) {
    enter({"#########",
           "#.......#",
           "#......m2",
           "#..m....#",
           "#.......#",
           "#P......#",
           "#########"});
    steps(2);
    // The block against the wall grows only its top and bottom switches; the
    // other one has the left and right ones.
    eng::Ref<Player_Bullet_LD> shot(fire_test_shot(18, 30, 0));
    steps(8);
    EXPECT_FALSE(shot);
    EXPECT_EQ(small_block()->move, 0);
    EXPECT_EQ(small_block()->x, 84);
    shoot("movable_wall_small_left", 0, 1);
    for (int s = 0; s < 10 && small_block()->alarm[0] < 0; ++s) eng::world().step();
    EXPECT_EQ(small_block()->x, 84);
    EXPECT_EQ(small_block()->alarm[0], 15);
    steps(2);
    EXPECT_EQ(first_of<cubo_wall_master>("cubo_wall_02")->hp, 1);
}

}  // namespace
