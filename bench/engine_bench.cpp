// Engine throughput: steps of a busy room, and drawing one frame of it, beside
// SDL2's own software renderer drawing the same sprites.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/assets/assets.h"
#include "engine/drawing/canvas_threads.h"
#include "engine/assets/image_runs.h"
#include "engine/world/world.h"

namespace {

const eng::Sprite* block() {
    static const eng::Sprite* s = [] {
        eng::Sprite sp;
        sp.name = "bench_block";
        sp.w = sp.h = 12;
        sp.mask_right = sp.mask_bottom = 12;
        eng::Image img;
        img.w = img.h = 12;
        img.px.assign(144, 0xFF3060C0);
        for (int i = 0; i < 12; ++i) img.px[i] = img.px[i * 12] = 0xFF102040;
        eng::find_runs(img);  // as a sprite decoded from its file has them
        sp.frames.push_back(std::move(img));
        return eng::assets::add_sprite(std::move(sp));
    }();
    return s;
}

class bench_wall : public eng::Instance {
    ENGINE_KIND_DECL(bench_wall)
public:
    bench_wall() { sprite = block(); solid = true; }
};

class bench_slider : public eng::Instance {
    ENGINE_KIND_DECL(bench_slider)
public:
    bench_slider() { sprite = block(); }
    void bounce(bench_wall&) {
        hspeed = -hspeed;
        vspeed = -vspeed;
    }
};
ENGINE_KIND(bench_wall, eng::Instance)
ENGINE_KIND(bench_slider, eng::Instance, eng::contact<&bench_slider::bounce>())

// 300 walls on the rim and in rows, sliders bouncing between them, all drawn
// at `alpha`.
void build_room(double scale, int sliders = 10, double alpha = 1) {
    eng::reset_world();
    eng::canvas_threads::set_count(0);  // as a run starts
    eng::RoomDef r;
    r.name = "Bench";
    r.width = 384;
    r.height = 216;
    r.view.w = 320;
    r.view.h = 180;
    eng::world().add_room(r);
    eng::world().set_render_scale(scale);
    eng::world().start();
    int walls = 0;
    for (int row = 0; row < 18 && walls < 300; ++row)
        for (int col = 0; col < 32 && walls < 300; ++col)
            if (row % 3 == 0 || col == 0 || col == 31) {
                eng::create<bench_wall>(col * 12, row * 12);
                ++walls;
            }
    for (int i = 0; i < sliders; ++i) {
        auto* s = eng::create<bench_slider>(24 + (i % 12) * 24, 12 + 36 * (i % 4) + 12 * (i / 12));
        s->hspeed = (i % 2) ? 6 : -6;
    }
    for (eng::Instance* p : eng::world().list()) p->alpha = alpha;
}

// Steps of the busy room, with every frame drawn (pixels:1) or none (pixels:0).
void BM_StepBusyRoom(benchmark::State& st) {
    build_room(2);
    if (st.range(0)) eng::world().set_pixels(eng::Pixels::EveryStep);
    for (auto _ : st) eng::world().step();
    st.SetItemsProcessed(st.iterations());
    st.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(st.iterations()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepBusyRoom)->ArgName("pixels")->Arg(0)->Arg(1);

// The collision phase of 300 walls and 20 cubes, with nothing drawn.
void BM_StepWallsAndTwentyCubes(benchmark::State& st) {
    build_room(2, 20);
    for (auto _ : st) eng::world().step();
    st.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(st.iterations()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepWallsAndTwentyCubes);

// One frame of the busy room drawn by our canvas, on one thread or several:
// its opaque sprites copied (translucent:0), or all of them laid at half
// alpha over what is below (translucent:1).
void BM_DrawFrame(benchmark::State& st) {
    build_room(static_cast<double>(st.range(0)), 10, st.range(2) ? 0.5 : 1);
    eng::canvas_threads::set_count(static_cast<int>(st.range(1)));
    for (auto _ : st) eng::world().draw_frame();
    st.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(st.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawFrame)
    ->ArgNames({"scale", "threads", "translucent"})
    ->ArgsProduct({{2, 6}, {1, 4}, {0, 1}});

// The same 310 sprites through SDL2's software renderer into a surface, like
// for like: copied where ours are opaque (SDL's blend mode none), blended at
// half alpha where ours are (SDL's blend, the texture's alpha at 128, which
// is what half of 255 rounds to on our side too).
void BM_SdlSoftwareFrame(benchmark::State& st) {
    const int scale = static_cast<int>(st.range(0));
    const bool translucent = st.range(1) != 0;
    build_room(scale);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 320 * scale, 180 * scale, 32,
                                                         SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* ren = SDL_CreateSoftwareRenderer(target);
    const eng::Image& img = block()->frames[0];
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(img.px.data()), img.w, img.h, 32, img.w * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(ren, src);
    SDL_SetTextureBlendMode(tex, translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (translucent) SDL_SetTextureAlphaMod(tex, 128);
    for (auto _ : st) {
        SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
        SDL_RenderClear(ren);
        for (eng::Instance* p : eng::world().list()) {
            SDL_Rect d{static_cast<int>(p->x * scale), static_cast<int>(p->y * scale), 12 * scale,
                       12 * scale};
            SDL_RenderCopy(ren, tex, nullptr, &d);
        }
        SDL_RenderFlush(ren);
    }
    st.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(st.iterations()),
                                                      benchmark::Counter::kIsRate);
    SDL_DestroyTexture(tex);
    SDL_FreeSurface(src);
    SDL_DestroyRenderer(ren);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_SdlSoftwareFrame)->ArgNames({"scale", "translucent"})->ArgsProduct({{2, 6}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
