// The darkness and its lights on known pixels: one cut, cuts that overlap,
// cuts off the map or of odd sizes, the darkness of each room and world, the
// map laid over a known scene while the view shakes, and the real level 1,
// black wherever no light falls.
#include <cmath>

#include "effects/bg_lighting.h"
#include "effects_fixture.h"
#include "level/cubo_player.h"
#include "level/light_cut.h"
#include "levelselect/command_line_level.h"

using namespace cubo_test;

namespace {

class LightMap : public EffectsGame {
protected:
    // A room lying in the darkness of `level`, refilled once.
    void dark_room(double level, std::vector<std::string> kinds = {}) {
        core().current_level = level;
        kinds.insert(kinds.begin(), "bg_lighting");
        enter("Dark", kinds);
        eng::world().step();
    }
    static int blue(uint32_t argb) { return static_cast<int>(argb & 0xFF); }
};

// A light of diameter 128 leaves, at the fraction r of the way to its rim, r
// of the darkness; a second light over it multiplies what the first left.
TEST_F(LightMap, ACutLeavesTheFractionOfTheWayToItsRimAndCutsMultiply) {
    dark_room(1);  // level 1: the darkness is white
    ASSERT_EQ(darkness_at(100, 60), 255);
    add_light(100, 60, 128, 128);
    EXPECT_EQ(eng::draw::blend(), eng::Blend::Normal);
    EXPECT_EQ(&eng::draw::target(), &eng::world().frame());
    struct Point {
        double x, y;
        int darkness;
    };
    for (const Point& p : {Point{100, 60, 0}, Point{132, 60, 128}, Point{100, 12, 191},
                           Point{163.5, 60, 253}, Point{170, 60, 255}, Point{0, 0, 255}})
        EXPECT_NEAR(darkness_at(p.x, p.y), p.darkness, 2) << p.x << "," << p.y;
    add_light(132, 60, 128, 128);
    EXPECT_LE(darkness_at(132, 60), 1);                   // the centre of either light
    EXPECT_NEAR(darkness_at(116, 60), 255 / 16.0, 2);     // a quarter of the way, twice
}

// Lights reaching off the map, of size 0, of negative sizes or of sizes no
// room has: writes stay on the map, a negative box acts as its size, and 0
// cuts nothing.
TEST_F(LightMap, OddLightsCutOnlyWhatTheyCover) {
    dark_room(1);
    struct Case {
        const char* name;
        double x, y, S, W;
        double at_x, at_y;
        int darkness;
    };
    const Case cases[] = {
        {"size 0", 100, 60, 0, 0, 100, 60, 255},
        {"negative sizes", 100, 60, -128, -128, 132, 60, 128},
        {"over the corner", 0, 0, 128, 128, 32, 0, 128},
        {"off the map", -500, -500, 128, 128, 0, 0, 255},
        {"huge", 160, 90, 1e7, 1e7, 319, 179, 0},
        {"wider than high", 160, 90, 64, 256, 224, 90, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::world().step();  // refilled
        add_light(c.x, c.y, c.S, c.W);
        EXPECT_NEAR(darkness_at(c.at_x, c.at_y), c.darkness, 2);
    }
}

// Each rule that holds sets the colour, the last one winning: the levels win
// over the rooms' markers, and where none holds the last drawing colour stays.
TEST_F(LightMap, DarknessByWorldAndRoom) {
    struct Case {
        double level;
        const char* marker;
        int grey;
    };
    const Case cases[] = {
        {1, nullptr, 255},  {2, nullptr, 192},       {40, nullptr, 192},
        {41, nullptr, 128}, {63, nullptr, 128},      {0, "level_select", 0},
        {0, "PlimskScreenObject", 192}, {1, "level_select", 255}, {45, "PlimskScreenObject", 128},
        {0, nullptr, 0x40}, {71, nullptr, 0x40},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + (c.marker ? c.marker : "no marker"));
        core().current_level = c.level;
        std::vector<std::string> kinds = {"bg_lighting"};
        if (c.marker) kinds.push_back(c.marker);
        enter("Darkness" + std::to_string(n++), kinds);
        eng::draw::set_colour(0x404040);  // what the last drawing left
        eng::world().step();
        EXPECT_EQ(darkness_at(10, 10), c.grey);
    }
}

// Over a white scene, world 1's darkness leaves 63/255 where no light falls and
// everything under a lamp's centre. Shaking the view moves neither: the map
// lies on the view and the light on its lamp.
TEST_F(LightMap, TheMapDarkensTheSceneUnderTheViewAndLightsStayOnTheirSources) {
    dark_room(5, {"bulb"});
    eng::Instance* lamp = first_of("bulb");
    lamp->x = 200;
    lamp->y = 100;
    eng::world().room_colour() = 0xFFFFFF;
    draw_every_step();
    for (const double shake : {0.0, 7.0, -3.0}) {
        SCOPED_TRACE(shake);
        eng::world().view().x = shake;
        eng::world().view().y = -shake;
        eng::world().step();
        const eng::Canvas& f = eng::world().frame();
        EXPECT_NEAR(blue(f.pixel_at(200, 100)), 255, 2);
        EXPECT_NEAR(blue(f.pixel_at(200 + 32, 100)), 255 - 96, 3);
        EXPECT_NEAR(blue(f.pixel_at(40 + shake, 30 - shake)), 63, 1);
    }
}

// The title's lamp lights an ellipse twice as wide as high about the room's
// middle, wherever the room put it.
TEST_F(LightMap, TheTitleLampLightsAWideEllipseAboutTheMiddle) {
    dark_room(1, {"bulb_title_screen"});
    eng::world().step();
    const eng::Instance* lamp = first_of("bulb_title_screen");
    EXPECT_EQ(lamp->x, 160);
    EXPECT_EQ(lamp->y, 90);
    EXPECT_EQ(darkness_at(160, 90), 0);
    EXPECT_NEAR(darkness_at(160 + 150, 90), 255 * 150 / 384.0, 2);
    EXPECT_NEAR(darkness_at(160, 90 + 80), 255 * 80 / 192.0, 2);
}

// Level 1 played for real: black wherever no light falls, the cube lit by its own light.
TEST_F(LightMap, LevelOneIsBlackButWhereTheLightsFall) {
    ASSERT_TRUE(enter_level_from_command_line("1", "1"));
    for (int s = 0; s < 120; ++s) eng::world().step();
    eng::world().request_pixels();
    eng::world().step();
    const eng::Canvas& f = eng::world().frame();
    const cubo_player* cube = eng::first<cubo_player>();
    ASSERT_NE(cube, nullptr);
    EXPECT_GT(blue(f.pixel_at(cube->x + 6, cube->y + 6)), 100);  // the blue cube
    // The two top corners, far from every light; the opening lines stand over the bottom.
    EXPECT_EQ(f.pixel_at(300, 8) & 0xFFFFFF, 0u);
    EXPECT_EQ(f.pixel_at(8, 8) & 0xFFFFFF, 0u);
}

}  // namespace
