// The canvas draws whole rows at once where it can (the light map, sprites
// and text over the frame); those rows must hold exactly what the blend
// modes' arithmetic gives pixel by pixel, and a light's gradient must not
// depend on where it stands or on what of it is cut off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/drawing/canvas.h"
#include "engine/drawing/pixel_rows.h"

using eng::Blend;
using eng::Canvas;
using eng::Image;

namespace {

uint32_t ch(uint32_t c, int shift) { return (c >> shift) & 255u; }
uint32_t round255(uint32_t v) { return (v + 127) / 255; }

// Subtract at full strength: d * (1 - s), rounded, per channel; alpha kept.
uint32_t subtracted(uint32_t d, uint32_t s) {
    uint32_t out = d & 0xFF000000u;
    for (int sh : {16, 8, 0})
        out |= ((ch(d, sh) * (65025 - ch(s, sh) * 255) + 32512) / 65025) << sh;
    return out;
}

// Over an opaque pixel: the source tinted and faded, then s*a + d*(1-a).
uint32_t over(uint32_t d, uint32_t s, uint32_t tint, uint32_t fade) {
    const uint32_t a = round255(ch(s, 24) * fade);
    uint32_t out = 0xFF000000u;
    for (int sh : {16, 8, 0})
        out |= round255(round255(ch(s, sh) * ch(tint, sh)) * a + ch(d, sh) * (255 - a)) << sh;
    return out;
}

Canvas opaque_canvas(int w, int h, std::mt19937& rng) {
    Canvas c(w, h, 1);
    for (uint32_t& p : c.image().px) p = 0xFF000000u | (rng() & 0xFFFFFFu);
    return c;
}

// The row loops come in two widths (eight pixels a step where the processor
// has AVX2, four otherwise); the tests of their pixels run both.
class BlendRowWidths : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { was_ = eng::rows::use_wide(GetParam()); }
    void TearDown() override { eng::rows::use_wide(was_); }
    bool was_ = true;
};
INSTANTIATE_TEST_SUITE_P(Rows, BlendRowWidths, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Widest" : "Narrow"; });

// Every pair of channel values, through the light map's path: an opaque
// surface laid over the frame one texel a pixel.
TEST_P(BlendRowWidths, SubtractGivesTheBlendOfEveryPairOfValues) {
    Canvas frame(256, 256, 1);
    Image light;
    light.w = light.h = 256;
    light.px.resize(256 * 256);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x) {
            frame.image().px[y * 256 + x] = 0xFF000000u | (x << 16) | (y << 8) | (255 - x);
            light.px[y * 256 + x] = 0xFF000000u | (y << 16) | (x << 8) | (x ^ y);
        }
    const std::vector<uint32_t> before = frame.image().px;
    frame.draw_image(light, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1, Blend::Subtract);
    for (size_t i = 0; i < before.size(); ++i)
        ASSERT_EQ(frame.image().px[i], subtracted(before[i], light.px[i])) << "pixel " << i;

    // One colour over a rectangle, the destination's alpha kept.
    std::mt19937 rng(3);
    Canvas c = opaque_canvas(37, 5, rng);
    c.image().px[3] &= 0x00FFFFFFu;
    const std::vector<uint32_t> was = c.image().px;
    c.fill_rect(0, 0, 37, 5, 0x80C0FF, 1, Blend::Subtract);
    for (size_t i = 0; i < was.size(); ++i) ASSERT_EQ(c.image().px[i], subtracted(was[i], 0x80C0FF));

    // Grey levels, one byte a pixel, on rows of every length: every level
    // against every channel value, and nothing written past the row.
    for (const int n : {0, 1, 3, 4, 5, 7, 8, 9, 15, 17, 256}) {
        std::vector<uint8_t> level(static_cast<size_t>(n));
        std::vector<uint32_t> row(static_cast<size_t>(n) + 1, 0xDEADBEEFu);
        for (uint32_t v = 0; v < 256; ++v) {
            for (int i = 0; i < n; ++i) {
                level[static_cast<size_t>(i)] = static_cast<uint8_t>(v + 37 * i);
                row[static_cast<size_t>(i)] = (rng() & 0xFF000000u) | (v << 16) | ((255 - v) << 8) | ((v * 7) & 255);
            }
            const std::vector<uint32_t> old = row;
            eng::rows::subtract_grey(row.data(), level.data(), n);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(row[static_cast<size_t>(i)], subtracted(old[static_cast<size_t>(i)], level[static_cast<size_t>(i)] * 0x010101u))
                    << "n " << n << " at " << i;
            ASSERT_EQ(row.back(), 0xDEADBEEFu);
        }
    }
}

