// What the level checker's search pays for each state it visits: a snapshot
// of the world taken and put back, and the key read from the instances.
#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "engine/world/snapshot.h"
#include "effects/bg_lighting.h"
#include "effects/star_field.h"
#include "engine/world/world.h"
#include "level/cubo_player.h"
#include "tools/play_state.h"
#include "tools/shot_lines.h"

namespace {

// Level 9 as the checker plays it: without the star field and the darkness.
bool checker_world() {
    if (!bench_game::boot_level(9, 0.05)) return false;
    eng::destroy_all<field_star>();
    eng::destroy_all<bg_lighting>();
    bench_game::steps(200);
    return true;
}

void BM_CheckerSnapshotRestore(benchmark::State& state) {
    if (!checker_world()) state.SkipWithError("no level 9");
    const eng::Snapshot s = eng::Snapshot::take_without_pixels();
    for (auto _ : state) benchmark::DoNotOptimize(s.restore());
}
BENCHMARK(BM_CheckerSnapshotRestore)->Unit(benchmark::kMicrosecond);

void BM_CheckerSnapshotTake(benchmark::State& state) {
    if (!checker_world()) state.SkipWithError("no level 9");
    for (auto _ : state) benchmark::DoNotOptimize(eng::Snapshot::take_without_pixels());
}
BENCHMARK(BM_CheckerSnapshotTake)->Unit(benchmark::kMicrosecond);

void BM_CheckerPlayStateKey(benchmark::State& state) {
    if (!checker_world()) state.SkipWithError("no level 9");
    const int attempt = level_check::attempt_id();
    for (auto _ : state) benchmark::DoNotOptimize(level_check::read_play_state(attempt));
}
BENCHMARK(BM_CheckerPlayStateKey)->Unit(benchmark::kMicrosecond);

// Every wall a shot from where the player rests strikes first, over every aim.
void BM_CheckerShotLines(benchmark::State& state) {
    if (!checker_world()) state.SkipWithError("no level 9");
    const eng::Instance* p = eng::first<cubo_player>();
    for (auto _ : state) benchmark::DoNotOptimize(level_check::work_out_shot_lines(*p));
}
BENCHMARK(BM_CheckerShotLines)->Unit(benchmark::kMillisecond);

}  // namespace
