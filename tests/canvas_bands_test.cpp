// The frame keeps its clears, shapes and decoded images and draws them band
// of rows by band of rows when its pixels are needed: the pixels must be
// those of the same calls drawn one by one, for every kind of call, whatever
// comes between them, on one drawing thread or several, and on the game's
// own frames.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/drawing/canvas.h"
#include "engine/drawing/canvas_threads.h"
#include "engine/assets/image_runs.h"
#include "engine/run/runner.h"
#include "levelselect/command_line_level.h"
#include "test_world.h"

using namespace cubo_test;
using eng::Blend;
using eng::Canvas;
using eng::Image;

namespace {

struct Threads {
    explicit Threads(int n) { eng::canvas_threads::set_count(n); }
    ~Threads() { eng::canvas_threads::set_count(0); }
};

// Clear, opaque and translucent stretches, as decoded art has them; with
// runs (decoded from a file) or without (made in memory, as a glyph).
Image art(int w, int h, uint32_t seed, bool decoded) {
    std::mt19937 rng(seed);
    Image im;
    im.w = w;
    im.h = h;
    im.px.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int kind = (x / 37 + y / 11) % 3;
            const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + rng() % 254;
            im.px[static_cast<size_t>(y) * w + x] = (a << 24) | (rng() & 0xFFFFFFu);
        }
    if (decoded) eng::find_runs(im);
    return im;
}

TEST(BandedDrawing, CallsDrawnInBandsGiveThePixelsOfTheCallsDrawnOneByOne) {
    const Image tile = [] {
        Image t = art(128, 128, 1, false);
        for (uint32_t& p : t.px) p |= 0xFF000000u;  // a backdrop's tile: opaque through
        eng::find_runs(t);
        return t;
    }();
    const Image sprite = art(72, 72, 2, true), wide = art(300, 200, 3, true), glyph = art(10, 14, 4, false);
    auto light_map = [] {
        Canvas m(320, 180, 6);
        m.set_raster(eng::Raster::Deferred);
        m.clear(0x404040, 1);
        m.gradient_ellipse(40, 20, 168, 148, 0xFFFFFF, 0x000000, 1, Blend::Subtract);
        return m;
    };
    // A backdrop's tiles over an opaque clear, cut off by the frame's edges.
    auto tiles = [&](Canvas& c) {
        c.clear(0x203040, 1);
        for (double y = -17.75; y < 180; y += 21.33)
            for (double x = -17.75; x < 320; x += 21.33)
                c.draw_image(tile, 0, 0, x, y, 1.0 / 6, 1.0 / 6, 0, 0xFFFFFF, 1, Blend::Normal);
    };
    const std::vector<std::pair<const char*, std::function<void(Canvas&)>>> cases = {
        {"tiles over a clear that leaves gaps, then a faded layer and sprites", [&](Canvas& c) {
             c.clear(0x336699, 1);
             c.draw_image(tile, 0, 0, 10, 10, 1.0 / 6, 1.0 / 6, 0, 0xFFFFFF, 1, Blend::Normal);
             c.draw_image(wide, 20, 0, -8.25, 0, 1.0 / 6, 1.0 / 6, 0, 0xFFFFFF, 0.125, Blend::Normal);
             c.draw_image(sprite, 36, 36, 200, 100, 1.0 / 6, 1.0 / 6, 37, 0xFFFFFF, 1, Blend::Normal);
             c.draw_image(sprite, 36, 36, 100, 50, -1.0 / 3, 1.0 / 3, 37, 0x3080F0, 0.2, Blend::Normal);
             c.draw_image(sprite, 3, 3, 160, 90, 30, 30, -267, 0xFFFFFF, 0.5, Blend::Normal);  // a glow
             c.draw_image(sprite, 0, 0, 5, 170, 2, 2, 0, 0xFFFFFF, 0.7, Blend::Add);
         }},
        {"shapes of every kind in every mode", [&](Canvas& c) {
             tiles(c);
             c.fill_rect(-5, 3, 300, 170, 0x406080, 1, Blend::Normal);
             c.fill_rect(10, 10, 310, 175, 0xFF8020, 0.4, Blend::Add);
             c.fill_rect(0, 0, 320, 90, 0x808080, 1, Blend::Subtract);
             c.ellipse(20, 20, 140, 170, 0x20FF20, 0.6, false, Blend::Normal);
             c.ellipse(100, 5, 300, 100, 0xFFFFFF, 1, true, Blend::Add);
             c.gradient_ellipse(40, 30, 200, 160, 0xFFE080, 0x000000, 0.8, Blend::Add);
             c.gradient_ellipse(150, 60, 278, 188, 0xFFFFFF, 0x000000, 1, Blend::Subtract);
         }},
        {"drawn at once between waiting calls: a glyph, a pixel, the light map", [&](Canvas& c) {
             tiles(c);
             c.draw_image(wide, 0, 0, 0, 0, 1.0 / 6, 1.0 / 6, 0, 0xFFFFFF, 0.5, Blend::Normal);
             c.draw_image(glyph, 0, 0, 50, 50, 3, 3, 0, 0xFF0000, 1, Blend::Normal);
             c.blend(700, 400, 0x00FF00, 0.5, Blend::Normal);
             c.draw_image(sprite, 36, 36, 60, 60, 1, 1, 10, 0xFFFFFF, 0.9, Blend::Normal);
             EXPECT_NE(c.pixel(300, 200), 0u);
             c.draw_image(sprite, 36, 36, 70, 60, 1, 1, 10, 0xFFFFFF, 0.9, Blend::Normal);
             const Canvas map = light_map();
             c.draw_canvas(map, -13, 7, 1, 1, 0xFFFFFF, 1, Blend::Subtract);
             c.fill_rect(0, 100, 320, 180, 0x000000, 0.5, Blend::Normal);
         }},
        {"a translucent clear, and an opaque one over what waits", [&](Canvas& c) {
             tiles(c);
             c.draw_image(sprite, 36, 36, 160, 90, 2, 2, 45, 0xFFFFFF, 1, Blend::Normal);
             c.clear(0x102030, 0.5);
             c.draw_image(sprite, 36, 36, 160, 90, 2, 2, 0, 0xFFFFFF, 1, Blend::Normal);
             c.clear(0x405060, 1);
             c.draw_image(sprite, 36, 36, 100, 90, 2, 2, 0, 0xFFFFFF, 0.5, Blend::Normal);
         }},
    };
    for (double scale : {2.0, 6.0})
        for (const auto& [what, draw] : cases) {
            Threads one(1);
            Canvas at_once(320, 180, scale);
            draw(at_once);
            const std::vector<uint32_t> want = at_once.image().px;
            for (int threads : {1, 4}) {
                Threads use(threads);
                Canvas banded(320, 180, scale);
                banded.draw_in_bands(true);
                draw(banded);
                EXPECT_TRUE(banded.image().px == want) << what << " at render scale " << scale << " on "
                                                       << threads << " threads";
            }
        }
}