// Sprites and glyphs over the frame: any alpha, tint and drawing alpha, one
// texel a pixel and scaled up, on rows of every length.
TEST_P(BlendRowWidths, OverAnOpaqueRowGivesTheBlendOfEachPixel) {
    std::mt19937 rng(11);
    for (int w = 1; w <= 13; ++w)
        for (double scale : {1.0, 3.0}) {
            Image src;
            src.w = w;
            src.h = 3;
            src.px.resize(static_cast<size_t>(w) * 3);
            for (uint32_t& p : src.px) {
                p = rng();
                if (rng() % 3 == 0) p |= 0xFF000000u;  // runs of opaque and clear texels too
                if (rng() % 3 == 0) p &= 0x00FFFFFFu;
            }
            for (uint32_t tint : {0xFFFFFFu, 0x3080F0u})
                for (double alpha : {1.0, 0.4}) {
                    Canvas c = opaque_canvas(40, 10, rng);
                    const std::vector<uint32_t> was = c.image().px;
                    c.draw_image(src, 0, 0, 2, 1, scale, scale, 0, tint, alpha, Blend::Normal);
                    const uint32_t fade = alpha == 1 ? 255 : 102;
                    for (int y = 0; y < 10; ++y)
                        for (int x = 0; x < 40; ++x) {
                            const int u = static_cast<int>((x - 2) / scale), v = static_cast<int>((y - 1) / scale);
                            const bool on = x >= 2 && y >= 1 && u < w && v < 3;
                            const size_t i = static_cast<size_t>(y) * 40 + x;
                            const uint32_t want =
                                on ? over(was[i], src.px[static_cast<size_t>(v) * w + u], tint, fade) : was[i];
                            ASSERT_EQ(c.image().px[i], want) << "w " << w << " scale " << scale << " at "
                                                             << x << "," << y;
                        }
                }
        }
}

// One colour over a row (a texel of an image blown up over a long stretch):
// the blend of that texel over each pixel, on rows of every length, at every
// kind of alpha, tinted and faded; nothing written past the row.
TEST_P(BlendRowWidths, OneColourOverARowGivesTheBlendOfEachPixel) {
    std::mt19937 rng(13);
    for (const uint32_t alpha : {0u, 1u, 77u, 128u, 254u, 255u})
        for (const uint32_t tint : {0xFFFFFFu, 0x3080F0u})
            for (const uint32_t fade : {255u, 102u, 1u})
                for (const int n : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 100}) {
                    const uint32_t src = (alpha << 24) | (rng() & 0xFFFFFFu);
                    std::vector<uint32_t> row(static_cast<size_t>(n) + 1, 0xDEADBEEFu);
                    for (int i = 0; i < n; ++i) row[static_cast<size_t>(i)] = 0xFF000000u | (rng() & 0xFFFFFFu);
                    const std::vector<uint32_t> was = row;
                    eng::rows::over_colour(row.data(), src, n, tint, fade);
                    for (int i = 0; i < n; ++i)
                        ASSERT_EQ(row[static_cast<size_t>(i)], over(was[static_cast<size_t>(i)], src, tint, fade))
                            << "n " << n << " at " << i << " alpha " << alpha << " fade " << fade;
                    ASSERT_EQ(row.back(), 0xDEADBEEFu);
                }
}

