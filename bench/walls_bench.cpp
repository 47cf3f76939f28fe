// The walls' costs on the room of every wall kind (98 walls): a step with
// every wall at rest, which must cost a few field tests a wall, against a
// step that serves a view switch, when every wall re-tiles from its four
// neighbouring cells.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "level/view_receiver.h"
#include "walls/cubo_wall_master.h"

namespace {

bool enter_wall_room() {
    if (!bench_game::boot(2, "Test_Walls")) return false;
    bench_game::steps(150);  // past the opening fade
    return eng::exists<cubo_wall_master>();
}

void BM_WallsAtRest(benchmark::State& st) {
    if (!enter_wall_room()) {
        st.SkipWithError("Test_Walls did not start");
        return;
    }
    for (auto _ : st) eng::world().step();
    st.counters["walls"] = eng::count<cubo_wall_master>();
}
BENCHMARK(BM_WallsAtRest)->Unit(benchmark::kMicrosecond);

// Between the flat and the 2.5D view and back: each step applies the view
// and re-tiles every wall.
void BM_WallsServeAViewSwitch(benchmark::State& st) {
    if (!enter_wall_room()) {
        st.SkipWithError("Test_Walls did not start");
        return;
    }
    double by = 1;
    for (auto _ : st) {
        eng::for_each<cubo_wall_master>([&](cubo_wall_master& w) {
            w.push_view(by);
            w.HD = clamp_view(w.HD);
        });
        by = -by;
        eng::world().step();
    }
    st.counters["walls"] = eng::count<cubo_wall_master>();
}
BENCHMARK(BM_WallsServeAViewSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace
