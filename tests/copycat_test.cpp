// The copycat cubes and the level's key, driven through the real step loop.
#include "level/copycat.h"

#include "core/core_data.h"
#include "effects/camera_shake.h"
#include "effects/effect_burst.h"
#include "level/collectible.h"
#include "level/counter_popups.h"
#include "level/cubo_player.h"
#include "level/fade_in.h"
#include "level/level_records.h"
#include "mechanisms/sliding_blocks.h"
#include "level_map.h"
#include "test_world.h"
#include "walls/cubo_wall_master.h"

using namespace cubo_test;

namespace {

class Copycats : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override { boot_game(dir.path(), "", {{"--platform", "0"}}); }
    level_records& records() { return *eng::first<level_records>(); }
    CoreData& core() { return core_data(); }
    void settle(int limit = 120) {
        for (int i = 0; i < limit; ++i) {
            bool moving = false;
            eng::for_each<cubo_player>([&](cubo_player& p) { moving |= p.Move == 1; });
            eng::for_each<copycat_body>([&](copycat_body& c) { moving |= c.Move == 1; });
            if (!moving) return;
            eng::world().step();
        }
    }
};

// The yellow copycat moves with the key, the red one against it; neither
// counts a move, and both end on the grid against the walls.
TEST_F(Copycats, DirectionsByKind) {
    struct Case {
        eng::Key key;
        double yellow_x, yellow_y, red_x, red_y;
    };
    // The player stands boxed in, so only the copycats travel.
    const std::vector<std::string> map = {
        "#########",
        "#.......#",
        "#..Y....#",
        "#.....R.#",
        "#.......#",
        "#########",
        "####P####",
        "#########",
    };
    const Case cases[] = {
        {eng::Key::Right, 84, 24, 12, 36},
        {eng::Key::Left, 12, 24, 84, 36},
        {eng::Key::Up, 36, 12, 72, 48},
        {eng::Key::Down, 36, 48, 72, 12},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        enter_map("Dir" + std::to_string(n++), map);
        tap(c.key);
        settle();
        const auto* y = first_of<copycat_body>("cubo_copycat");
        const auto* r = first_of<copycat_body>("cubo_inverted_copycat");
        EXPECT_EQ(y->x, c.yellow_x);
        EXPECT_EQ(y->y, c.yellow_y);
        EXPECT_EQ(r->x, c.red_x);
        EXPECT_EQ(r->y, c.red_y);
        EXPECT_EQ(y->InvertedAtitude, 0);
        EXPECT_EQ(r->InvertedAtitude, 1);
        EXPECT_EQ(records().player_number_moves, 0);
        EXPECT_EQ(eng::count<counter_moves_dialog>(), 0);
        EXPECT_EQ(eng::first<cubo_player>()->can_change_perspective, 1);
    }
}

// The platform gate: arrows on 0 and 2, letters on 0 only, nothing on 1.
TEST_F(Copycats, MoveKeysFollowThePlatform) {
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
        enter_map("CatGate" + std::to_string(n++), {"#######", "#..Y..#", "#..R..#", "###P###"});
        core().Game_Platform = c.platform;
        tap(c.key);
        EXPECT_EQ(first_of<copycat_body>("cubo_copycat")->Move == 1, c.moves);
        EXPECT_EQ(first_of<copycat_body>("cubo_inverted_copycat")->Move == 1, c.moves);
    }
}

// With no player cube in the room a copycat never starts.
TEST_F(Copycats, NeedAPlayerCube) {
    enter_map("NoPlayer", {"#######", "#Y....#", "#######"});
    tap(eng::Key::Right);
    EXPECT_EQ(first_of<copycat_body>("cubo_copycat")->Move, 0);
}

