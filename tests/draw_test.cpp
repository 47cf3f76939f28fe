// The drawing layer: blend modes, sprite blits at the render scale, text
// layout and rendering, assets with their placeholders, PNG in and out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/assets/assets.h"
#include "engine/drawing/canvas.h"
#include "engine/drawing/draw.h"
#include "engine/world/instance.h"
#include "engine/world/world.h"
#include "test_world.h"

using namespace eng;

namespace {

int channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 255); }

// Every channel within one step of rounding.
::testing::AssertionResult near_argb(uint32_t got, uint32_t want) {
    for (int s : {24, 16, 8, 0})
        if (std::abs(channel(got, s) - channel(want, s)) > 1)
            return ::testing::AssertionFailure()
                   << std::hex << "got 0x" << got << ", want 0x" << want;
    return ::testing::AssertionSuccess();
}

// A 2x2 image: red, green on top; blue, white below.
Image quad() {
    Image im;
    im.w = 2;
    im.h = 2;
    im.px = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    return im;
}

// Bounds of the device pixels that differ from `bg`: x0, y0, x1, y1 (exclusive).
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
};
Box lit(const Canvas& c, uint32_t bg) {
    Box b;
    for (int y = 0; y < c.ph(); ++y)
        for (int x = 0; x < c.pw(); ++x)
            if (c.pixel(x, y) != bg) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1);
                b.y1 = std::max(b.y1, y + 1);
            }
    return b;
}

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_world();
        draw::surfaces_lose_all();
        draw::reset_state();
        assets::load_manifest("assets");
    }
    void TearDown() override {
        draw::surfaces_lose_all();
        draw::reset_state();
        assets::load_manifest("assets");
    }
};

}  // namespace

TEST(DrawBlend, ModesOnKnownPixels) {
    struct Case {
        Blend mode;
        uint32_t dst;  // 0xAARRGGBB
        uint32_t src;  // 0xRRGGBB
        double alpha;
        uint32_t want;
    };
    const Case cases[] = {
        {Blend::Normal, 0xFF102030, 0xFFFFFF, 1, 0xFFFFFFFF},
        {Blend::Normal, 0xFF000000, 0xFFFFFF, 0.5, 0xFF808080},
        {Blend::Normal, 0xFF102030, 0xFFFFFF, 0, 0xFF102030},
        // Over a transparent pixel the colour stays straight, the alpha is the source's.
        {Blend::Normal, 0x00000000, 0xFF0000, 0.5, 0x80FF0000},
        {Blend::Normal, 0x80000000, 0xFFFFFF, 0.5, 0xC0AAAAAA},
        {Blend::Add, 0xFF404040, 0x808080, 1, 0xFFC0C0C0},
        {Blend::Add, 0xFF404040, 0x808080, 0.5, 0xFF808080},
        {Blend::Add, 0xFFC0C0C0, 0xFFFFFF, 1, 0xFFFFFFFF},  // clamped
        // Subtract multiplies what is below by one minus the drawn colour.
        {Blend::Subtract, 0xFFC0C0C0, 0xFFFFFF, 1, 0xFF000000},
        {Blend::Subtract, 0xFFC0C0C0, 0x000000, 1, 0xFFC0C0C0},
        {Blend::Subtract, 0xFFC0C0C0, 0x808080, 1, 0xFF606060},
        {Blend::Subtract, 0xFFFF8040, 0xFFFFFF, 0.5, 0xFF804020},
        {Blend::Subtract, 0x80C0C0C0, 0xFFFFFF, 1, 0x80000000},  // the alpha below is kept
    };
    for (const Case& c : cases) {
        Canvas cv(1, 1, 1);
        cv.clear(c.dst & 0xFFFFFF, channel(c.dst, 24) / 255.0);
        cv.blend(0, 0, c.src, c.alpha, c.mode);
        EXPECT_TRUE(near_argb(cv.pixel(0, 0), c.want))
            << "mode " << static_cast<int>(c.mode) << " dst " << std::hex << c.dst << " src " << c.src;
    }
}

TEST(DrawBlend, OverlappingSubtractCutsMultiply) {
    // Two half-strength cuts into full darkness leave a quarter of it.
    Canvas cv(4, 4, 2);
    cv.fill_rect(0, 0, 4, 4, 0xFFFFFF, 1, Blend::Normal);
    cv.fill_rect(0, 0, 4, 4, 0x808080, 1, Blend::Subtract);
    cv.fill_rect(0, 0, 4, 4, 0x808080, 1, Blend::Subtract);
    EXPECT_TRUE(near_argb(cv.pixel(3, 3), 0xFF3F3F3F));
}