// A light's colours along a row, grey or coloured, bright or dark at the
// centre, in and past the rim, on rows of every length: each pixel is the
// colour of its own distance from the centre, in the scalar arithmetic.
TEST_P(BlendRowWidths, AGradientRowGivesEachPixelTheColourOfItsDistance) {
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> across(-1.3f, 1.3f);
    struct Pair {
        uint32_t centre, rim;
    };
    for (const Pair& p : {Pair{0xFFFFFF, 0x000000}, Pair{0x000000, 0xFFFFFF}, Pair{0xFF8010, 0x2040C0}})
        for (const int n : {0, 1, 3, 4, 5, 7, 8, 9, 15, 17, 4096})
            for (const float ny : {0.0f, 0.37f, 0.999f, 1.2f}) {
                std::vector<float> nx(static_cast<size_t>(n));
                for (float& v : nx) v = across(rng);
                if (n > 2) nx[1] = 0;  // the centre itself
                float c[3], e[3];
                for (int i = 0; i < 3; ++i) {
                    c[i] = static_cast<float>(ch(p.centre, 16 - 8 * i));
                    e[i] = static_cast<float>(ch(p.rim, 16 - 8 * i)) - c[i];
                }
                std::vector<uint32_t> out(static_cast<size_t>(n) + 1, 0xDEADBEEFu);
                eng::rows::gradient(out.data(), nx.data(), n, ny * ny, c, e);
                for (int i = 0; i < n; ++i) {
                    const float t = std::min(1.0f, std::sqrt(nx[i] * nx[i] + ny * ny));
                    uint32_t want = 0;
                    for (int k = 0; k < 3; ++k)
                        want |= static_cast<uint32_t>(c[k] + e[k] * t + 0.5f) << (16 - 8 * k);
                    ASSERT_EQ(out[static_cast<size_t>(i)], want) << "n " << n << " at " << i << " ny " << ny;
                }
                EXPECT_EQ(out.back(), 0xDEADBEEFu);  // nothing written past the row
            }
}

// A frame cleared opaque is known to be opaque until someone takes its
// pixels and may write any alpha, or clears it translucent: a sprite over it
// then still meets the pixels that are not opaque as they are.
TEST(BlendRows, AFrameKnownOpaqueIsNoLongerSoOnceItsPixelsAreTaken) {
    Image sprite;
    sprite.w = 8;
    sprite.h = 1;
    sprite.px.assign(8, 0x80FF4020u);
    auto drawn = [&](bool cleared, bool translucent_clear) {
        Canvas c(8, 1, 1);
        if (cleared) c.clear(0x102030, 1);
        if (translucent_clear) c.clear(0x102030, 0.5);
        else for (uint32_t& p : c.image().px) p = 0x40102030u;
        c.draw_image(sprite, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1, Blend::Normal);
        return c.image().px;
    };
    const std::vector<uint32_t> never_opaque = drawn(false, false);
    EXPECT_NE(never_opaque[0] >> 24, 255u);  // over a translucent pixel the alpha grows, short of full
    EXPECT_EQ(drawn(true, false), never_opaque);
    EXPECT_EQ(drawn(true, true), drawn(false, true));
}

// A light cut at another whole pixel is the same light moved; a light cut
// partly off the canvas is the same light, cut off. Small lights are kept as
// stamps, large ones worked out where they show: both alike.
TEST(BlendRows, AGradientIsTheSameWhereverItStands) {
    struct Case {
        double scale, size;
    };
    for (const Case& k : {Case{2, 40}, Case{6, 40}, Case{2, 330}}) {
        const double d = k.size, side = d * 1.5;
        auto cut = [&](double x, double y) {
            Canvas c(static_cast<int>(side), static_cast<int>(side), k.scale);
            c.clear(0xC0C0C0, 1);
            c.gradient_ellipse(x, y, x + d, y + d, 0xFFFFFF, 0x000000, 1, Blend::Subtract);
            return c;
        };
        const int s = static_cast<int>(k.scale), o = static_cast<int>(d / 4);
        const Canvas whole = cut(o, o), moved = cut(o + 5, o + 2), clipped = cut(-o, -o / 2);
        for (int y = 0; y < d * s; ++y)
            for (int x = 0; x < d * s; ++x) {
                const uint32_t at = whole.pixel(o * s + x, o * s + y);
                ASSERT_EQ(moved.pixel((o + 5) * s + x, (o + 2) * s + y), at) << d << ": " << x << "," << y;
                if (x >= o * s && y >= o / 2 * s) {
                    ASSERT_EQ(clipped.pixel(x - o * s, y - o / 2 * s), at) << d << ": " << x << "," << y;
                }
            }
    }
}

