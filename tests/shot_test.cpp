// The player's shot and the trail marks, driven through the real step loop:
// who may fire and when, the flight toward the pointer, the wear of walls of
// every hit-point count, the 2.5D view's open walls, the mirror's hiding, the
// light it cuts and the marks' short lives.
#include "level/player_bullet.h"

#include <cmath>

#include "core/core_data.h"
#include "effects/bg_lighting.h"
#include "effects/camera_shake.h"
#include "engine/assets/assets.h"
#include "engine/assets/audio.h"
#include "engine/drawing/draw.h"
#include "level/cubo_goal.h"
#include "level/cubo_player.h"
#include "level/level_records.h"
#include "level/trail_particles.h"
#include "level_map.h"
#include "test_world.h"
#include "walls/cubo_wall_master.h"

using namespace cubo_test;

namespace {

class Shot : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override {
        boot_game(dir.path(), "", {{"--platform", "0"}});
        core().number_levels_unlocked = 4;
    }
    CoreData& core() { return core_data(); }
    cubo_player& cube() { return *eng::first<cubo_player>(); }
    level_records& records() { return *eng::first<level_records>(); }
    Player_Bullet_LD* shot() { return eng::first<Player_Bullet_LD>(); }
    static void aim(double x, double y) { eng::input::inject_mouse_move(x, y); }
    // Steps while a shot flies, at most `limit` steps.
    void fly(int limit = 60) {
        for (int i = 0; i < limit && shot(); ++i) eng::world().step();
    }
    // The wall standing on cell (col, row), if any.
    static cubo_wall_master* wall_at(int col, int row) {
        return static_cast<cubo_wall_master*>(
            eng::instance_at(col * 12 + 6, row * 12 + 6, &cubo_wall_master::kind()));
    }
};

const std::vector<std::string> kOpenRoom = {
    "....................",
    ".P..................",
    "....................",
};

// Shooting opens with the fourth level of the game in play, for Space, the
// mouse and the touch recogniser's tap alike; the gamepad platform fires none
// of them, and a touch fires only as a tap.
TEST_F(Shot, FiresOnlyOnItsPlatformOnceFourLevelsOfTheGameAreOpen) {
    enum Input { Space, Click, Tap };
    struct Case {
        const char* name;
        double platform, mode, open, open_mb;
        Input input;
        bool fires;
    };
    const Case cases[] = {
        {"three open", 0, 1, 3, 9, Space, false},
        {"four open", 0, 1, 4, 1, Space, true},
        {"four open, a click", 0, 1, 4, 1, Click, true},
        {"second game, its own three", 0, 2, 9, 3, Space, false},
        {"second game, its own four", 0, 2, 1, 4, Click, true},
        {"gamepad, Space", 1, 1, 9, 9, Space, false},
        {"gamepad, a click", 1, 1, 9, 9, Click, false},
        {"touch, a touch-down", 2, 1, 9, 9, Click, false},
        {"touch, a tap", 2, 1, 9, 9, Tap, true},
        {"touch, a tap in the second game with three", 2, 2, 9, 3, Tap, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter_map("Gate" + std::to_string(n++), kOpenRoom);
        core().Game_Platform = c.platform;
        core().MODE = c.mode;
        core().number_levels_unlocked = c.open;
        core().number_levels_unlocked_mb = c.open_mb;
        // The touch recogniser stands on the touch platform only, from room
        // to room; it reads a tap from a press and its release.
        if (c.platform == 2 && !eng::exists(kind("mobile_input_manager")))
            eng::create(*kind("mobile_input_manager"), 0, 0);
        aim(200, 18);
        if (c.input == Space) tap(eng::Key::Space);
        else click(200, 18);
        if (c.input == Tap) eng::world().step();  // the release
        EXPECT_EQ(eng::count<Player_Bullet_LD>(), c.fires ? 1 : 0);
        EXPECT_EQ(records().player_number_shots, c.fires ? 1 : 0);
        eng::world().step();  // a click's release, read in this room
    }
}

// A sliding cube and a standing opening dialog fire nothing; a cube at rest
// fires one shot for every press, with others still in flight.
TEST_F(Shot, EveryPressAtRestFiresOneAndIsCounted) {
    enter_map("Rest", kOpenRoom);
    aim(230, 18);
    tap(eng::Key::Space);
    tap(eng::Key::Space);
    click(230, 18);
    EXPECT_EQ(eng::count<Player_Bullet_LD>(), 3);
    EXPECT_EQ(records().player_number_shots, 3);

    enter_map("Sliding", kOpenRoom);
    tap(eng::Key::Right);
    ASSERT_EQ(cube().Move, 1);
    tap(eng::Key::Space);
    EXPECT_EQ(eng::count<Player_Bullet_LD>(), 0);
    EXPECT_EQ(records().player_number_shots, 0);

    enter_map("Dialog", kOpenRoom);
    core().current_level = 1;  // a level with opening lines
    core().level_intro_dialog_read = 0;
    ASSERT_NE(eng::create(*kind("level_opening_dialog"), 0, 0), nullptr);
    ASSERT_TRUE(eng::exists(kind("level_opening_dialog")));
    tap(eng::Key::Space);
    EXPECT_EQ(eng::count<Player_Bullet_LD>(), 0);
    EXPECT_EQ(records().player_number_shots, 0);
}

// The shot leaves the middle of its cube toward the pointer at 12 px a step,
// stretched and turned along its flight, with a puff where it starts, a mark
// behind it every step and its sound; aimed at its own start it flies right.
// It goes in the first step that finds it past the view's rectangle.
TEST_F(Shot, FliesTowardThePointerUntilItLeavesTheView) {
    struct Case {
        double aim_x, aim_y, direction;
    };
    // The last flies right, on to the edge of the view.
    const Case cases[] = {{18, 18, 0}, {18, 0, 90}, {30, 30, 315}, {218, 18, 0}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        enter_map("Flight" + std::to_string(n++), kOpenRoom);
        eng::audio::stop_all();
        aim(c.aim_x, c.aim_y);
        tap(eng::Key::Space);
        Player_Bullet_LD* s = shot();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->initial_x, 18);
        EXPECT_EQ(s->initial_y, 18);
        EXPECT_NEAR(s->direction(), c.direction, 1e-9);
        EXPECT_NEAR(s->speed(), 12, 1e-9);
        EXPECT_NEAR(s->angle, c.direction, 1e-9);
        EXPECT_EQ(s->xscale, 3);
        EXPECT_EQ(s->yscale, 0.64);
        EXPECT_EQ(count_of("cubo_player_particle"), 1);  // the puff; the cube stands still
        const eng::Sound* laser = eng::assets::sound("snd_laser_shot");
        EXPECT_TRUE(eng::audio::is_playing(laser));
        EXPECT_EQ(eng::audio::gain(laser), core().vol_snd_laser_shot);
        EXPECT_EQ(count_of("player_bullet_particle"), 1);  // its first step came in its own
        eng::world().step();
        EXPECT_EQ(count_of("player_bullet_particle"), 2);
    }
    // Flying right in a 240-px room from x = 18 + 12: gone once past x = 240.
    double last_x = 0;
    for (int i = 0; i < 40 && shot(); ++i) {
        last_x = shot()->x;
        eng::world().step();
    }
    EXPECT_EQ(shot(), nullptr);
    EXPECT_GT(last_x, 240);
    EXPECT_LE(last_x - 12, 240);
}