// A copycat next to a wall starts and stops in the same step: a wall below 4
// hit points loses one, with an impact, and nothing shakes. A key while the
// player still slides starts a copycat at rest.
TEST_F(Copycats, AdjacentWallAndStartWhileThePlayerSlides) {
    enter_map("Adjacent", {"##########",
                           "#P########",
                           "#........#",
                           "#.......Y3",
                           "##########"});
    tap(eng::Key::Right);  // the player and the copycat both stand against a wall
    auto* y = first_of<copycat_body>("cubo_copycat");
    EXPECT_EQ(y->Move, 0);
    EXPECT_EQ(static_cast<cubo_wall_master*>(
                  eng::instance_at(9 * 12 + 6, 3 * 12 + 6, &cubo_wall_master::kind()))->hp,
              2);
    EXPECT_EQ(count_of("impact_soft"), 1);
    EXPECT_EQ(eng::count<camera_shake_soft>(), 1);  // the player's own stop only
    EXPECT_EQ(eng::count<camera_shake_hard>(), 0);

    enter_map("WhileSliding", {"##########",
                               "#P.......#",
                               "#........#",
                               "#......Y.#",
                               "##########"});
    tap(eng::Key::Right);
    steps(2);
    auto* cat = first_of<copycat_body>("cubo_copycat");
    settle();
    EXPECT_EQ(cat->x, 96);
    tap(eng::Key::Left);  // both at rest again: both go left
    EXPECT_EQ(cat->Move, 1);
    EXPECT_EQ(eng::first<cubo_player>()->Move, 1);
}

