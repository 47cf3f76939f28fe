// Steps that nobody looks at draw no pixels: every draw handler still runs, so
// the game's state is the same with and without them, and a frame that is
// asked for is the frame a window would have shown. Surfaces keep their
// shapes until shown; pixels that were left out say so when read.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/drawing/canvas.h"
#include "engine/drawing/draw.h"
#include "engine/run/runner.h"
#include "levelselect/command_line_level.h"
#include "test_world.h"

using namespace cubo_test;

namespace {

struct Replay {
    std::vector<std::string> dumps;                // every 10 steps
    std::vector<std::vector<uint32_t>> frames;     // every 50 steps
};

// Level_9's stored solution played to the score board and beyond. With pixels
// on request only the frames that are compared are asked for.
Replay replay_level_9(eng::Pixels pixels) {
    Replay out;
    TempDir dir;
    boot_game(dir.path(), "", {{"--platform", "0"}});
    eng::world().set_render_scale(1);  // the same pixels as at 2, a quarter of the work
    eng::world().set_pixels(pixels);
    EXPECT_TRUE(enter_level_from_command_line("9", "1"));
    const auto script = eng::read_script(std::string(CUBO_SOURCE_DIR) + "/tests/solutions/Level_9.txt");
    EXPECT_FALSE(script.empty());
    const long last = script.empty() ? 0 : script.back().step + 150;
    // Surface ids count on across the runs of one process; the rest must match.
    const std::regex surface_id("\"light\": [0-9]+");
    for (long s = 1; s <= last; ++s) {
        eng::apply_script_step(script, s);
        if (s % 50 == 0) eng::world().request_pixels();
        eng::world().step();
        if (s % 10 == 0) out.dumps.push_back(std::regex_replace(eng::dump_json(), surface_id, "\"light\": #"));
        if (s % 50 == 0) out.frames.push_back(eng::world().frame().image().px);
    }
    return out;
}

TEST(PixelsOnRequest, AReplayIsTheSameWithAndWithoutPixels) {
    const Replay every = replay_level_9(eng::Pixels::EveryStep);
    testing::internal::CaptureStderr();
    const Replay asked = replay_level_9(eng::Pixels::OnRequest);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // no frame read was left undrawn
    ASSERT_EQ(every.dumps.size(), asked.dumps.size());
    ASSERT_GT(every.dumps.size(), 40u);
    for (size_t i = 0; i < every.dumps.size(); ++i)
        ASSERT_EQ(every.dumps[i], asked.dumps[i]) << "dump after step " << (i + 1) * 10;
    ASSERT_EQ(every.frames.size(), asked.frames.size());
    for (size_t i = 0; i < every.frames.size(); ++i)
        EXPECT_TRUE(every.frames[i] == asked.frames[i]) << "frame of step " << (i + 1) * 50;
}

// The same calls on a canvas that draws at once and on one that keeps its
// shapes give the same pixels, however shapes, clears and images interleave.
TEST(PixelsOnRequest, AKeptCanvasDrawsWhatADirectOneDraws) {
    eng::Image dot;
    dot.w = dot.h = 2;
    dot.px = {0xFFFF0000, 0x80FFFFFF, 0xFF00FF00, 0x00000000};
    const std::vector<std::pair<const char*, std::function<void(eng::Canvas&)>>> cases = {
        {"light map", [](eng::Canvas& c) {
             c.clear(0xC0C0C0, 1);
             c.gradient_ellipse(-10, -10, 30, 30, 0xFFFFFF, 0, 1, eng::Blend::Subtract);
             c.gradient_ellipse(5, 0, 40, 20, 0xFFFFFF, 0, 1, eng::Blend::Subtract);
         }},
        {"shapes over an image, at a moved origin", [&](eng::Canvas& c) {
             c.fill_rect(0, 0, 40, 20, 0x204060, 1, eng::Blend::Normal);
             c.draw_image(dot, 0, 0, 3, 3, 4, 4, 30, 0xFFFFFF, 1, eng::Blend::Normal);
             c.off_x = 5;
             c.ellipse(6, 2, 20, 14, 0xFF8000, 0.5, true, eng::Blend::Add);
             c.fill_rect(10, 0, 30, 8, 0x808080, 1, eng::Blend::Subtract);
             c.blend(3, 3, 0xFFFFFF, 1, eng::Blend::Normal);
             c.off_x = 0;
         }},
        {"a clear drops what was kept before it", [](eng::Canvas& c) {
             c.fill_rect(0, 0, 40, 20, 0xFF0000, 1, eng::Blend::Normal);
             c.clear(0x000000, 0);
             c.ellipse(0, 0, 40, 20, 0x00FF00, 1, false, eng::Blend::Normal);
         }},
    };
    for (const auto& [what, draw] : cases) {
        eng::Canvas now(40, 20, 2), kept(40, 20, 2);
        kept.set_raster(eng::Raster::Deferred);
        draw(now);
        draw(kept);
        EXPECT_TRUE(now.image().px == kept.image().px) << what;
    }
    // A deferred canvas drawn every step and never shown holds a bounded list.
    eng::Canvas kept(4, 4, 1), now(4, 4, 1);
    kept.set_raster(eng::Raster::Deferred);
    for (int i = 0; i < 5000; ++i) {
        kept.fill_rect(0, 0, 4, 4, 0x010101, 1, eng::Blend::Add);
        now.fill_rect(0, 0, 4, 4, 0x010101, 1, eng::Blend::Add);
    }
    EXPECT_EQ(kept.pixel(1, 1), now.pixel(1, 1));
}

// Pixels of a step that asked for none, and copies of them, are not passed off
// as drawn: reading them says so once; the next frame asked for is whole.
TEST(PixelsOnRequest, UndrawnPixelsSaySoWhenRead) {
    bare_world();
    eng::RoomDef r = room("Lit");
    r.colour = 0x336699;
    eng::world().add_room(r);
    eng::world().start();
    eng::world().step();
    const eng::Canvas& frame = eng::world().frame();
    EXPECT_TRUE(frame.stale());
    const int copy = eng::draw::surface_create(240, 120);
    eng::draw::surface_copy_frame(copy);
    EXPECT_TRUE(eng::draw::surface_canvas(copy)->stale());

    testing::internal::CaptureStderr();
    (void)frame.pixel(1, 1);
    (void)frame.pixel(2, 2);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("left out"), std::string::npos) << told;
    EXPECT_EQ(told.find("left out"), told.rfind("left out")) << "told once: " << told;