// One hit point off whatever the wall holds, a 4 too; the wall is asked for
// its art again, a soft shake and an impact mark the hit, and the shot goes.
// A wall of 1 breaks in its next step and counts as destroyed.
TEST_F(Shot, WearsAWallOfEveryHitPointCountAndDiesOnIt) {
    struct Case {
        char wall;
        double hp_after;
    };
    const Case cases[] = {{'#', 3}, {'3', 2}, {'2', 1}, {'1', 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wall);
        enter_map(std::string("Wear") + c.wall, {"........", std::string(".P....") + c.wall + ".", "........"});
        aim(200, 18);
        tap(eng::Key::Space);
        ASSERT_NE(shot(), nullptr);
        const int shakes = eng::count<camera_shake_soft>();
        fly();
        cubo_wall_master* w = wall_at(6, 1);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->hp, c.hp_after);
        EXPECT_EQ(w->check_my_sprite, 1);
        EXPECT_EQ(count_of("impact_soft"), 1);
        EXPECT_EQ(eng::count<camera_shake_soft>(), shakes + 1);
        eng::world().step();
        EXPECT_EQ(wall_at(6, 1) == nullptr, c.hp_after == 0);
        EXPECT_EQ(records().player_number_blocks_destroyed, c.hp_after == 0 ? 1 : 0);
    }
}

// A slanted shot's box is wider than the shot and often reaches two walls in
// one step: it strikes the wall its flight runs into, not the older of the
// two. The cube stands in a ring of walls; each aim is at a wall whose
// neighbour was made first and used to take the hit.
TEST_F(Shot, StrikesTheWallItsFlightRunsInto) {
    std::vector<std::string> ring(15, "..#..............#..");
    ring[0] = ring[14] = "..################..";
    ring[7] = "..#......P.......#..";
    const struct {
        int col, row;
    } aims[] = {{12, 0}, {16, 0}, {2, 11}, {17, 12}, {13, 14}, {9, 0}, {17, 7}};
    int n = 0;
    for (const auto& a : aims) {
        SCOPED_TRACE(testing::Message() << "aimed at " << a.col << "," << a.row);
        enter_map("Ring" + std::to_string(n++), ring);
        aim(a.col * 12 + 6, a.row * 12 + 6);
        tap(eng::Key::Space);
        fly();
        std::vector<std::pair<int, int>> worn;
        eng::for_each<cubo_wall_master>([&](cubo_wall_master& w) {
            if (w.hp < 4) worn.emplace_back(static_cast<int>(w.x / 12), static_cast<int>(w.y / 12));
        });
        EXPECT_EQ(worn, (std::vector<std::pair<int, int>>{{a.col, a.row}}));
    }
}

