// The window's present: a finished full-HD frame uploaded to the window's
// texture and copied to the screen, as every step of a played game does. It
// runs on SDL's dummy video driver (or whatever SDL_VIDEODRIVER names), whose
// window SDL draws with its software renderer: the present's own cost on the
// processor, with no graphics card to take any of it. The driver and the
// renderer are named in the benchmark's label.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/drawing/canvas.h"
#include "engine/run/window.h"

namespace {

// A full-HD frame with something on it: an upload costs the same whatever
// the colours, but a frame of one colour might be taken a shortcut with.
eng::Canvas full_hd_frame() {
    eng::Canvas frame(320, 180, 6);
    frame.clear(0x203040, 1);
    for (int i = 0; i < 40; ++i)
        frame.fill_rect(i * 8, i * 4, i * 8 + 30, i * 4 + 20, eng::rgb(i * 6, 255 - i * 6, 128), 1,
                        eng::Blend::Normal);
    return frame;
}

// One present of a 1920x1080 frame into a window of w x h (the frame's own
// size, or a smaller window it is scaled down into, letterboxed).
void BM_WindowPresent(benchmark::State& st) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);  // a driver named outside stands
    const int w = static_cast<int>(st.range(0)), h = static_cast<int>(st.range(1));
    if (!eng::window::open("cubo bench", w, h)) {
        st.SkipWithError("SDL cannot make a window here");
        return;
    }
    const eng::Canvas frame = full_hd_frame();
    eng::window::present(frame);  // the texture is made on the first present
    for (auto _ : st) eng::window::present(frame);
    st.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + ", " + eng::window::renderer_name());
    st.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(st.iterations()),
                                                      benchmark::Counter::kIsRate);
    eng::window::close();
}
BENCHMARK(BM_WindowPresent)->ArgNames({"w", "h"})->Args({1920, 1080})->Args({1280, 720})
    ->Unit(benchmark::kMillisecond);

}  // namespace