TEST(DrawCanvas, SpritesAtRenderScaleTwo) {
    const Image im = quad();
    struct Case {
        const char* what;
        double x, y, xs, ys, angle;
        uint32_t tint;
        // logical points and the colour expected there
        std::vector<std::tuple<double, double, uint32_t>> probes;
    };
    const Case cases[] = {
        {"plain", 5, 5, 1, 1, 0, 0xFFFFFF,
         {{5.2, 5.2, 0xFFFF0000}, {6.2, 5.2, 0xFF00FF00}, {5.2, 6.2, 0xFF0000FF},
          {6.7, 6.7, 0xFFFFFFFF}, {7.2, 5.2, 0}, {4.8, 5.2, 0}}},
        {"scaled", 5, 5, 2, 3, 0, 0xFFFFFF,
         {{6.9, 7.9, 0xFFFF0000}, {7.1, 5.2, 0xFF00FF00}, {5.2, 8.1, 0xFF0000FF},
          {8.9, 10.9, 0xFFFFFFFF}, {9.1, 5.2, 0}, {5.2, 11.1, 0}}},
        {"mirrored", 10, 5, -1, 1, 0, 0xFFFFFF,
         {{9.5, 5.5, 0xFFFF0000}, {8.5, 5.5, 0xFF00FF00}, {10.2, 5.5, 0}, {7.8, 5.5, 0}}},
        {"flipped", 5, 10, 1, -1, 0, 0xFFFFFF,
         {{5.5, 9.5, 0xFFFF0000}, {5.5, 8.5, 0xFF0000FF}}},
        {"tinted", 5, 5, 1, 1, 0, 0x808080,
         {{5.5, 5.5, 0xFF800000}, {6.5, 6.5, 0xFF808080}}},
        // A quarter turn counter-clockwise: the right column now points up.
        {"turned", 5, 5, 1, 1, 90, 0xFFFFFF,
         {{5.5, 4.5, 0xFFFF0000}, {5.5, 3.5, 0xFF00FF00}, {6.5, 4.5, 0xFF0000FF},
          {5.5, 5.5, 0}}},
    };
    for (const Case& c : cases) {
        Canvas cv(20, 20, 2);
        cv.draw_image(im, 0, 0, c.x, c.y, c.xs, c.ys, c.angle, c.tint, 1, Blend::Normal);
        for (auto [px, py, want] : c.probes)
            EXPECT_EQ(cv.pixel_at(px, py), want) << c.what << " at " << px << "," << py;
    }
}

TEST(DrawCanvas, HdArtAtOneSixthCoversOneCellAndFollowsTheViewOffset) {
    Image hd;
    hd.w = hd.h = 72;
    hd.px.assign(72 * 72, 0xFF00FF00);
    Canvas cv(40, 40, 2);
    cv.off_x = 10;
    cv.off_y = 4;
    // The origin at the centre, as the HD cubes have it.
    cv.draw_image(hd, 36, 36, 22, 16, 1.0 / 6, 1.0 / 6, 0, 0xFFFFFF, 1, Blend::Normal);
    const Box b = lit(cv, 0);
    // Logical [16, 28) x [10, 22) less the offset, times 2.
    EXPECT_EQ(b.x0, 12);
    EXPECT_EQ(b.x1, 36);
    EXPECT_EQ(b.y0, 12);
    EXPECT_EQ(b.y1, 36);
}