// In the 2.5D view raised and sunk walls are not solid: the shot flies through
// them and wears the first solid wall behind.
TEST_F(Shot, PassesThroughRaisedAndSunkWallsInTheTwoAndAHalfDView) {
    enter_map("Open", {"..........", ".P.H.L.2..", ".........."});
    tap(eng::Key::E);
    eng::world().step();  // the walls take the 2.5D look
    ASSERT_EQ(cube().HD, 2);
    ASSERT_FALSE(wall_at(3, 1)->solid);
    aim(200, 18);
    tap(eng::Key::Space);
    fly();
    EXPECT_EQ(wall_at(3, 1)->hp, 4);
    EXPECT_EQ(wall_at(5, 1)->hp, 4);
    EXPECT_EQ(wall_at(7, 1)->hp, 1);
}

// A mirror hides the shot and sets turn_me_back_on to 1; it shows again two
// steps later.
TEST_F(Shot, HiddenByAMirrorItShowsAgainTwoStepsLater) {
    enter_map("Mirror", kOpenRoom);
    aim(230, 18);
    tap(eng::Key::Space);
    Player_Bullet_LD* s = shot();
    s->visible = false;
    s->turn_me_back_on = 1;
    eng::world().step();
    EXPECT_FALSE(s->visible);
    eng::world().step();
    EXPECT_TRUE(s->visible);
    EXPECT_EQ(s->turn_me_back_on, 3);
}

// In the dark, the shot cuts a light of 32 px around itself and each mark
// behind it one of 16 times its width, which shrinks with it.
TEST_F(Shot, CutsItsLightIntoTheDark) {
    core().current_level = 4;  // a world with darkness
    core().level_intro_dialog_read = 1;
    enter_map("Dark", {"..............................", ".P............................",
                       ".............................."});
    auto* dark = static_cast<bg_lighting*>(eng::create(*kind("bg_lighting"), 0, 0));
    aim(350, 18);
    tap(eng::Key::Space);
    for (int i = 0; i < 8; ++i) eng::world().step();  // out of the cube's light
    const Player_Bullet_LD* s = shot();
    ASSERT_NE(s, nullptr);
    const eng::Canvas& map = *eng::draw::surface_canvas(dark->light_surface());
    auto darkness = [&](double x) { return static_cast<int>((map.pixel_at(x, 18) >> 16) & 255); };
    EXPECT_EQ(darkness(s->x + 40), 192);  // ahead of the shot: the room's darkness
    EXPECT_LT(darkness(s->x), 20);        // under it: nearly none
    EXPECT_GT(darkness(s->x + 15), 170);  // the rim of its 32 px
    EXPECT_LT(darkness(s->x - 12), 192);  // the last mark's light
}

// Both marks fade for 14 steps, turning 5 degrees and shrinking 0.15 a step
// from their random start size; the cube's mark also goes once it lies within
// 2 px of the goal, so that no trail lingers there.
TEST_F(Shot, TrailMarksFadeTurnAndShrinkAndTheCubesGoInTheGoal) {
    enter_map("Marks", {"........", ".P....G.", "........"});
    const cubo_goal& goal = *eng::first<cubo_goal>();
    struct Case {
        const char* kind;
        double dx, dy;  // from the goal
        double low;     // start size range [low, low + 1)
        int life;
    };
    const Case cases[] = {
        {"cubo_player_particle", -40, 0, 2, 14},
        {"player_bullet_particle", -40, 0, 1, 14},
        {"cubo_player_particle", 2, -2, 2, 1},
        {"cubo_player_particle", 3, 0, 2, 14},
        {"player_bullet_particle", 0, 0, 1, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.dx));
        auto* p = static_cast<trail_particle*>(eng::create(*kind(c.kind), goal.x + c.dx, goal.y + c.dy));
        EXPECT_GE(p->Xsize, c.low);
        EXPECT_LT(p->Xsize, c.low + 1);
        EXPECT_GE(p->Ysize, c.low);
        EXPECT_LT(p->Ysize, c.low + 1);
        EXPECT_EQ(p->xscale, p->Xsize);
        EXPECT_EQ(p->angle, 0);
        const int id = p->id;
        const double size = p->Xsize;
        eng::world().step();
        int life = 1;
        if (eng::world().find(id)) {
            EXPECT_EQ(p->Rotate, 5);
            EXPECT_EQ(p->angle, 5);
            EXPECT_EQ(p->xscale, size);  // drawn this step at the size it had
            EXPECT_NEAR(p->Xsize, size - 0.15, 1e-12);
            while (eng::world().find(id) && life < 30) {
                eng::world().step();
                ++life;
            }
        }
        EXPECT_EQ(life, c.life);
    }
}

}  // namespace