// Crashes between copycats, by pair: the reacting copycat destroys the other;
// a red copycat makes no shake when it destroys a yellow one. The older
// instance reacts first, and a copycat already destroyed reacts no more.
TEST_F(Copycats, CrashByPair) {
    struct Case {
        const char* name;
        const char* row;  // player boxed in below; the pair meets on this row
        int hard_shakes;
        int yellow_left, red_left;
    };
    const Case cases[] = {
        {"yellow and yellow", "#Y....Y.#", 1, 1, 0},
        {"red and red", "#R....R.#", 1, 0, 1},
        {"yellow older than red", "#Y......R#", 1, 1, 0},
        {"red older than yellow", "#R......Y#", 0, 0, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string row = c.row;
        const std::string wall(row.size(), '#');
        std::string cell = wall;
        cell[1] = 'P';
        enter_map("Pair" + std::to_string(n++), {wall, row, wall, cell, wall});
        // The press sends the left copycat rightward: a pair of one kind
        // slides one way until the second runs into the first, stopped at the
        // wall; a mixed pair slides together.
        const bool red_first = row[1] == 'R';
        tap(red_first ? eng::Key::Left : eng::Key::Right);
        for (int i = 0; i < 30 && !eng::exists<fade_in>(); ++i) eng::world().step();
        EXPECT_TRUE(eng::exists<fade_in>());
        EXPECT_EQ(eng::count<camera_shake_hard>(), c.hard_shakes);
        EXPECT_EQ(count_of("cubo_copycat"), c.yellow_left);
        EXPECT_EQ(count_of("cubo_inverted_copycat"), c.red_left);
        EXPECT_EQ(count_of("Explosion_Big"), 1);
    }
}

// A copycat that leaves the room restarts the level while the player is in.
TEST_F(Copycats, LeavingTheRoomRestarts) {
    core().current_level = 5;
    enter_map("CatLeaves", {"#########", "#P......#", "#.....Y..", "#########"});
    const double tries = core().level_tries_array_data[5];
    tap(eng::Key::Right);
    int most = 0;
    for (int i = 0; i < 80; ++i) {
        most = std::max(most, eng::count<fade_in>());
        eng::world().step();
    }
    EXPECT_EQ(most, 1);
    EXPECT_EQ(core().level_tries_array_data[5], tries + 1);
}

// A sliding block stops a copycat with an impact at the block, no wear and no
// shake, and lets the player switch the view again.
TEST_F(Copycats, StopOnASlidingBlock) {
    enter_map("CatBlock", {"########", "#Y.....#", "########", "#P######", "########"});
    eng::create(*kind("movable_wall_small"), 5 * 12, 12);
    tap(eng::Key::Right);
    settle();
    const auto* y = first_of<copycat_body>("cubo_copycat");
    EXPECT_EQ(y->x, 48);
    EXPECT_EQ(y->Move, 0);
    EXPECT_EQ(y->speed(), 0);
    EXPECT_EQ(y->gravity, 0);
    ASSERT_EQ(count_of("impact_soft"), 1);
    EXPECT_EQ(first_of<effect_burst>("impact_soft")->x, 60);
    EXPECT_EQ(eng::count<camera_shake_soft>(), 1);  // the boxed-in player's own stop
    EXPECT_EQ(eng::first<cubo_player>()->can_change_perspective, 1);
}

// The starting view follows Version_QZ for both kinds.
TEST_F(Copycats, StartingViewFollowsVersion) {
    const char* yellow[] = {"spr_cubo_copycat", "spr_yellow_block_2D_HD", "spr_yellow_block_HD"};
    const char* red[] = {"spr_cubo_inverted_copycat", "spr_red_block_2D_HD", "spr_red_block_HD"};
    for (int v = 0; v <= 2; ++v) {
        SCOPED_TRACE(v);
        core().Version_QZ = v;
        enter_map("CatView" + std::to_string(v), {"######", "#PYR.#", "######"});
        const auto* y = first_of<copycat_body>("cubo_copycat");
        const auto* r = first_of<copycat_body>("cubo_inverted_copycat");
        EXPECT_EQ(y->HD, v);
        EXPECT_EQ(r->HD, v);
        EXPECT_EQ(y->sprite->name, yellow[v]);
        EXPECT_EQ(r->sprite->name, red[v]);
        const eng::Rect b = r->bbox();
        EXPECT_DOUBLE_EQ(b.right - b.left, 12);
    }
}

// Views: a red copycat switched to view 0 shows its classic art as its mask;
// an HD outside 0..2 changes no look.
TEST_F(Copycats, LooksByView) {
    enter_map("Looks", {"#####", "#PR.#", "#####"});
    auto* r = first_of<copycat_body>("cubo_inverted_copycat");
    EXPECT_EQ(r->sprite->name, "spr_red_block_2D_HD");
    r->HD = 0;
    r->Resize = 1;
    eng::world().step();
    EXPECT_EQ(r->sprite->name, "spr_cubo_inverted_copycat");
    EXPECT_EQ(r->xscale, 1);
    EXPECT_EQ(r->Resize, 0);
    r->HD = 2;
    r->Resize = 1;
    eng::world().step();
    EXPECT_EQ(r->sprite->name, "spr_red_block_HD");
    r->HD = 3;
    r->Resize = 1;
    eng::world().step();
    EXPECT_EQ(r->sprite->name, "spr_red_block_HD");
    EXPECT_EQ(r->HD, 3);

    // The art goes by InvertedAtitude, not by the kind.
    auto* y = first_of<copycat_body>("cubo_copycat");
    ASSERT_EQ(y, nullptr);
    enter_map("LooksByAttitude", {"#####", "#PY.#", "#####"});
    y = first_of<copycat_body>("cubo_copycat");
    y->InvertedAtitude = 1;
    y->HD = 0;
    y->Resize = 1;
    eng::world().step();
    EXPECT_EQ(y->sprite->name, "spr_cubo_inverted_copycat");
    EXPECT_EQ(y->direction_of(eng::Key::Right), 180);
}

// ------------------------------------------------------------------ the key

class LevelKey : public Copycats {};

// Whichever cube slides over the key takes it for the attempt.
TEST_F(LevelKey, TakenByAnyCube) {
    struct Case {
        const char* name;
        std::vector<std::string> map;
    };
    const Case cases[] = {
        {"player", {"#######", "#P.K..#", "#######"}},
        {"yellow copycat", {"#######", "#P#####", "#Y.K..#", "#######"}},
        {"red copycat", {"#######", "#P#####", "#..K.R#", "#######"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter_map("Key" + std::to_string(n++), c.map);
        EXPECT_EQ(eng::count<floating_key>(), 1);
        EXPECT_EQ(records().collectible_collected, 0);
        tap(eng::Key::Right);
        settle();
        EXPECT_EQ(records().collectible_collected, 1);
        EXPECT_FALSE(eng::exists<collectible>());
        EXPECT_FALSE(eng::exists<floating_key>());
        EXPECT_EQ(count_of("implosion_small"), 1);
    }
}

// A level whose key star is held shows no key; in MODE 2 the second game's
// stars decide. Special levels show the star, and none at all with system 3.
TEST_F(LevelKey, ShownByStarsAndLevel) {
    struct Case {
        const char* name;
        double mode, level, level_mb, system;
        bool held_main, held_mb;
        const char* sprite;  // nullptr: no key
    };
    const Case cases[] = {
        {"fresh level", 1, 5, 0, 1, false, false, "spr_floating_key_HD"},
        {"star 0 held", 1, 5, 0, 1, true, false, nullptr},
        {"special level", 1, 20, 0, 1, false, false, "spr_floating_star_HD"},
        {"special level, system 3", 1, 20, 0, 3, false, false, nullptr},
        {"ordinary level, system 3", 1, 5, 0, 3, false, false, "spr_floating_key_HD"},
        {"MODE 2 never shows the star", 2, 20, 3, 1, false, false, "spr_floating_key_HD"},
        {"MODE 2 reads its own stars", 2, 5, 3, 1, true, false, "spr_floating_key_HD"},
        {"MODE 2 star held", 2, 5, 3, 1, false, true, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoreData& k = core();
        k.MODE = c.mode;
        k.current_level = c.level;
        k.current_level_mb = c.level_mb;
        k.special_level_achievement_system = c.system;
        k.level_stars_2d_array_data[static_cast<size_t>(c.level)][0] = c.held_main;
        k.level_stars_2d_array_data_mb[static_cast<size_t>(c.level_mb)][0] = c.held_mb;
        enter_map("Shown" + std::to_string(n++), {"#####", "#PK.#", "#####"});
        const floating_key* key = eng::first<floating_key>();
        EXPECT_EQ(eng::exists<collectible>(), c.sprite != nullptr);
        ASSERT_EQ(key != nullptr, c.sprite != nullptr);
        if (key) {
            EXPECT_EQ(key->sprite->name, c.sprite);
        }
        k.level_stars_2d_array_data[static_cast<size_t>(c.level)][0] = 0;
        k.level_stars_2d_array_data_mb[static_cast<size_t>(c.level_mb)][0] = 0;
    }
}

// The key bobs 1 px below and above its place, starting downward by 0.15 px,
// in a cycle of 18 steps; a view pushed past 2 comes back to 2.
TEST_F(LevelKey, BobsAndKeepsItsView) {
    enter_map("Bob", {"######", "#P..K#", "######"});
    floating_key* key = eng::first<floating_key>();
    const double y0 = key->y;
    eng::world().step();
    eng::world().step();
    EXPECT_NEAR(key->y - y0, 0.15, 1e-9);
    double lo = key->y, hi = key->y;
    std::vector<double> ys;
    for (int i = 0; i < 72; ++i) {
        eng::world().step();
        lo = std::min<double>(lo, key->y);
        hi = std::max<double>(hi, key->y);
        ys.push_back(key->y);
    }
    EXPECT_NEAR(hi - y0, 1, 1e-9);
    EXPECT_NEAR(lo - y0, -1, 1e-9);
    for (size_t i = 36; i < ys.size(); ++i) EXPECT_NEAR(ys[i], ys[i - 18], 1e-9) << i;

    key->HD = 3;
    key->Resize = 1;
    eng::world().step();
    EXPECT_EQ(key->HD, 2);
    EXPECT_EQ(key->sprite->name, "spr_floating_key_HD");
    key->HD = -1;
    key->Resize = 1;
    eng::world().step();
    EXPECT_EQ(key->HD, 0);
    EXPECT_EQ(key->sprite->name, "spr_floating_key");
}

// On a special level the key shows the star in every view, with the 2.5D
// star of its own in view 2.
TEST_F(LevelKey, SpecialLevelStarFollowsTheView) {
    core().MODE = 1;
    core().current_level = 20;
    enter_map("Star", {"######", "#P..K#", "######"});
    floating_key* key = eng::first<floating_key>();
    ASSERT_NE(key, nullptr);
    const char* sprites[] = {"spr_floating_star", "spr_floating_star_HD", "spr_floating_star_25HD"};
    for (int v : {2, 0, 1}) {
        SCOPED_TRACE(v);
        key->HD = v;
        key->Resize = 1;
        eng::world().step();
        EXPECT_EQ(key->sprite->name, sprites[v]);
        EXPECT_EQ(key->frame, 0);
        EXPECT_EQ(key->Resize, 0);
    }
}

}  // namespace