TEST(DrawCanvas, ShapesCoverThePixelsWhoseCentresAreInside) {
    Canvas cv(20, 20, 2);
    cv.fill_rect(2, 3, 5, 4, 0xFF0000, 1, Blend::Normal);
    Box b = lit(cv, 0);
    EXPECT_EQ(b.x0, 4);
    EXPECT_EQ(b.x1, 10);
    EXPECT_EQ(b.y0, 6);
    EXPECT_EQ(b.y1, 8);

    Canvas el(20, 20, 2);
    el.ellipse(0, 0, 10, 6, 0xFFFFFF, 1, false, Blend::Normal);
    EXPECT_EQ(el.pixel_at(5, 3), 0xFFFFFFFFu);
    EXPECT_EQ(el.pixel_at(0.2, 0.2), 0u);  // outside the corner
    el.clear(0, 0);
    el.ellipse(0, 0, 10, 6, 0xFFFFFF, 1, true, Blend::Normal);
    EXPECT_EQ(el.pixel_at(5, 3), 0u);  // the outline is hollow
    EXPECT_EQ(el.pixel_at(0.3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(el.pixel_at(5, 5.7), 0xFFFFFFFFu);
}

TEST(DrawCanvas, AbsurdNumbersDrawNothingAndNeverCrash) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    const double bad[] = {nan, inf, -inf, 1e300, -1e300, 1e-300, 0};
    const Image im = quad();
    Canvas cv(20, 20, 2);
    for (double v : bad) {
        cv.draw_image(im, 0, 0, v, 5, 1, 1, 0, 0xFFFFFF, 1, Blend::Normal);
        cv.draw_image(im, 0, 0, 5, 5, v, v, 0, 0xFFFFFF, 1, Blend::Normal);
        cv.draw_image(im, v, v, 5, 5, 1, 1, v, 0xFFFFFF, 1, Blend::Add);
        cv.fill_rect(v, v, 1e300, 1e300, 0xFFFFFF, v, Blend::Subtract);
        cv.ellipse(v, 0, 4, v, 0xFFFFFF, 1, true, Blend::Normal);
        cv.gradient_ellipse(0, v, v, 4, 0xFFFFFF, 0, 1, Blend::Normal);
        (void)cv.pixel_at(v, v);
    }
    // A huge scale fills the canvas; nothing is drawn outside it.
    cv.clear(0, 0);
    cv.draw_image(im, 0, 0, 0, 0, 1e6, 1e6, 0, 0xFFFFFF, 1, Blend::Normal);
    EXPECT_EQ(cv.pixel(39, 39), 0xFFFF0000u);
}

TEST(DrawCanvas, GradientEllipseRunsFromCentreToRim) {
    Canvas cv(40, 20, 2);
    cv.gradient_ellipse(0, 0, 40, 20, 0xFFFFFF, 0x000000, 1, Blend::Normal);
    // Linear in the normalised distance from the centre (20, 10).
    for (int px : {40, 50, 60, 70, 78}) {
        const double nx = ((px + 0.5) / 2 - 20) / 20, ny = ((19 + 0.5) / 2 - 10) / 10;
        const int want = static_cast<int>(std::lround(255 * (1 - std::sqrt(nx * nx + ny * ny))));
        EXPECT_NEAR(channel(cv.pixel(px, 19), 8), want, 1) << px;
        EXPECT_EQ(cv.pixel(px, 19) >> 24, 255u);
    }
    EXPECT_EQ(cv.pixel(1, 1), 0u);  // outside
}


// A canvas holds no pixels until something needs them; whatever comes first
// finds it transparent black, and laying one never drawn on changes nothing,
// while one drawn on, kept or at once, is laid as ever.
TEST(DrawCanvas, PixelsMadeOnFirstUseStartClear) {
    const Image im = quad();
    struct First {
        const char* what;
        void (*draw)(Canvas&, const Image&);
    };
    const First firsts[] = {
        {"blend", [](Canvas& c, const Image&) { c.blend(0, 0, 0xFF0000, 1, Blend::Normal); }},
        {"image", [](Canvas& c, const Image& i) { c.draw_image(i, 0, 0, 0, 0, 0.5, 0.5, 0, 0xFFFFFF, 1, Blend::Normal); }},
        {"rect", [](Canvas& c, const Image&) { c.fill_rect(0, 0, 1, 1, 0xFF0000, 1, Blend::Add); }},
        {"read", [](Canvas&, const Image&) {}},
    };
    for (const First& f : firsts) {
        Canvas cv(4, 4, 2);
        f.draw(cv, im);
        EXPECT_EQ(cv.image().px.size(), 64u) << f.what;
        EXPECT_EQ(cv.pixel(7, 7), 0u) << f.what;
        EXPECT_LE(lit(cv, 0).x1, 2) << f.what;
    }

    struct Laid {
        const char* what;
        Raster raster;
        bool drawn;
        Blend mode;
        uint32_t want;  // the frame's pixel afterwards
    };
    const Laid laid[] = {
        {"never drawn, kept", Raster::Deferred, false, Blend::Subtract, 0xFF808080},
        {"never drawn, normal", Raster::Now, false, Blend::Normal, 0xFF808080},
        {"never drawn, add", Raster::Now, false, Blend::Add, 0xFF808080},
        {"kept light", Raster::Deferred, true, Blend::Subtract, 0xFF000000},
        {"drawn at once", Raster::Now, true, Blend::Subtract, 0xFF000000},
        {"drawn at once, normal", Raster::Now, true, Blend::Normal, 0xFFFFFFFF},
    };
    for (const Laid& l : laid) {
        Canvas frame(4, 4, 2), map(4, 4, 2);
        frame.clear(0x808080, 1);
        map.set_raster(l.raster);
        if (l.drawn) map.clear(0xFFFFFF, 1);
        frame.draw_canvas(map, 0, 0, 1, 1, 0xFFFFFF, 1, l.mode);
        EXPECT_EQ(frame.pixel(5, 5), l.want) << l.what;
    }
}
TEST_F(DrawTest, SurfacesNestAsTargetsAndSurviveTheirLoss) {
    Canvas& frame = world().frame();
    frame.clear(0x000000, 1);
    const int a = draw::surface_create(10, 10);
    const int b = draw::surface_create(4, 4);
    ASSERT_GT(a, 0);
    ASSERT_NE(a, b);
    EXPECT_EQ(draw::surface_canvas(a)->pw(), 20);  // the world's render scale
    draw::surface_set_target(a);
    draw::surface_set_target(b);
    draw::clear(0xFF0000, 1);
    draw::surface_reset_target();
    EXPECT_EQ(&draw::target(), draw::surface_canvas(a));
    draw::set_colour(0x00FF00);
    draw::rectangle(0, 0, 10, 10, false);
    draw::surface_reset_target();
    EXPECT_EQ(&draw::target(), &frame);
    EXPECT_EQ(frame.pixel_at(1, 1), 0xFF000000u);
    EXPECT_EQ(draw::surface_canvas(b)->pixel(0, 0), 0xFFFF0000u);

    draw::surface_draw(a, 3, 3);
    EXPECT_EQ(frame.pixel_at(3.2, 3.2), 0xFF00FF00u);
    EXPECT_EQ(frame.pixel_at(2.8, 3.2), 0xFF000000u);

    // A target lost while in use hands drawing back to the frame.
    draw::surface_set_target(a);
    draw::surfaces_lose_all();
    EXPECT_FALSE(draw::surface_exists(a));
    EXPECT_EQ(&draw::target(), &frame);
    EXPECT_GT(draw::surface_create(2, 2), b);  // ids are never reused
    testing::internal::CaptureStderr();
    EXPECT_EQ(draw::surface_create(0, 5), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("0x5"), std::string::npos);
}

TEST_F(DrawTest, SelfDrawsTheInstancesFrameScaleAndAlpha) {
    static const Kind kind("draw_test_thing", nullptr, []() -> Instance* { return nullptr; }, {});
    struct Thing : Instance {
        const Kind& kind_of() const override { return kind; }
    };
    Sprite s;
    s.name = "draw_test_two_frames";
    s.w = s.h = 2;
    Image red = quad(), blue = quad();
    red.px.assign(4, 0xFFFF0000);
    blue.px.assign(4, 0xFF0000FF);
    s.frames = {red, blue};
    const Sprite* sp = assets::add_sprite(s);

    const int id = draw::surface_create(10, 10);
    draw::surface_set_target(id);
    Canvas& c = *draw::surface_canvas(id);
    Thing t;
    t.sprite = sp;
    t.x = 2;
    t.y = 2;
    t.xscale = 2;
    t.frame = 3.7;  // floor 3, wrapped to frame 1
    draw::self(t);
    EXPECT_EQ(c.pixel_at(5.5, 3.5), 0xFF0000FFu);
    EXPECT_EQ(c.pixel_at(6.5, 3.5), 0u);
    t.frame = -1;  // wraps to the last frame too
    t.alpha = 0.5;
    t.x = 0;
    t.xscale = 1;
    c.clear(0xFFFFFF, 1);
    draw::self(t);
    EXPECT_TRUE(near_argb(c.pixel_at(0.5, 2.5), 0xFF7F7FFF));
    t.visible = false;
    c.clear(0, 0);
    draw::self(t);
    EXPECT_TRUE(lit(c, 0).empty());
    draw::surface_reset_target();
}

TEST(DrawText, LengthsAndCutsCountCodePoints) {
    EXPECT_EQ(text::length("NÃO DISPONÍVEL"), 14u);
    EXPECT_EQ(std::string("NÃO DISPONÍVEL").size(), 16u);
    EXPECT_EQ(text::length("fim\u2029"), 4u);
    EXPECT_EQ(text::length("a#b"), 3u);
    EXPECT_EQ(text::copy("NÃO DISPONÍVEL", 1, 2), "ÃO");
    EXPECT_EQ(text::copy("ação", 2, 100), "ão");
    EXPECT_EQ(text::copy("ação", 9, 1), "");
    EXPECT_EQ(text::char_at("DISPONÍVEL", 6), "Í");
    EXPECT_EQ(text::char_at("abc", 3), "");
    EXPECT_EQ(text::encode(text::decode("Olá, ç ê ó\u2029")), "Olá, ç ê ó\u2029");
    EXPECT_EQ(text::decode("é")[0], U'é');
    // Broken UTF-8 counts each stray byte once and never reads past the end.
    EXPECT_EQ(text::length("a\xC3"), 2u);
    EXPECT_EQ(text::length("\xFF\xFE"), 2u);
    EXPECT_EQ(text::decode("a\xC3")[1], U'\uFFFD');
}

TEST(DrawText, NumbersAsTheGameWritesThem) {
    const std::pair<double, const char*> cases[] = {
        {7, "7"},          {-993, "-993"},   {0, "0"},         {-0.0, "0"},
        {100000000000000, "100000000000000"}, {2.5, "2.5"},   {-0.25, "-0.25"},
        {29.970029970, "29.97003"},           {1.0 / 3, "0.333333"}, {1e-9, "0"},
    };
    for (auto [v, want] : cases) EXPECT_EQ(text::number(v), want) << v;
}

TEST_F(DrawTest, TextLayoutBreaksWrapsAndMeasures) {
    draw::set_font(0);
    const double one = draw::text_height("Ag");
    ASSERT_GT(one, 0);
    EXPECT_DOUBLE_EQ(draw::text_height("Ag#Ag"), 2 * one);
    EXPECT_DOUBLE_EQ(draw::text_height("Ag\nAg"), 2 * one);
    EXPECT_DOUBLE_EQ(draw::text_height_ext("Ag#Ag#Ag", 20, -1), 60);
    EXPECT_DOUBLE_EQ(draw::text_width("abc#abcdef"), draw::text_width("abcdef"));
    // The paragraph separator takes no room.
    EXPECT_DOUBLE_EQ(draw::text_width("fim\u2029"), draw::text_width("fim"));
    EXPECT_DOUBLE_EQ(draw::text_width("\u2029"), 0);
    // Wrapping at spaces; a word wider than the wrap stands alone.
    const double word = draw::text_width("palavra");
    EXPECT_DOUBLE_EQ(draw::text_height_ext("palavra palavra", -1, word + 1), 2 * one);
    EXPECT_DOUBLE_EQ(draw::text_width_ext("palavra palavra", -1, word + 1), word);
    EXPECT_DOUBLE_EQ(draw::text_height_ext("palavra palavra", -1, 10 * word), one);
    EXPECT_DOUBLE_EQ(draw::text_height_ext("a palavra b", -1, word / 2), 3 * one);
    // Layout is in logical units, the same at every render scale.
    world().set_render_scale(6);
    EXPECT_DOUBLE_EQ(draw::text_width("palavra"), word);
}

TEST_F(DrawTest, TextRendersAccentsAlignedOnTheAnchor) {
    draw::set_font(0);
    draw::set_colour(c_white);
    const int id = draw::surface_create(160, 40);
    draw::surface_set_target(id);
    Canvas& c = *draw::surface_canvas(id);
    c.clear(0, 1);
    // Centred on x = 80: the inked box is balanced about the anchor.
    draw::set_halign(HAlign::Center);
    draw::set_valign(VAlign::Middle);
    draw::text(80, 20, "NÃO DISPONÍVEL");
    Box b = lit(c, 0xFF000000);
    ASSERT_FALSE(b.empty());
    const double w = draw::text_width("NÃO DISPONÍVEL");
    EXPECT_NEAR((b.x0 + b.x1) / 2.0 / c.scale(), 80, 1.5);
    EXPECT_NEAR((b.x1 - b.x0) / c.scale(), w, 3);
    EXPECT_NEAR((b.y0 + b.y1) / 2.0 / c.scale(), 20, 3);
    // The accent of Ã reaches above the plain capitals.
    c.clear(0, 1);
    draw::set_valign(VAlign::Top);
    draw::text(50, 10, "NNN");
    const Box plain = lit(c, 0xFF000000);
    c.clear(0, 1);
    draw::text(50, 10, "NÃN");
    const Box accented = lit(c, 0xFF000000);
    EXPECT_LT(accented.y0, plain.y0);
    // Scaled twice about the anchor, with the text colour.
    c.clear(0, 1);
    draw::set_colour(c_red);
    draw::text_transformed(50, 10, "NNN", 2, 2, 0);
    const Box big = lit(c, 0xFF000000);
    EXPECT_NEAR(big.x1 - big.x0, 2 * (plain.x1 - plain.x0), 3);
    int reds = 0, greens = 0;
    for (uint32_t p : c.image().px) {
        reds += channel(p, 16) > 200;
        greens += channel(p, 8) > 0;
    }
    EXPECT_GT(reds, 0);
    EXPECT_EQ(greens, 0);
    // A quarter turn counter-clockwise about the anchor: the row runs upwards,
    // its line box to the right of the anchor.
    c.clear(0, 1);
    draw::set_halign(HAlign::Left);
    draw::text_transformed(50, 35, "NNN", 1, 1, 90);
    const Box up = lit(c, 0xFF000000);
    EXPECT_GE(up.x0 / c.scale(), 49.5);
    EXPECT_LE(up.y1 / c.scale(), 35.5);
    EXPECT_NEAR((up.y1 - up.y0) / c.scale(), (plain.x1 - plain.x0) / c.scale(), 1.5);
    EXPECT_NEAR((up.x1 - up.x0) / c.scale(), (plain.y1 - plain.y0) / c.scale(), 1.5);
    // The separator alone draws nothing.
    c.clear(0, 1);
    draw::text(50, 10, "\u2029");
    EXPECT_TRUE(lit(c, 0xFF000000).empty());
    draw::surface_reset_target();
}

TEST_F(DrawTest, PngRoundTripKeepsEveryChannel) {
    cubo_test::TempDir tmp;
    Image im;
    im.w = 3;
    im.h = 2;
    im.px = {0xFF000000, 0x80FF0000, 0x0000FF00, 0xFF0000FF, 0x7F123456, 0xFFFFFFFF};
    const std::string path = tmp.file("round.png");
    ASSERT_TRUE(assets::write_png(path, im));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    Image back;
    ASSERT_TRUE(assets::read_png(path, back));
    EXPECT_EQ(back.w, 3);
    EXPECT_EQ(back.h, 2);
    for (size_t i = 0; i < im.px.size(); ++i) {
        if (im.px[i] >> 24) {
            EXPECT_EQ(back.px[i], im.px[i]) << i;  // colour under alpha 0 may go
        }
    }
    EXPECT_EQ(back.px[2] >> 24, 0u);
}

TEST_F(DrawTest, SpritesComeFromPngsOrPlaceholders) {
    cubo_test::TempDir tmp;
    std::filesystem::create_directories(tmp.file("sprites"));
    {
        std::ofstream m(tmp.file("manifest.txt"));
        m << "# test\n"
             "sprite blockish 12 12 colour=#FF0000\n"
             "sprite broken 4 4 colour=#00FF00 origin=centre\n"
             "sprite sheet 2 2 frames=2 mask=0,0,2,1\n"
             "sprite badline 12\n"
             "sprite blockish 5 5\n"
             "sound beep tone=440 ms=100\n"
             "font 3 DejaVuSansMono.ttf 9\n";
    }
    { std::ofstream(tmp.file("sprites/broken.png")) << "\x89PNG\r\n\x1a\nnot really"; }
    Image sheet;
    sheet.w = 4;
    sheet.h = 2;
    sheet.px = {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF,
                0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF};
    ASSERT_TRUE(assets::write_png(tmp.file("sprites/sheet.png"), sheet));

    testing::internal::CaptureStderr();
    const bool ok = assets::load_manifest(tmp.path());
    const Sprite* block = assets::sprite("blockish");
    const Sprite* broken = assets::sprite("broken");
    const Sprite* sh = assets::sprite("sheet");
    const Sprite* unknown = assets::sprite("no_such_sprite");
    const Sprite* again = assets::sprite("no_such_sprite");
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(ok);  // the bad and the duplicate line
    EXPECT_NE(err.find("manifest.txt:5:"), std::string::npos) << err;
    EXPECT_NE(err.find("manifest.txt:6:"), std::string::npos) << err;
    // The placeholder: the manifest's colour inside a darker border.
    ASSERT_EQ(block->frame_count(), 1);
    EXPECT_EQ(block->w, 12);
    EXPECT_EQ(block->frames[0].at(6, 6), 0xFFFF0000u);
    EXPECT_EQ(block->frames[0].at(0, 6), 0xFF990000u);
    EXPECT_EQ(block->mask_right, 12);
    // A damaged file is named on stderr and the placeholder takes its place.
    EXPECT_NE(err.find("broken.png"), std::string::npos) << err;
    EXPECT_EQ(broken->w, 4);
    EXPECT_EQ(broken->xorigin, 2);
    EXPECT_EQ(broken->frames[0].at(2, 2), 0xFF00FF00u);
    // A sheet splits into frames side by side; the mask is the manifest's.
    ASSERT_EQ(sh->frame_count(), 2);
    EXPECT_EQ(sh->frames[0].at(1, 1), 0xFFFF0000u);
    EXPECT_EQ(sh->frames[1].at(0, 0), 0xFF0000FFu);
    EXPECT_EQ(sh->mask_bottom, 1);
    // An unknown name: magenta 12x12 at origin 0,0, reported once.
    EXPECT_EQ(unknown, again);
    EXPECT_EQ(unknown->w, 12);
    EXPECT_EQ(unknown->xorigin, 0);
    EXPECT_EQ(unknown->frames[0].at(6, 6), 0xFFFF00FFu);
    EXPECT_FALSE(assets::sprite_exists("no_such_sprite"));
    EXPECT_TRUE(assets::sprite_exists("blockish"));
    size_t first = err.find("no_such_sprite");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(err.find("no_such_sprite", first + 1), std::string::npos) << err;
    EXPECT_EQ(assets::sprite(""), nullptr);

    // Sounds and fonts from the same manifest; unlisted font slots keep their defaults.
    const Sound* beep = assets::sound("beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->samples.size(), 4410u);
    EXPECT_EQ(beep->rate, 44100);
    EXPECT_NE(assets::font(3).file.find("DejaVuSansMono.ttf"), std::string::npos);
    EXPECT_EQ(assets::font(3).size, 9);
    EXPECT_EQ(assets::font(5).size, 16);
    EXPECT_EQ(assets::font(99).slot, 0);
}

namespace {
// A 16-bit PCM WAV: `frames` stereo frames at 22050 Hz, left at half scale, right silent.
std::string stereo_wav(int frames) {
    auto u32 = [](std::string& s, uint32_t v) { for (int i = 0; i < 4; ++i) s += char(v >> (8 * i)); };
    auto u16 = [](std::string& s, uint16_t v) { s += char(v & 255); s += char(v >> 8); };
    std::string w = "RIFF";
    u32(w, 36 + frames * 4);
    w += "WAVEfmt ";
    u32(w, 16);
    u16(w, 1);  // PCM
    u16(w, 2);
    u32(w, 22050);
    u32(w, 22050 * 4);
    u16(w, 4);
    u16(w, 16);
    w += "data";
    u32(w, frames * 4);
    for (int i = 0; i < frames; ++i) {
        u16(w, 16384);
        u16(w, 0);
    }
    return w;
}
}  // namespace

// A sprite of detail 2 keeps the manifest's size, origin and mask while its
// file holds twice the pixels each way; drawn at render scale 2 each of them
// is a pixel of the frame. A file of plain sprite pixels still reads.
TEST_F(DrawTest, ADetailedSpriteKeepsItsSizeAndShowsItsFinePixels) {
    cubo_test::TempDir tmp;
    std::filesystem::create_directories(tmp.file("sprites"));
    { std::ofstream(tmp.file("manifest.txt")) << "sprite fine 2 2 detail=2 origin=centre\nsprite plain 2 2 detail=2\n"
                                                 "sprite too_fine 2 2 detail=9\n"; }
    Image fine;
    fine.w = fine.h = 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) fine.px.push_back(x == 0 ? 0xFFFF0000u : 0xFF0000FFu);
    ASSERT_TRUE(assets::write_png(tmp.file("sprites/fine.png"), fine));
    Image plain = quad();
    plain.px.assign(4, 0xFF00FF00u);
    ASSERT_TRUE(assets::write_png(tmp.file("sprites/plain.png"), plain));
    testing::internal::CaptureStderr();
    assets::load_manifest(tmp.path());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("too_fine: detail must be a whole number from 1 to 8"), std::string::npos) << err;
    EXPECT_EQ(err.find("fine.png"), std::string::npos) << err;
    const Sprite* f = assets::sprite("fine");
    const Sprite* p = assets::sprite("plain");
    EXPECT_EQ(f->w, 2);
    EXPECT_EQ(f->detail, 2);
    EXPECT_EQ(f->xorigin, 1);
    EXPECT_EQ(f->mask_right, 2);
    EXPECT_EQ(f->frames[0].w, 4);
    EXPECT_EQ(p->detail, 1);
    EXPECT_EQ(p->w, 2);

    ASSERT_EQ(world().render_scale(), 2);
    const int id = draw::surface_create(4, 2);
    draw::surface_set_target(id);
    const Canvas& c = *draw::surface_canvas(id);
    draw::sprite(f, 0, 1, 1);  // its centre on (1, 1): it covers (0..2, 0..2)
    draw::sprite(p, 0, 2, 0);
    draw::surface_reset_target();
    EXPECT_EQ(c.pixel_at(0.25, 0.25), 0xFFFF0000u);  // the file's first column
    EXPECT_EQ(c.pixel_at(0.75, 1.75), 0xFF0000FFu);
    EXPECT_EQ(c.pixel_at(1.75, 0.25), 0xFF0000FFu);
    EXPECT_EQ(c.pixel_at(3.75, 1.75), 0xFF00FF00u);  // the plain file, 2 x 2 as ever
    EXPECT_EQ(c.pixel_at(2.25, 0.25), 0xFF00FF00u);
}

