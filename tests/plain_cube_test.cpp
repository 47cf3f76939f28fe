// The plain cube, driven through the real step loop beside the player cube:
// its keys on every platform, its wear (open walls included), its shot while
// sliding, what it slides through, the key and the crash.
#include "level/cubo_player_special.h"

#include "core/core_data.h"
#include "effects/camera_shake.h"
#include "level/copycat.h"
#include "level/counter_popups.h"
#include "level/cubo_goal.h"
#include "level/cubo_player.h"
#include "level/fade_in.h"
#include "level/level_finisher.h"
#include "level/level_records.h"
#include "level/player_bullet.h"
#include "level_map.h"
#include "test_world.h"
#include "walls/cubo_wall_master.h"

using namespace cubo_test;

namespace {

class PlainCube : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override { boot_game(dir.path(), "", {{"--platform", "0"}}); }
    CoreData& core() { return core_data(); }
    cubo_player_special* plain() { return eng::first<cubo_player_special>(); }
    level_records& records() { return *eng::first<level_records>(); }
    // Enters the map with `S` standing for the plain cube.
    void enter(const std::string& name, std::vector<std::string> rows) {
        std::vector<std::pair<int, int>> at;
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                if (rows[r][c] == 'S') {
                    at.push_back({static_cast<int>(c), static_cast<int>(r)});
                    rows[r][c] = '.';
                }
        enter_map(name, rows);
        for (auto [c, r] : at) eng::create<cubo_player_special>(c * 12, r * 12);
    }
    void settle(int limit = 120) {
        for (int i = 0; i < limit; ++i) {
            bool moving = plain() && plain()->Move == 1;
            eng::for_each<cubo_player>([&](cubo_player& b) { moving |= b.Move == 1; });
            if (!moving) return;
            eng::world().step();
        }
    }
    cubo_wall_master* wall_at(int col, int row) {
        return static_cast<cubo_wall_master*>(
            eng::instance_at(col * 12 + 6, row * 12 + 6, &cubo_wall_master::kind()));
    }
};

// W, A, S and D move it on every platform; the arrows never do. On the
// keyboard the letters also move the player cube (standing for its arrows)
// and with it the copycats; on the gamepad platform only the plain cube.
TEST_F(PlainCube, LettersMoveItOnEveryPlatformAndArrowsNever) {
    struct Case {
        const char* name;
        double platform;
        eng::Key key;
        bool plain_moves, player_moves;
    };
    const Case cases[] = {
        {"W on the gamepad platform", 1, eng::Key::W, true, false},
        {"W on the keyboard", 0, eng::Key::W, true, true},
        {"D on touch", 2, eng::Key::D, true, false},
        {"Up on the keyboard", 0, eng::Key::Up, false, true},
        {"Right on touch", 2, eng::Key::Right, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter("Keys" + std::to_string(n++), {"#########", "#.......#", "#S.P.Y..#", "#.......#", "#########"});
        core().Game_Platform = c.platform;
        tap(c.key);
        EXPECT_EQ(plain()->Move == 1, c.plain_moves);
        EXPECT_EQ(eng::first<cubo_player>()->Move == 1, c.player_moves);
        EXPECT_EQ(first_of<copycat_body>("cubo_copycat")->Move == 1, c.player_moves);
    }
}

// Its stop wears a wall below 4 hit points without asking it for new art, an
// open wall of the 2.5D view included; a counted move is the free cell ahead,
// with its pop-up, and a press into an adjacent wall still bumps it.
TEST_F(PlainCube, StopsOnAnyWallAndWearsIt) {
    struct Case {
        const char* name;
        const char* row;
        eng::Key key;
        bool view_2;
        double moves, end_x, hp_after;
        int wall_col;
    };
    const Case cases[] = {
        {"a wall of 3 far off", "#S...3#", eng::Key::D, false, 1, 48, 2, 5},
        {"a wall of 4 resists", "#S....#", eng::Key::D, false, 1, 60, 4, 6},
        {"a wall of 2 next to it", "#2S...#", eng::Key::A, false, 0, 24, 1, 1},
        {"a raised wall in the 2.5D view", "#S..C.#", eng::Key::D, true, 1, 48, 2, 4},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core().Version_QZ = 1;
        // The player cube, boxed in, is there for the view switch.
        enter("Wear" + std::to_string(n++), {"#######", c.row, "#######", "#P#####", "#######"});
        if (c.view_2) {
            tap(eng::Key::E);
            ASSERT_FALSE(wall_at(c.wall_col, 1)->solid);
        }
        tap(c.key);
        EXPECT_EQ(records().player_number_moves, c.moves);
        EXPECT_EQ(eng::count<counter_moves_dialog>(), c.moves == 1 ? 1 : 0);
        settle();
        EXPECT_EQ(plain()->x, c.end_x);
        EXPECT_EQ(plain()->Move, 0);
        cubo_wall_master* w = wall_at(c.wall_col, 1);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->hp, c.hp_after);
        EXPECT_EQ(w->check_my_sprite, 0);
    }
}