    eng::world().request_pixels();
    eng::world().step();
    testing::internal::CaptureStderr();
    EXPECT_EQ(frame.pixel_at(5, 5), 0xFF336699u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    eng::draw::surface_copy_frame(copy);
    EXPECT_FALSE(eng::draw::surface_canvas(copy)->stale());
    eng::world().step();  // asked for once only
    EXPECT_TRUE(frame.stale());
    eng::draw::surface_free(copy);
}

// The runner asks for the frames its screenshots take: a run without pixels
// writes the same PNG as one that draws every step.
TEST(PixelsOnRequest, ScreenshotsOfARunWithoutPixelsMatchDrawingEveryStep) {
    TempDir dir;
    auto shot = [&](bool draw_all) {
        eng::RunOptions o;
        o.headless = true;
        o.draw_all = draw_all;
        o.save_dir = dir.file(draw_all ? "all" : "asked");
        o.room = "Level_9";
        o.steps = 120;  // the opening fade is over
        const std::string png = dir.file(draw_all ? "all.png" : "asked.png");
        o.screenshots = {{120, png}};
        EXPECT_EQ(eng::run(o), 0);
        eng::Image img;
        EXPECT_TRUE(eng::assets::read_png(png, img));
        return img;
    };
    const eng::Image all = shot(true), asked = shot(false);
    EXPECT_EQ(asked.w, 640);
    EXPECT_TRUE(all.px == asked.px);
    EXPECT_NE(std::count(asked.px.begin(), asked.px.end(), asked.px[0]),
              static_cast<long>(asked.px.size()))
        << "a frame with something on it";
}

}  // namespace