TEST_F(DrawTest, SoundsComeFromWavFilesOrTones) {
    cubo_test::TempDir tmp;
    std::filesystem::create_directories(tmp.file("sounds"));
    std::filesystem::create_directories(tmp.file("music"));
    { std::ofstream(tmp.file("manifest.txt")) << "sound snd_file\nsound snd_bad ms=50\nmusic music_x\nmusic music_wav\n"; }
    { std::ofstream(tmp.file("sounds/snd_file.wav"), std::ios::binary) << stereo_wav(2205); }
    { std::ofstream(tmp.file("music/music_wav.wav"), std::ios::binary) << stereo_wav(2205); }
    { std::ofstream(tmp.file("sounds/snd_bad.wav"), std::ios::binary) << "RIFF....WAVEjunk"; }
    testing::internal::CaptureStderr();
    ASSERT_TRUE(assets::load_manifest(tmp.path()));
    const Sound* file = assets::sound("snd_file");
    const Sound* bad = assets::sound("snd_bad");
    const Sound* music = assets::sound("music_x");
    const Sound* music_wav = assets::sound("music_wav");
    const std::string err = testing::internal::GetCapturedStderr();
    // An effect is converted to the mixer's 44100 Hz mono: a tenth of a
    // second, both channels averaged; music keeps its two sides.
    EXPECT_EQ(file->rate, 44100);
    EXPECT_EQ(file->channels, 1);
    EXPECT_NEAR(static_cast<double>(file->samples.size()), 4410, 8);
    EXPECT_NEAR(file->samples[2000], 0.25, 0.01);
    EXPECT_EQ(music_wav->channels, 2);
    EXPECT_NEAR(static_cast<double>(music_wav->frames()), 4410, 8);
    EXPECT_NEAR(music_wav->samples[4000], 0.5, 0.01);
    EXPECT_NEAR(music_wav->samples[4001], 0, 0.01);
    // A damaged file is named and its tone plays instead.
    EXPECT_NE(err.find("snd_bad.wav"), std::string::npos) << err;
    EXPECT_EQ(bad->samples.size(), 2205u);
    EXPECT_TRUE(music->music);
    EXPECT_EQ(music->channels, 2);  // the tone on both sides
    EXPECT_EQ(music->frames(), 88200u);
    EXPECT_EQ(music->samples[1001], music->samples[1000]);
    float peak = 0;
    for (float v : music->samples) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.0f);
}

