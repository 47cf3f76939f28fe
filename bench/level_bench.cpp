// The real game's costs, on real rooms: a level's step with its frame drawn at
// the default scale and at full HD, the light map alone, the stored solution
// replayed headless, text boxes typing, a room full of breaking walls and a big
// explosion's frames.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/bench_game.h"
#include "effects/bg_lighting.h"
#include "level/light_cut.h"
#include "engine/drawing/canvas_threads.h"
#include "engine/drawing/draw.h"
#include "core/core_data.h"
#include "levelselect/level_entry.h"
#include "walls/cubo_wall_master.h"

namespace {

// Steps into a level before timing: the opening fade is over and the goal's
// particles are flying, as for most of a level's play.
constexpr int kWarmSteps = 200;

double steps_rate(benchmark::State& st, double steps_per_iteration) {
    return static_cast<double>(st.iterations()) * steps_per_iteration;
}

// Step and frame at a render scale, with the frame's large calls drawn on one
// thread or shared by several.
void BM_Level9StepAndDraw(benchmark::State& st) {
    if (!bench_game::boot_level(9, static_cast<double>(st.range(0)))) {
        st.SkipWithError("Level_9 did not start");
        return;
    }
    eng::canvas_threads::set_count(static_cast<int>(st.range(1)));
    eng::world().set_pixels(eng::Pixels::EveryStep);
    bench_game::steps(kWarmSteps);
    for (auto _ : st) eng::world().step();
    st.counters["steps_per_s"] = benchmark::Counter(steps_rate(st, 1), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Level9StepAndDraw)
    ->ArgNames({"scale", "threads"})
    ->ArgsProduct({{2, 6}, {1, 2, 4}})
    ->Unit(benchmark::kMillisecond);

// The same steps headless, with no frame asked for: the simulation and every
// draw handler, without the pixels.
void BM_Level9StepWithoutPixels(benchmark::State& st) {
    if (!bench_game::boot_level(9, 2)) {
        st.SkipWithError("Level_9 did not start");
        return;
    }
    bench_game::steps(kWarmSteps);
    for (auto _ : st) eng::world().step();
    st.counters["steps_per_s"] = benchmark::Counter(steps_rate(st, 1), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Level9StepWithoutPixels)->Unit(benchmark::kMicrosecond);

// One step's light map of Level_9 without the rest of the level: the refill,
// the five cuts of 128 (both cubes, the key, the goal and its shadow) and the
// subtract composite over the frame.
void BM_LightMap(benchmark::State& st) {
    if (!bench_game::boot_level(9, static_cast<double>(st.range(0)))) {
        st.SkipWithError("Level_9 did not start");
        return;
    }
    eng::canvas_threads::set_count(static_cast<int>(st.range(1)));
    eng::world().set_pixels(eng::Pixels::EveryStep);  // a frame of real pixels to lay the map on
    bench_game::steps(kWarmSteps);
    bg_lighting* dark = eng::first<bg_lighting>();
    if (!dark) {
        st.SkipWithError("Level_9 has no darkness");
        return;
    }
    const double lights[5][2] = {{118, 42}, {166, 42}, {82, 114}, {202, 138}, {206, 146}};
    for (auto _ : st) {
        dark->on_step();
        for (const auto& l : lights) add_light(l[0], l[1], 128, 128);
        dark->on_draw();
        benchmark::DoNotOptimize(eng::world().frame().pixel(0, 0));
    }
}
BENCHMARK(BM_LightMap)
    ->ArgNames({"scale", "threads"})
    ->ArgsProduct({{2, 6}, {1, 4}})
    ->Unit(benchmark::kMicrosecond);

// The final cutscene at full HD once its player has burst into lights: from
// step 300, some seventy lights that move and shrink each step, none cut the
// same way twice, each step drawn. The time is sixty steps'.
void BM_FinalCutsceneLights(benchmark::State& st) {
    constexpr int kFrom = 300, kSteps = 60;
    for (auto _ : st) {
        st.PauseTiming();
        const bool ok = bench_game::boot_level(61, 6);
        if (ok) {
            eng::canvas_threads::set_count(static_cast<int>(st.range(0)));
            bench_game::steps(kFrom);  // without pixels: the cutscene's own pace
            eng::world().set_pixels(eng::Pixels::EveryStep);
        }
        st.ResumeTiming();
        if (!ok) {
            st.SkipWithError("Level_61 did not start");
            return;
        }
        bench_game::steps(kSteps);
    }
    st.counters["steps_per_s"] = benchmark::Counter(steps_rate(st, kSteps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FinalCutsceneLights)->ArgName("threads")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

// The costliest effect drawn: a big explosion's sixteen frames over Level_9,
// its body blown up to 41.5 times with its flash, streaks, debris and light,
// over the level with its star field, grid and backdrop. The time is a frame's.
void BM_BigExplosionFrames(benchmark::State& st) {
    if (!bench_game::boot_level(9, static_cast<double>(st.range(0)))) {
        st.SkipWithError("Level_9 did not start");
        return;
    }
    bench_game::steps(kWarmSteps);
    eng::world().set_pixels(eng::Pixels::EveryStep);
    const eng::Kind* big = eng::find_kind("Explosion_Big");
    for (auto _ : st) {
        eng::world().create(*big, 118, 42);
        bench_game::steps(16);
    }
    st.counters["frames_per_s"] = benchmark::Counter(steps_rate(st, 16), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BigExplosionFrames)->ArgName("scale")->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

// The stored solution of Level_9 played from the level's entry to the score
// board and beyond, as the tests and the replays run it headless, with every
// frame drawn (pixels:1) or none (pixels:0).
void BM_Level9Replay(benchmark::State& st) {
    const auto script = eng::read_script(bench_game::solution_file(9));
    const long last = script.empty() ? 0 : script.back().step + 150;
    for (auto _ : st) {
        st.PauseTiming();
        const bool ok = bench_game::boot_level(9, 2);
        if (st.range(0)) eng::world().set_pixels(eng::Pixels::EveryStep);
        st.ResumeTiming();
        if (!ok) {
            st.SkipWithError("Level_9 did not start");
            return;
        }
        for (long s = 1; s <= last; ++s) {
            eng::apply_script_step(script, s);
            eng::world().step();
        }
    }
    st.counters["steps_per_s"] =
        benchmark::Counter(steps_rate(st, static_cast<double>(last)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Level9Replay)->ArgName("pixels")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The two reference text boxes of the dialog test room typing their lines.
void BM_TextBoxTyping(benchmark::State& st) {
    if (!bench_game::boot(static_cast<double>(st.range(0)), "Dialog_Test")) {
        st.SkipWithError("Dialog_Test did not start");
        return;
    }
    eng::world().set_pixels(eng::Pixels::EveryStep);
    bench_game::steps(40);  // both boxes open and typing
    for (auto _ : st) eng::world().step();
    st.counters["steps_per_s"] = benchmark::Counter(steps_rate(st, 1), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextBoxTyping)->ArgName("scale")->Arg(2)->Arg(6)->Unit(benchmark::kMicrosecond);

// A paragraph of the size a text box shows, wrapped and drawn into the frame.
void BM_TextDraw(benchmark::State& st) {
    if (!bench_game::boot(static_cast<double>(st.range(0)), "Dialog_Test")) {
        st.SkipWithError("Dialog_Test did not start");
        return;
    }
    const char* text =
        "Slide the cube until something stops it. Bring every cube into the goal, and "
        "mind the copycats: they repeat every move you make.#Press Space to go on.";
    eng::world().draw_frame();  // an opaque frame to write on, as in play
    eng::draw::set_font(2);
    eng::draw::set_colour(eng::c_white);
    for (auto _ : st) eng::draw::text_ext(20, 20, text, -1, 280);
    eng::draw::reset_state();
}
BENCHMARK(BM_TextDraw)->ArgName("scale")->Arg(2)->Arg(6)->Unit(benchmark::kMicrosecond);

// A hundred walls of Level_9 broken in one step: their bursts, lights and
// counter pop-ups, stepped and drawn until they are gone.
void BM_HundredBreakingWalls(benchmark::State& st) {
    constexpr int kSteps = 20;  // the longest burst lives 16 steps
    if (!bench_game::boot_level(9, 2)) {
        st.SkipWithError("Level_9 did not start");
        return;
    }
    eng::world().set_pixels(eng::Pixels::EveryStep);
    bench_game::steps(kWarmSteps);
    for (auto _ : st) {
        st.PauseTiming();
        for (int i = 0; i < 100; ++i) {
            auto* w = eng::create<cubo_wall_master>(76 + (i % 14) * 12, 36 + (i / 14) * 12);
            w->hp = 0;
        }
        st.ResumeTiming();
        bench_game::steps(kSteps);
    }
    st.counters["steps_per_s"] =
        benchmark::Counter(steps_rate(st, kSteps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HundredBreakingWalls)->Unit(benchmark::kMillisecond);

// A level entered as a player enters it, with its first step drawn at full
// HD on one drawing thread: restarted again and again (next:0), or "next"
// from each of world 1's levels to the following one, round and round
// (next:1). The first round's slowest entry is the one a player meets.
void BM_LevelEntry(benchmark::State& st) {
    const bool next = st.range(0) == 1;
    if (!bench_game::boot_level(1, 6)) {
        st.SkipWithError("Level_1 did not start");
        return;
    }
    eng::canvas_threads::set_count(1);
    eng::world().set_pixels(eng::Pixels::EveryStep);
    bench_game::steps(30);
    int level = 1, entries = 0;
    double first_round = 0;
    for (auto _ : st) {
        const double t0 = bench_game::cpu_ms();
        if (next) {
            level = level % 9 + 1;
            enter_level_room(core_data(), level);
        } else {
            eng::world().restart_room();
        }
        eng::world().step();
        if (++entries < 9) first_round = std::max(first_round, bench_game::cpu_ms() - t0);
    }
    st.counters["first_round_max_ms"] = first_round;
}
BENCHMARK(BM_LevelEntry)->ArgName("next")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What a player waits for: the game started as a new process, cold, to its
// first frame as the window would show it (the manifest and the rooms read,
// the first room started, its first step drawn), then ended. Headless only
// leaves out the window and the audio device.
void BM_BootToFirstFrame(benchmark::State& st) {
    const std::string src = CUBO_SOURCE_DIR;
    const std::vector<std::string> args = {CUBO_EXE,  "--headless",    "--draw-all",
                                           "--steps", "1",             "--save-dir",
                                           bench_game::save_dir(),     "--assets",
                                           src + "/assets",            "--rooms",
                                           src + "/rooms"};
    for (auto _ : st) {
        if (!bench_game::run_quietly(args)) {
            st.SkipWithError("the game did not start");
            return;
        }
    }
}
BENCHMARK(BM_BootToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A boot inside a running process whose art is already built, as every test
// that starts the game pays it: the rooms read, the first room started and drawn.
void BM_BootAgain(benchmark::State& st) {
    if (!bench_game::boot(2)) {
        st.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : st) {
        bench_game::boot(2);
        eng::world().draw_frame();
    }
}
BENCHMARK(BM_BootAgain)->Unit(benchmark::kMillisecond);

}  // namespace
