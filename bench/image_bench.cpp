// What each kind of image a level draws costs over the frame, on its own:
// the backdrop's tiles, the faded grid over the whole frame, a board of
// cells, the star field, text-sized images a hair off a whole scale, the
// goal turned, its shadow mirrored and turned, the text box. The game's own
// art, drawn as Level_9 draws it, over a frame known to be opaque, on one
// drawing thread. The time is one kind's draws for one frame.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "bench/bench_game.h"
#include "engine/assets/assets.h"
#include "engine/drawing/canvas.h"
#include "engine/drawing/canvas_threads.h"

namespace {

using eng::Blend;
using eng::Canvas;
using eng::Image;

const Image& art(const char* sprite, int frame = 0) {
    return eng::assets::sprite(sprite)->frames[static_cast<size_t>(frame)];
}

// A text-sized image (glyphs are made in memory, with no runs): a few clear,
// translucent and opaque texels.
const Image& glyph() {
    static const Image g = [] {
        Image im;
        im.w = 10;
        im.h = 14;
        im.px.resize(140);
        for (size_t i = 0; i < im.px.size(); ++i)
            im.px[i] = (i % 3 ? 0xFF000000u : static_cast<uint32_t>(i % 7) * 0x20000000u) | 0xFFFFFFu;
        return im;
    }();
    return g;
}

struct Kind {
    const char* name;
    std::function<void(Canvas&)> draw;
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> k = {
        {"backdrop tiles", [](Canvas& c) {
             for (double y = -17.75; y < 180; y += 128)
                 for (double x = -17.75; x < 320; x += 128)
                     c.draw_image(art("bg_level_backdrop"), 0, 0, x, y, 1.0 / 6, 1.0 / 6, 0, 0xFFFFFF, 1,
                                  Blend::Normal);
         }},
        {"faded grid", [](Canvas& c) {
             c.draw_image(art("spr_bg_grid"), 48, 0, -8.25, 0, 1.0 / 6, 1.0 / 6, 0, 0xFFFFFF, 0.125,
                          Blend::Normal);
         }},
        {"46 cells", [](Canvas& c) {
             for (int i = 0; i < 46; ++i)
                 c.draw_image(art("spr_wall_01_2D_HD", 3), 0, 0, 100 + (i % 10) * 12, 30 + (i / 10) * 12,
                              1.0 / 6, 1.0 / 6, 0, 0xFFFFFF, 1, Blend::Normal);
         }},
        {"250 stars", [](Canvas& c) {
             for (int i = 0; i < 250; ++i)
                 c.draw_image(art("spr_star_world_01"), 2, 2, 10 + (i % 25) * 12.37, 10 + (i / 25) * 15.13,
                              0.25 + (i % 7) * 0.07, 0.25 + (i % 5) * 0.1, 0, 0xFFFFFF,
                              0.05 + (i % 9) * 0.05, Blend::Normal);
         }},
        {"60 glyph-sized images", [](Canvas& c) {
             for (int i = 0; i < 60; ++i)
                 c.draw_image(glyph(), 0, 0, 20 + (i % 30) * 9.3, 40 + (i / 30) * 8, 0.50015, 0.50015, 0,
                              0xFFFFFF, 1, Blend::Normal);
         }},
        {"the goal turned", [](Canvas& c) {
             c.draw_image(art("spr_cubo_goal_HD"), 36, 36, 200, 100, 1.0 / 6, 1.0 / 6, 37, 0xFFFFFF, 1,
                          Blend::Normal);
         }},
        {"its shadow mirrored and turned", [](Canvas& c) {
             c.draw_image(art("spr_cubo_goal_shadow_HD"), 36, 36, 200, 100, -1.0 / 3, 1.0 / 3, 37,
                          0xFFFFFF, 0.2, Blend::Normal);
         }},
        {"the text box", [](Canvas& c) {
             c.draw_image(art("spr_dlg_box_2lines"), 150, 24, 160, 120, 1.0003, 1.0003, 0, 0xFFFFFF, 0.9,
                          Blend::Normal);
         }},
    };
    return k;
}

void BM_LevelImages(benchmark::State& st) {
    const Kind& kind = kinds()[static_cast<size_t>(st.range(0))];
    const double scale = static_cast<double>(st.range(1));
    if (!bench_game::boot(scale)) {
        st.SkipWithError("the game did not start");
        return;
    }
    eng::canvas_threads::set_count(1);
    st.SetLabel(kind.name);
    Canvas frame(320, 180, scale);
    frame.clear(0x203040, 1);  // an opaque frame, as after the room's clear
    kind.draw(frame);          // the art decoded, its thinned-out columns made
    for (auto _ : st) kind.draw(frame);
    benchmark::DoNotOptimize(frame.pixel(0, 0));
}
BENCHMARK(BM_LevelImages)
    ->ArgNames({"kind", "scale"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {2, 6}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