// A click fires even while it slides, on any platform, once four levels of
// the game in play are open; each shot is counted.
TEST_F(PlainCube, ShootsWhileItSlides) {
    struct Case {
        const char* name;
        double mode, open, open_mb, platform;
        bool fires;
    };
    const Case cases[] = {
        {"three open", 1, 3, 9, 0, false},
        {"four open", 1, 4, 1, 0, true},
        {"second game, three of its own", 2, 9, 3, 1, false},
        {"second game, four of its own, gamepad", 2, 1, 4, 1, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter("Shoot" + std::to_string(n++), {"##########", "#S.......#", "##########"});
        core().MODE = c.mode;
        core().number_levels_unlocked = c.open;
        core().number_levels_unlocked_mb = c.open_mb;
        core().Game_Platform = c.platform;
        tap(eng::Key::D);
        ASSERT_EQ(plain()->Move, 1);
        click(100, 18);
        EXPECT_EQ(eng::count<Player_Bullet_LD>(), c.fires ? 1 : 0);
        EXPECT_EQ(records().player_number_shots, c.fires ? 1 : 0);
    }
}

// It slides through the player cube and the goal, takes the key with no small
// implosion (the star still counts), and is no cube of the goal's count.
TEST_F(PlainCube, SlidesThroughThePlayerAndTheGoalAndTakesTheKey) {
    enter("Through", {"##########", "#S.P.G.K.#", "##########"});
    core().Game_Platform = 1;  // D moves the plain cube alone
    EXPECT_EQ(eng::first<cubo_goal>()->cubo_count, 1);  // the player cube only
    tap(eng::Key::D);
    settle();
    EXPECT_EQ(plain()->x, 96);
    EXPECT_EQ(eng::count<cubo_player>(), 1);
    EXPECT_EQ(eng::first<cubo_goal>()->cubo_count, 1);
    EXPECT_EQ(records().collectible_collected, 1);
    EXPECT_EQ(count_of("collectible"), 0);
    EXPECT_EQ(count_of("implosion_small"), 0);
}

// Every cube is a sliding body, yet the mechanisms act on the player cube and
// the copycats only: a speed arrow turns the player cube up, another lets the
// plain cube slide on over it instead of turning it down.
TEST_F(PlainCube, IsACubeThatTheMechanismsLeaveBe) {
    for (const char* cube : {"cubo_player", "cubo_copycat", "cubo_inverted_copycat",
                             "cubo_player_special", "special_level_cubo"})
        EXPECT_TRUE(kind(cube)->is(&cube_body::kind())) << cube;
    enter("Arrows", {"###########", "#S........#", "#.........#", "#.........#", "#.........#",
                     "#P........#", "###########"});
    eng::create(*kind("speed_arrows_D"), 4 * 12 + 6, 1 * 12 + 6);
    eng::create(*kind("speed_arrows_U"), 4 * 12 + 6, 5 * 12 + 6);
    tap(eng::Key::D);  // on the keyboard both cubes go right
    settle();
    EXPECT_EQ(plain()->x, 108);
    EXPECT_EQ(plain()->y, 12);
    EXPECT_LT(eng::first<cubo_player>()->y, 60) << "the arrow sent the player cube up";
}

// Alone in a room it cannot finish the level, even standing on the goal.
TEST_F(PlainCube, AloneItCannotFinishALevel) {
    enter("Alone", {"#######", "#S..G.#", "#######"});
    tap(eng::Key::D);
    settle();
    for (int i = 0; i < 10; ++i) eng::world().step();
    EXPECT_EQ(eng::first<level_finisher>()->show_level_score, 0);
    EXPECT_FALSE(eng::exists<fade_in>());
}

// A copycat running into it: explosions, a restart, both cubes gone, no hard
// shake.
TEST_F(PlainCube, CrashesWithACopycatWithoutAHardShake) {
    enter("Crash", {"#########", "#S.....Y#", "#########", "#P.......#"});
    tap(eng::Key::Left);  // the player and the yellow copycat go left
    for (int i = 0; i < 30 && plain(); ++i) eng::world().step();
    EXPECT_EQ(plain(), nullptr);
    EXPECT_FALSE(eng::exists<copycat_body>());
    EXPECT_TRUE(eng::exists<fade_in>());
    EXPECT_EQ(count_of("Explosion_Big"), 1);
    EXPECT_EQ(eng::count<camera_shake_hard>(), 0);
}

}  // namespace