// The light map is laid over the frame band by band, straight from its kept
// shapes: the frame must come out as if the map had been drawn and then laid,
// and the map must still give its own pixels afterwards.
TEST(BlendRows, AKeptLightMapLaidOverTheFrameIsTheDrawnOneLaid) {
    std::mt19937 rng(5);
    for (double scale : {2.0, 6.0})
        for (double at : {0.0, -7.0}) {  // in place, and moved so its edges are cut off
            auto map = [&] {
                Canvas m(80, 50, scale);
                m.set_raster(eng::Raster::Deferred);
                m.clear(0xC0C0C0, 1);
                m.gradient_ellipse(10, 5, 60, 45, 0xFFFFFF, 0x000000, 1, Blend::Subtract);
                m.gradient_ellipse(40, 20, 90, 70, 0xFFFFFF, 0x000000, 1, Blend::Subtract);
                m.fill_rect(70, 0, 75, 30, 0x404040, 0.5, Blend::Normal);
                return m;
            };
            Canvas frame(100, 60, scale);
            for (uint32_t& p : frame.image().px) p = 0xFF000000u | (rng() & 0xFFFFFFu);
            Canvas drawn_frame = frame;
            const Canvas kept = map();
            Canvas drawn = map();
            (void)drawn.image();  // drawn now, then laid as any surface
            frame.draw_canvas(kept, at, at / 2, 1, 1, 0xFFFFFF, 1, Blend::Subtract);
            drawn_frame.draw_canvas(drawn, at, at / 2, 1, 1, 0xFFFFFF, 1, Blend::Subtract);
            EXPECT_TRUE(frame.image().px == drawn_frame.image().px) << scale << " " << at;
            EXPECT_TRUE(kept.image().px == drawn.image().px) << scale << " " << at;
        }
}

// A map of lights alone, laid step after step as a level lays it: lights seen
// for the first time, the same lights again (now from their stamps, and the
// map they make kept), a third time (from the kept map, at another place as
// the view shakes), one light moved, another darkness, a black one. Each time
// the frame must come out as if the map had been drawn and then laid.
TEST(BlendRows, LightsLaidStepAfterStepAreTheDrawnMapLaid) {
    struct Light {
        double x, y, size;
        uint32_t centre = 0xFFFFFF;
    };
    struct Step {
        const char* what;
        uint32_t darkness;
        std::vector<Light> lights;
        double at;
    };
    // Sizes no other test cuts, so the first step meets no stamp.
    const std::vector<Light> still = {{30, 20, 37.5}, {45, 26, 37.5}, {45, 26, 37.5}, {80, 40, 21.25},
                                      {-4, 50, 37.5}, {70, 10, 3.3}};
    std::vector<Light> moved = still, tinted = still;
    moved[0].x += 1.0 / 3;
    tinted[2].centre = 0xFFE0C0;
    // Lights laid three times alike are laid from the map they made the
    // second time: a grey one, one of colour, and one with a light of colour.
    const Step steps[] = {
        {"first seen", 0xC0C0C0, still, 0},       {"seen again", 0xC0C0C0, still, 0},
        {"stood still", 0xC0C0C0, still, 0},      {"view shaken", 0xC0C0C0, still, -5},
        {"one light moved", 0xC0C0C0, moved, 0},  {"another darkness", 0x806040, moved, 0},
        {"that darkness again", 0x806040, moved, 0},   {"that darkness still", 0x806040, moved, 0},
        {"one light of colour", 0xC0C0C0, tinted, 0},  {"that light again", 0xC0C0C0, tinted, 0},
        {"that light still", 0xC0C0C0, tinted, 0},     {"black", 0x000000, moved, 0},
        {"white", 0xFFFFFF, still, 3},
    };
    std::mt19937 rng(23);
    for (double scale : {2.0, 3.0}) {
        Canvas kept(100, 60, scale);  // one map from step to step, as a room keeps it
        kept.set_raster(eng::Raster::Deferred);
        for (const Step& st : steps) {
            SCOPED_TRACE(std::string(st.what) + " at scale " + std::to_string(scale));
            auto cut = [&](Canvas& m) {
                m.clear(st.darkness, 1);
                for (const Light& l : st.lights)
                    m.gradient_ellipse(l.x - l.size / 2, l.y - l.size / 2, l.x + l.size / 2, l.y + l.size / 2,
                                       l.centre, 0x000000, 1, Blend::Subtract);
            };
            cut(kept);
            Canvas drawn(100, 60, scale);
            cut(drawn);
            Canvas frame(100, 60, scale);
            for (uint32_t& p : frame.image().px) p = 0xFF000000u | (rng() & 0xFFFFFFu);
            Canvas drawn_frame = frame;
            frame.draw_canvas(kept, st.at, st.at / 2, 1, 1, 0xFFFFFF, 1, Blend::Subtract);
            drawn_frame.draw_canvas(drawn, st.at, st.at / 2, 1, 1, 0xFFFFFF, 1, Blend::Subtract);
            ASSERT_TRUE(frame.image().px == drawn_frame.image().px);
        }
    }
}

}  // namespace