// Art and music are decoded when first looked at, so a file whose header
// reads but whose body is damaged is found then: it is named on stderr and
// its placeholder takes its place, at the size already given out.
TEST_F(DrawTest, DamageFoundOnFirstReadGivesThePlaceholder) {
    cubo_test::TempDir tmp;
    std::filesystem::create_directories(tmp.file("sprites"));
    std::filesystem::create_directories(tmp.file("music"));
    { std::ofstream(tmp.file("manifest.txt")) << "sprite scratched 6 3 colour=#00FF00\nmusic music_x\n"; }
    Image art;
    art.w = 6;
    art.h = 3;
    art.px.assign(18, 0xFFFF0000);
    ASSERT_TRUE(assets::write_png(tmp.file("sprites/scratched.png"), art));
    {  // the image data's first bytes overwritten: its checksum no longer holds
        std::fstream f(tmp.file("sprites/scratched.png"), std::ios::in | std::ios::out | std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(f)), {});
        const size_t idat = bytes.find("IDAT");
        ASSERT_NE(idat, std::string::npos);
        f.seekp(static_cast<std::streamoff>(idat + 4));
        f << "junk";
    }
    { std::ofstream(tmp.file("music/music_x.ogg"), std::ios::binary) << "OggS but not really"; }

    testing::internal::CaptureStderr();
    ASSERT_TRUE(assets::load_manifest(tmp.path()));
    const Sprite* sprite = assets::sprite("scratched");
    const Sound* music = assets::sound("music_x");
    EXPECT_EQ(sprite->w, 6);
    EXPECT_EQ(sprite->h, 3);
    EXPECT_EQ(sprite->frame_count(), 1);
    const Image& frame = sprite->frames[0];
    const size_t samples = music->frames();
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_NE(err.find("scratched.png is damaged"), std::string::npos) << err;
    EXPECT_EQ(frame.w, 6);
    EXPECT_EQ(frame.h, 3);
    EXPECT_EQ(frame.at(3, 1), 0xFF00FF00u);  // the manifest's colour
    EXPECT_EQ(samples, 88200u);              // the music's tone
