// A large drawing call is cut into bands drawn on several threads at once:
// the pixels must be the ones a single thread draws, for every kind of call
// and on a real level's frames at full HD.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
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

namespace {

// Sets the drawing threads for one scope, then back to a run's own choice.
struct Threads {
    explicit Threads(int n) { eng::canvas_threads::set_count(n); }
    ~Threads() { eng::canvas_threads::set_count(0); }
};

eng::Image noise(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    eng::Image img;
    img.w = w;
    img.h = h;
    img.px.resize(static_cast<size_t>(w) * h);
    // Clear, opaque and translucent texels mixed, as sprites have them.
    for (uint32_t& p : img.px) {
        const uint32_t a = (rng() % 3 == 0) ? 0 : (rng() % 2 ? 255 : rng() & 255);
        p = (a << 24) | (rng() & 0xFFFFFFu);
    }
    return img;
}

TEST(SharedDrawing, EveryLargeCallGivesTheOneThreadPixels) {
    const eng::Image big = noise(960, 600, 1), small = noise(40, 30, 2);
    // Long clear, opaque and translucent stretches, as decoded art has them.
    eng::Image decoded = noise(2016, 1200, 4);
    for (size_t i = 0; i < decoded.px.size(); ++i) {
        const size_t x = i % 2016;
        if (x < 600) decoded.px[i] |= 0xFF000000u;
        else if (x < 1200) decoded.px[i] &= 0x00FFFFFFu;
    }
    eng::find_runs(decoded);
    eng::Image start = noise(320 * 6, 180 * 6, 3);
    for (uint32_t& p : start.px) p |= 0xFF000000u;  // an opaque frame, as in play
    auto light_map = [] {
        Canvas m(320, 180, 6);
        m.set_raster(eng::Raster::Deferred);
        m.clear(0xC0C0C0, 1);
        m.gradient_ellipse(40, 20, 168, 148, 0xFFFFFF, 0x000000, 1, Blend::Subtract);
        m.gradient_ellipse(150, 60, 278, 188, 0xFFFFFF, 0x000000, 1, Blend::Subtract);
        return m;
    };
    const std::vector<std::pair<const char*, std::function<void(Canvas&)>>> cases = {
        {"an opaque clear, then a translucent one", [](Canvas& c) {
             c.clear(0x336699, 1);
             c.clear(0x102030, 0.5);
         }},
        {"fills in each blend mode", [](Canvas& c) {
             c.fill_rect(-5, 3, 300, 170, 0x406080, 1, Blend::Normal);
             c.fill_rect(10, 10, 310, 175, 0xFF8020, 0.4, Blend::Add);
             c.fill_rect(0, 0, 320, 90, 0x808080, 1, Blend::Subtract);
             c.fill_rect(0, 80, 320, 180, 0x204080, 0.3, Blend::Normal);
         }},
        {"an image at one texel a pixel, faded and tinted", [&](Canvas& c) {
             c.draw_image(big, 5, 5, 0, 0, 1.0 / 6, 1.0 / 6, 0, 0xFFFFFF, 1, Blend::Normal);
             c.draw_image(big, 0, 0, 3, -2, 1.0 / 6, 1.0 / 6, 0, 0xFFFFFF, 0.125, Blend::Normal);
             c.draw_image(big, 0, 0, 7, 1, 1.0 / 6, 1.0 / 6, 0, 0x80FF40, 0.7, Blend::Add);
         }},
        {"images with runs: copied, thinned out, a texel row for several rows", [&](Canvas& c) {
             c.draw_image(decoded, 0, 0, -3, 2, 1.0 / 6, 1.0 / 6, 0, 0xFFFFFF, 1, Blend::Normal);
             c.draw_image(decoded, 0, 0, 0.5, 0, 1.0 / 12, 1.0 / 12, 0, 0xFFFFFF, 1, Blend::Normal);
             c.draw_image(decoded, 10, 10, 160, 90, 1.0 / 3, 1.0 / 3, 0, 0xFFFFFF, 0.6, Blend::Normal);
         }},
        {"over a frame known to be opaque: runs, thinned and mirrored columns, turned rows", [&](Canvas& c) {
             c.clear(0x203040, 1);
             c.draw_image(decoded, 0, 0, -3, 2, 1.0 / 6, 1.0 / 6, 0, 0xFFFFFF, 1, Blend::Normal);
             c.draw_image(decoded, 0, 0, 300.5, 0, -1.0 / 12, 1.0 / 12, 0, 0xFFFFFF, 1, Blend::Normal);
             c.draw_image(decoded, 0, 0, 20, 170, 1.0 / 6, -1.0 / 6, 0, 0x80FF40, 0.6, Blend::Normal);
             c.draw_image(small, 20, 15, 160, 90, 6, 6, 33, 0xFFFFFF, 0.8, Blend::Normal);
             c.draw_image(small, 20, 15, 100, 60, -7, 5, 200, 0x3080F0, 1, Blend::Normal);
         }},
        {"images scaled, turned and subtracted", [&](Canvas& c) {
             c.draw_image(small, 20, 15, 160, 90, 7.5, 5.25, 0, 0xFFFFFF, 1, Blend::Normal);
             c.draw_image(small, 20, 15, 160, 90, 6, 6, 33, 0xFFFFFF, 0.8, Blend::Normal);
             c.draw_image(small, 0, 0, -30, 40, 9, 4, 180, 0xFFFFFF, 1, Blend::Subtract);
         }},
        {"the kept light map laid over the frame, in place and moved", [&](Canvas& c) {
             const Canvas map = light_map();
             c.draw_canvas(map, 0, 0, 1, 1, 0xFFFFFF, 1, Blend::Subtract);
             c.draw_canvas(map, -13, 7, 1, 1, 0xFFFFFF, 1, Blend::Subtract);
         }},
    };
    for (const auto& [what, draw] : cases) {
        std::vector<uint32_t> one;
        for (int threads : {1, 2, 3, 7}) {
            Threads use(threads);
            Canvas frame(320, 180, 6);
            frame.image().px = start.px;
            const size_t shared = eng::canvas_threads::shared_calls();
            draw(frame);
            if (threads == 1) {
                EXPECT_EQ(eng::canvas_threads::shared_calls(), shared) << what;
                one = frame.image().px;
                continue;
            }
            EXPECT_GT(eng::canvas_threads::shared_calls(), shared) << what;
            EXPECT_TRUE(frame.image().px == one) << what << " on " << threads << " threads";
        }
    }
}

// Level_9's stored solution at full HD: the opening dialog, the grid, the
// star field, the light map, the goal and the score board, each frame drawn
// on one thread and on four.
std::vector<std::vector<uint32_t>> level_9_frames(int threads) {
    TempDir dir;
    boot_game(dir.path(), "", {{"--platform", "0"}});
    Threads use(threads);
    eng::world().set_render_scale(6);
    EXPECT_TRUE(enter_level_from_command_line("9", "1"));
    const auto script = eng::read_script(std::string(CUBO_SOURCE_DIR) + "/tests/solutions/Level_9.txt");
    EXPECT_FALSE(script.empty());
    const long last = script.empty() ? 0 : script.back().step + 150;
    std::vector<std::vector<uint32_t>> frames;
    for (long s = 1; s <= last; ++s) {
        eng::apply_script_step(script, s);
        if (s % 40 == 0) {
            // Chosen afresh for each frame, so that every one is drawn sharing
            // (a trial of drawing alone never comes).
            eng::canvas_threads::set_count(threads);
            eng::world().request_pixels();
        }
        eng::world().step();
        if (s % 40 == 0) frames.push_back(eng::world().frame().image().px);
    }
    return frames;
}

TEST(SharedDrawing, Level9AtFullHdDrawsTheSameFramesOnOneThreadAndOnFour) {
    const auto one = level_9_frames(1);
    const size_t shared = eng::canvas_threads::shared_calls();
    const auto four = level_9_frames(4);
    EXPECT_GT(eng::canvas_threads::shared_calls(), shared + one.size());
    ASSERT_EQ(one.size(), four.size());
    ASSERT_GT(one.size(), 5u);
    for (size_t i = 0; i < one.size(); ++i) EXPECT_TRUE(one[i] == four[i]) << "frame of step " << (i + 1) * 40;
}

// Whether the threads share a frame's calls the frames' own times decide:
// after a few frames drawn sharing and as many drawn alone, the faster way is
// kept for the frames after them, and a new choice of threads starts afresh.
TEST(SharedDrawing, TheFasterOfSharingAndDrawingAloneIsKept) {
    namespace threads = eng::canvas_threads;
    const std::thread::id caller = std::this_thread::get_id();
    // Whether a large call is drawn on the caller's thread alone, in one piece.
    auto drawn_alone = [&] {
        std::mutex m;
        std::vector<std::pair<int, int>> pieces;
        bool elsewhere = false;
        threads::for_bands(0, 1600, 1, [&](int first, int last) {
            const std::lock_guard<std::mutex> hold(m);
            pieces.emplace_back(first, last);
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
        });
        return !elsewhere && pieces == std::vector<std::pair<int, int>>{{0, 1600}};
    };
    // Forty frames, each taking `sharing` seconds when drawn sharing and
    // `alone` when drawn alone: a trial of both ways and the first frames of
    // the one kept. True when the calls after them are drawn alone.
    auto trial = [&](double sharing, double alone) {
        int alone_frames = 0;
        for (int f = 0; f < 40; ++f) {
            const bool a = drawn_alone();
            alone_frames += a;
            threads::frame_drawn(a ? alone : sharing);
        }
        EXPECT_GT(alone_frames, 0) << "never tried alone";
        EXPECT_LT(alone_frames, 40) << "never tried sharing";
        return drawn_alone();
    };
    Threads use(4);
    EXPECT_FALSE(drawn_alone());
    EXPECT_TRUE(trial(0.010, 0.004)) << "alone was faster";
    // Kept for many frames, until the next trial.
    for (int f = 0; f < 100; ++f) threads::frame_drawn(0.004);
    EXPECT_TRUE(drawn_alone());

    threads::set_count(4);
    EXPECT_FALSE(drawn_alone());
    EXPECT_FALSE(trial(0.004, 0.010)) << "sharing was faster";
    for (int f = 0; f < 100; ++f) threads::frame_drawn(0.004);
    EXPECT_FALSE(drawn_alone());

    // One thread is always alone and tries nothing.
    threads::set_count(1);
    for (int f = 0; f < 50; ++f) threads::frame_drawn(0.004);
    EXPECT_TRUE(drawn_alone());
}

}  // namespace
