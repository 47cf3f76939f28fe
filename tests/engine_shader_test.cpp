// The CPU blur passes, and the view drawing the room into a surface.
#include <gtest/gtest.h>

#include "engine/drawing/draw.h"
#include "engine/drawing/shader.h"
#include "test_world.h"

namespace {

// A black 20x10 canvas (scale 1) with one white column at x = 10.
eng::Canvas column() {
    eng::Canvas c(20, 10, 1);
    c.clear(eng::c_black, 1);
    c.fill_rect(10, 0, 11, 10, eng::c_white, 1, eng::Blend::Normal);
    return c;
}

int red(const eng::Canvas& c, int x, int y) { return (c.pixel(x, y) >> 16) & 255; }

TEST(EngineShader, UniformsAreFoundByNameInEachShader) {
    int h = eng::shader::find("shd_gaussian_horizontal");
    int v = eng::shader::find("shd_gaussian_vertical");
    ASSERT_GE(h, 0);
    ASSERT_GE(v, 0);
    EXPECT_EQ(eng::shader::find("shd_unknown"), -1);
    EXPECT_NE(eng::shader::uniform(h, "resolution"), eng::shader::uniform(v, "resolution"));
    EXPECT_NE(eng::shader::uniform(h, "blur_amount"), -1);
    EXPECT_EQ(eng::shader::uniform(h, "colour"), -1);
    EXPECT_EQ(eng::shader::uniform(-1, "resolution"), -1);
    eng::shader::set(h);
    EXPECT_EQ(eng::shader::current(), h);
    eng::shader::reset();
    EXPECT_EQ(eng::shader::current(), -1);
}

TEST(EngineShader, EachPassBlursAlongItsOwnAxisOnly) {
    struct Case {
        const char* shader;
        double amount;
        bool spreads;  // along x
    };
    const Case cases[] = {
        {"shd_gaussian_horizontal", 1, true},
        {"shd_gaussian_horizontal", -1, true},  // the sign plays no part
        {"shd_gaussian_horizontal", 0, false},
        {"shd_gaussian_vertical", 3, false},  // a vertical pass leaves a column whole
    };
    for (const Case& c : cases) {
        int id = eng::shader::find(c.shader);
        eng::shader::set_uniform(eng::shader::uniform(id, "resolution"), 20, 10);
        eng::shader::set_uniform(eng::shader::uniform(id, "blur_amount"), c.amount);
        eng::shader::set(id);
        eng::Canvas out = eng::shader::apply(column());
        eng::shader::reset();
        SCOPED_TRACE(std::string(c.shader) + " " + std::to_string(c.amount));
        if (c.spreads) {
            EXPECT_LT(red(out, 10, 5), 255);
            EXPECT_GT(red(out, 9, 5), 0);
            EXPECT_EQ(red(out, 9, 5), red(out, 11, 5));  // symmetric
            EXPECT_EQ(red(out, 0, 5), 0);                // beyond the reach of 3 sigma
            int total = 0;
            for (int x = 0; x < 20; ++x) total += red(out, x, 5);
            EXPECT_NEAR(total, 255, 4);  // the light is spread, not lost
        } else {
            EXPECT_EQ(red(out, 10, 5), 255);
            EXPECT_EQ(red(out, 9, 5), 0);
        }
    }
    // With no shader set, apply is a copy.
    EXPECT_EQ(eng::shader::apply(column()).image().px, column().image().px);
}

// A surface drawn while a shader is set reaches its target through it; with
// none set it is copied as it stands.
TEST(EngineShader, DrawingASurfacePassesThroughTheCurrentShader) {
    cubo_test::bare_world();
    eng::RoomDef r = cubo_test::room("R");
    eng::world().add_room(r);
    eng::world().start();
    const int surf = eng::draw::surface_create(20, 10);
    eng::Canvas& c = *eng::draw::surface_canvas(surf);
    c.clear(eng::c_black, 1);
    c.fill_rect(10, 0, 11, 10, eng::c_white, 1, eng::Blend::Normal);
    const int h = eng::shader::find("shd_gaussian_horizontal");
    eng::shader::set_uniform(eng::shader::uniform(h, "resolution"), 20, 10);
    eng::shader::set_uniform(eng::shader::uniform(h, "blur_amount"), 1);
    for (bool shaded : {true, false}) {
        SCOPED_TRACE(shaded);
        eng::draw::surface_set_target(eng::draw::surface_create(20, 10));
        eng::Canvas& t = eng::draw::target();
        t.set_raster(eng::Raster::Now);
        t.clear(eng::c_black, 1);
        if (shaded) eng::shader::set(h);
        eng::draw::surface_draw(surf, 0, 0);
        eng::shader::reset();
        eng::draw::surface_reset_target();
        const int sw = t.pw() / 20;  // device pixels per logical one
        EXPECT_EQ(red(t, 9 * sw, 5 * sw) > 0, shaded);
        EXPECT_EQ(red(t, 10 * sw, 5 * sw) < 255, shaded);
    }
}

TEST(EngineShader, TheViewCanDrawTheRoomIntoASurface) {
    cubo_test::bare_world();
    eng::RoomDef r;
    r.name = "R";
    r.width = 40;
    r.height = 20;
    r.view.w = 40;
    r.view.h = 20;
    r.colour = 0x336699;
    eng::world().add_room(r);
    eng::world().start();
    cubo_test::draw_every_step();
    int surf = eng::draw::surface_create(40, 20);
    eng::world().set_view_surface(surf);
    eng::world().step();
    const eng::Canvas* s = eng::draw::surface_canvas(surf);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pixel_at(5, 5) & 0xFFFFFF, 0x336699u);
    EXPECT_EQ(eng::world().frame().pixel_at(5, 5) & 0xFFFFFF, 0u);  // only the GUI layer, on black
    // A lost surface sends the room back to the frame.
    eng::draw::surface_free(surf);
    eng::world().step();
    EXPECT_EQ(eng::world().frame().pixel_at(5, 5) & 0xFFFFFF, 0x336699u);
}

}  // namespace