// A copy of a frame whose calls still wait draws them too, into its own pixels.
TEST(BandedDrawing, ACopyDrawsWhatWaitsInItsOwnPixels) {
    const Image sprite = art(72, 72, 5, true);
    Canvas frame(320, 180, 6);
    frame.draw_in_bands(true);
    frame.clear(0x000000, 1);
    frame.draw_image(sprite, 36, 36, 160, 90, 2, 2, 0, 0xFFFFFF, 1, Blend::Normal);
    Canvas copy = frame;
    frame.clear(0xFFFFFF, 1);
    Canvas at_once(320, 180, 6);
    at_once.clear(0x000000, 1);
    at_once.draw_image(sprite, 36, 36, 160, 90, 2, 2, 0, 0xFFFFFF, 1, Blend::Normal);
    EXPECT_TRUE(copy.image().px == at_once.image().px);
    EXPECT_EQ(frame.pixel(960, 540), 0xFFFFFFFFu);
}

// The game's rooms at full HD, each frame drawn in bands and again with every
// call drawn at once: a level with its grid, star field and light map, the
// world cutscene's glows and cover, the final one's light shafts.
struct Room {
    const char* level;  // entered as the level select does, or
    const char* room;   // gone to by name
    std::vector<long> steps;
};

std::vector<std::vector<uint32_t>> frames(const Room& r, bool bands) {
    TempDir dir;
    boot_game(dir.path(), "", {{"--platform", "0"}});
    Threads use(1);
    eng::world().set_render_scale(6);
    if (*r.level) EXPECT_TRUE(enter_level_from_command_line(r.level, "1"));
    else EXPECT_TRUE(eng::world().goto_room(r.room));
    std::vector<std::vector<uint32_t>> out;
    for (long s = 1; s <= r.steps.back(); ++s) {
        const bool shown = std::find(r.steps.begin(), r.steps.end(), s) != r.steps.end();
        if (shown) eng::world().request_pixels();
        eng::world().frame().draw_in_bands(bands);
        eng::world().step();
        if (shown) out.push_back(eng::world().frame().image().px);
    }
    return out;
}

TEST(BandedDrawing, TheGamesFramesAreTheSameDrawnInBands) {
    const Room rooms[] = {{"9", "", {40, 200, 201}},
                          {"", "Level_Cutscene_A", {515, 549}},
                          {"61", "", {513, 1200}}};
    for (const Room& r : rooms) {
        const auto banded = frames(r, true), at_once = frames(r, false);
        ASSERT_EQ(banded.size(), r.steps.size());
        ASSERT_EQ(at_once.size(), r.steps.size());
        for (size_t i = 0; i < banded.size(); ++i)
            EXPECT_TRUE(banded[i] == at_once[i]) << r.level << r.room << " at step " << r.steps[i];
    }
}

}  // namespace
