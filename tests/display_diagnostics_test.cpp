// The two display test objects, driven through the real step loop: the facts
// the screen-resizing object writes to the debug log and the window sizes it
// asks for, and the blur test's two passes, its keys and its read-outs.
#include "core/blur_effect.h"
#include "core/core_data.h"
#include "core/screen_resizing.h"
#include "engine/drawing/draw.h"
#include "engine/io/files.h"
#include "engine/run/window.h"
#include "test_world.h"

using namespace cubo_test;

namespace {

class Display : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override {
        boot_game(dir.path());
        eng::RoomDef r;
        r.name = "Display";
        r.width = 60;
        r.height = 36;
        r.view.w = 60;
        r.view.h = 36;
        r.view.port_w = 640;
        r.view.port_h = 360;
        r.colour = 0x000000;
        r.instances.push_back({"cubo_wall_master", 24, 12, {}, 0, 0});
        eng::world().add_room(r);
        core_data().Version_QZ = 0;  // the plain classic wall
        ASSERT_TRUE(eng::world().goto_room("Display"));
    }
    // The log lines written while `f` runs.
    template <class F>
    static std::vector<std::string> logged(F f) {
        const size_t before = eng::log_lines().size();
        f();
        return {eng::log_lines().begin() + static_cast<long>(before), eng::log_lines().end()};
    }
};

// The first step writes six lines, never again while the object stands; a new
// object writes them again, here after a resize to three times the base size.
TEST_F(Display, WritesTheSixFactsOnceForEachWindowSize) {
    const std::vector<std::string> at_640 = {
        "Horizontal Screen", "640 x 360", "Fullscreen is OFF", "Game Resolution 640 x 360",
        "Game View 60 x 36", "Game View Port 640 x 360"};
    auto* s = eng::create<screen_resizing>(0, 0);
    EXPECT_EQ(s->alpha, 0);
    EXPECT_EQ(logged([] { eng::world().step(); }), at_640);
    EXPECT_EQ(s->do_once, 1);
    EXPECT_TRUE(logged([] { eng::world().step(); }).empty());

    s->game_resolution = 3;
    s->game_screen_resize = 1;
    eng::world().step();
    EXPECT_EQ(s->game_screen_resize, 0);
    EXPECT_EQ(eng::window::window_width(), 960);
    EXPECT_EQ(eng::window::window_height(), 540);
    eng::destroy(s);
    eng::create<screen_resizing>(0, 0);
    const std::vector<std::string> lines = logged([] { eng::world().step(); });
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], "Game Resolution 960 x 540");
    EXPECT_EQ(lines[5], "Game View Port 640 x 360");  // the view's port is the room's
}

// Held Q raises the blur amount by 0.08 a step and A lowers it, with no bound.
TEST_F(Display, QAndAMoveTheBlurAmountWhileHeld) {
    auto* b = eng::create<blur_effect>(0, 0);
    EXPECT_EQ(b->var_blur_amount, 1);
    eng::input::inject_key(eng::Key::A, true);
    steps(25);
    EXPECT_NEAR(b->var_blur_amount, -1, 1e-9);
    eng::input::inject_key(eng::Key::A, false);
    eng::input::inject_key(eng::Key::Q, true);
    steps(50);
    EXPECT_NEAR(b->var_blur_amount, 3, 1e-9);
}

// The room goes into a surface and reaches the screen blurred down and then
// across, so both sides of an edge soften; an amount of 0 leaves it sharp. The
// read-outs stand sharp at the top left. A lost copy surface is made again.
TEST_F(Display, TheRoomReachesTheScreenThroughBothPasses) {
    draw_every_step();
    auto* b = eng::create<blur_effect>(0, 0);
    EXPECT_EQ(b->var_resolution_x, 60);
    EXPECT_EQ(b->var_resolution_y, 36);
    // The wall covers device pixels [48, 72) x [24, 48); look just outside it.
    auto red = [](int x, int y) { return (eng::world().frame().pixel(x, y) >> 16) & 255; };
    struct Case {
        double amount;
        bool soft;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.amount);
        b->var_blur_amount = c.amount;
        eng::world().step();
        EXPECT_EQ(red(46, 36) > 0, c.soft) << "left of the wall: the pass across";
        EXPECT_EQ(red(60, 22) > 0, c.soft) << "above the wall: the pass down";
        EXPECT_GT(red(60, 36), 0u) << "the wall itself";
    }
    bool text = false;
    for (int x = 0; x < 100 && !text; ++x)
        for (int y = 0; y < 20 && !text; ++y) text = red(x, y) > 200;
    EXPECT_TRUE(text) << "the frame rate and the amount at the top left";

    eng::draw::surface_free(static_cast<int>(b->Surface));
    eng::world().step();
    EXPECT_TRUE(eng::draw::surface_exists(static_cast<int>(b->Surface)));
}

}  // namespace