#ifdef CUBO_HAVE_VORBIS
    EXPECT_NE(err.find("music_x.ogg"), std::string::npos) << err;
#endif
}

namespace {
// A PNG file whose header says `w` x `h` while its pixels are those of a 2x2
// image: what a damaged or hostile file looks like before it is decoded.
void write_png_claiming(const std::string& path, uint32_t w, uint32_t h) {
    ASSERT_TRUE(assets::write_png(path, quad()));
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t ihdr = bytes.find("IHDR");
    ASSERT_NE(ihdr, std::string::npos);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (24 - 8 * i));
    };
    put32(ihdr + 4, w);
    put32(ihdr + 8, h);
    uint32_t crc = 0xFFFFFFFFu;  // over the chunk's type and its 13 bytes of data
    for (size_t i = ihdr; i < ihdr + 17; ++i) {
        crc ^= static_cast<unsigned char>(bytes[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    put32(ihdr + 17, ~crc);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
}  // namespace

// A file whose header gives another size than the manifest's is refused
// before any of its pixels are made (a 16384 x 16384 header is a gigabyte of
// them): the sprite is its placeholder at the manifest's size, with one line.
// A file that changes after the sprite was built is measured again first.
TEST_F(DrawTest, AFileOfAnotherSizeThanTheManifestsIsRefusedBeforeItsPixels) {
    cubo_test::TempDir tmp;
    std::filesystem::create_directories(tmp.file("sprites"));
    {
        std::ofstream(tmp.file("manifest.txt"))
            << "sprite huge 12 12 colour=#00FF00\nsprite wide 1 2 colour=#00FF00\n"
               "sprite sheet 1 1 frames=2 colour=#00FF00\nsprite later 2 2 colour=#00FF00\n";
    }
    write_png_claiming(tmp.file("sprites/huge.png"), 16384, 16384);
    ASSERT_TRUE(assets::write_png(tmp.file("sprites/wide.png"), quad()));
    ASSERT_TRUE(assets::write_png(tmp.file("sprites/sheet.png"), quad()));  // two 1x2 frames
    ASSERT_TRUE(assets::write_png(tmp.file("sprites/later.png"), quad()));

    testing::internal::CaptureStderr();
    ASSERT_TRUE(assets::load_manifest(tmp.path()));
    const Sprite* later = assets::sprite("later");
    write_png_claiming(tmp.file("sprites/later.png"), 16384, 16384);
    for (const char* name : {"huge", "wide", "sheet", "later"}) {
        SCOPED_TRACE(name);
        const Sprite* s = assets::sprite(name);
        ASSERT_TRUE(s->w <= 12 && s->h <= 12) << s->w << "x" << s->h << " taken from the file";
        ASSERT_GE(s->frame_count(), 1);
        EXPECT_EQ(s->frames[0].w, s->w);
        const uint32_t px = s->frames[0].at(0, 0);
        EXPECT_TRUE((px & 0xFF0000u) == 0 && (px & 0x00FF00u) != 0) << std::hex << px
            << ": the manifest's green, not the file's red";
    }
    EXPECT_EQ(later->w, 2);
    const std::string err = testing::internal::GetCapturedStderr();
    for (const char* line : {"huge.png has 16384x16384 frames, the manifest says 12x12; sprite huge uses its placeholder",
                             "wide.png has 2x2 frames, the manifest says 1x2; sprite wide uses its placeholder",
                             "sheet.png has 1x2 frames, the manifest says 1x1; sprite sheet uses its placeholder",
                             "later.png is 16384x16384, not the 2x2 it should be"})
        EXPECT_NE(err.find(line), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 5) << err;  // and "later.png is damaged"
}

TEST_F(DrawTest, ReloadingKeepsHandedOutSpritesValid) {
    const Sprite* box = assets::sprite("spr_dlg_box");
    ASSERT_TRUE(assets::sprite_exists("spr_dlg_box"));
    EXPECT_EQ(box->xorigin, box->w / 2.0);  // the text box needs its origin at the centre
    assets::load_manifest("assets");
    EXPECT_EQ(assets::sprite("spr_dlg_box"), box);
    EXPECT_EQ(box->name, "spr_dlg_box");
}

// Gradient text: the top colour along the top of the letters, the bottom
// colour along their bottom.
TEST_F(DrawTest, TextInAVerticalGradient) {
    const int id = draw::surface_create(120, 40);
    draw::surface_set_target(id);
    draw::clear(c_black, 1);
    draw::set_font(11);
    draw::text_ext_transformed_gradient(2, 2, "HHHH", -1, -1, 1, 1, 0, c_red, 0x0000FF, 1);
    draw::surface_reset_target();
    const Canvas& s = *draw::surface_canvas(id);
    const Box b = lit(s, 0xFF000000);
    ASSERT_GT(b.y1 - b.y0, 4);
    // Red less blue at the first lit pixel of a row.
    auto redness = [&](int y) {
        for (int x = b.x0; x < b.x1; ++x)
            if (s.pixel(x, y) != 0xFF000000) return channel(s.pixel(x, y), 16) - channel(s.pixel(x, y), 0);
        return 0;
    };
    EXPECT_GT(redness(b.y0 + 1), 0);
    EXPECT_LT(redness(b.y1 - 2), 0);
}
