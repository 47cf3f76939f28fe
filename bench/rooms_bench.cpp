// Every room of the game played as a player meets it, each step drawn as the
// window draws it, on one drawing thread: the intro, the title and its menu,
// the level select, the options, every level from its stored solution, the
// world cutscene and the final one, their lines read and closed. For each
// room: its steps, the first of them (the room's entry, its art prepared),
// and the mean and the slowest of the others, in CPU time of the process.
// Each room is played a few times over (the same steps each time: the game
// runs the same from the same input) and each step counts at its least, so a
// step the machine's other work slowed is not taken for a costly one.
//
//   build/cubo_bench --benchmark_filter=BM_EveryRoom --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_game.h"
#include "core/core_data.h"
#include "engine/drawing/canvas_threads.h"
#include "engine/io/input.h"
#include "engine/run/runner.h"
#include "engine/world/world.h"
#include "special/cutscene_dialog.h"

namespace {

constexpr int kRuns = 3;
// A slow reader takes this long over a cutscene's line once it is all shown,
// so the final glow's long tail is played too.
constexpr int kReadingSteps = 150;

using bench_game::cpu_ms;

// A fresh save each run, so every run plays the same; `text` is what it holds.
void fresh_save(const std::string& text) {
    const std::filesystem::path dir = bench_game::save_dir();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
    std::filesystem::create_directories(dir, ec);  // in case someone swept the scratch folders away
    if (!text.empty()) std::ofstream(dir / "GameSaved_Data") << text;
}

struct Play {
    std::string name;
    std::function<bool(double scale)> enter;  // boots the game and enters the room
    std::string script;                       // input, step 1 being the room's first
    long most;                                // steps at most, if the room is not left first
    bool reads_lines = false;                 // closes a cutscene's lines as a reader does
};

bool boot_room(double scale, const char* room) {
    fresh_save("");
    return bench_game::boot(scale, room);
}

bool boot_level(double scale, int n) {
    fresh_save("");
    return bench_game::boot_level(n, scale);
}

// The world cutscene as the end of world 1's ninth level brings it on.
bool boot_world_cutscene(double scale) {
    fresh_save("");
    if (!bench_game::boot(scale)) return false;
    if (CoreData* c = eng::first<CoreData>()) c->current_level = 9;
    return eng::world().goto_room("Level_Cutscene_A");
}

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every level of the first game with a stored solution, in order: a level
// that lands with its solution is measured from that day on.
std::vector<int> stored_levels() {
    std::vector<int> n;
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::path(CUBO_SOURCE_DIR) / "tests" / "solutions";
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = e.path().stem().string();
        if (name.rfind("Level_", 0) != 0) continue;
        const std::string number = name.substr(6);
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos)
            n.push_back(std::stoi(number));
    }
    std::sort(n.begin(), n.end());
    return n;
}

std::vector<Play> plays() {
    std::vector<Play> p;
    p.push_back({"Intro_Screen", [](double s) { fresh_save(""); return bench_game::boot(s); }, "", 3000});
    // The prompt answered, the menu gone over, "play" taken.
    p.push_back({"Title_Screen", [](double s) { return boot_room(s, "Title_Screen"); },
                 "60 key Space\n100 key Down\n115 key Down\n130 key Down\n150 key Up\n165 key Up\n180 key Up\n"
                 "220 key Enter\n",
                 600});
    // Over the levels, to the next world and back.
    p.push_back({"Menu", [](double s) { return boot_room(s, "Menu"); },
                 "20 key Right\n26 key Right\n32 key Down\n38 key Right\n44 key Down\n50 key Right\n"
                 "56 key Right\n62 key Right\n90 key Left\n96 key Up\n102 key Up\n",
                 300});
    // Down the rows, a setting changed and changed back.
    p.push_back({"Options", [](double s) { return boot_room(s, "Options"); },
                 "20 key Down\n40 key Down\n60 key Right\n80 key Left\n100 key Up\n120 key Up\n", 240});
    for (int n : stored_levels()) {
        const std::string script = read_file(bench_game::solution_file(n));
        p.push_back({"Level_" + std::to_string(n), [n](double s) { return boot_level(s, n); }, script, 2000});
    }
    p.push_back({"Level_Cutscene_A", boot_world_cutscene, "", 3000, true});
    p.push_back({"Level_61", [](double s) { return boot_level(s, 61); }, "", 4000, true});
    return p;
}

// Presses Space for a cutscene's line once it has been shown for a while.
class Reader {
public:
    void before_step() {
        if (released_) {
            eng::input::inject_key(eng::Key::Space, false);
            released_ = false;
        }
        const auto* d = eng::first<cutscene_unlocked_level_dialog>();
        if (!d || d->dialog_box_ready != 1 || !d->line_complete() || d->close_dialog_box != 0) {
            shown_ = 0;
            return;
        }
        if (++shown_ < kReadingSteps) return;
        eng::input::inject_key(eng::Key::Space, true);
        released_ = true;
        shown_ = 0;
    }

private:
    int shown_ = 0;
    bool released_ = false;
};

// One play of the room: each step's CPU time.
std::vector<double> play_once(const Play& play, double scale, bool& ok) {
    std::vector<double> ms;
    ok = play.enter(scale);
    if (!ok) return ms;
    eng::canvas_threads::set_count(1);
    eng::World& w = eng::world();
    w.set_pixels(eng::Pixels::EveryStep);
    const std::string room = w.room_name();
    const auto script = eng::parse_script(play.script, play.name);
    Reader reader;
    for (long s = 1; s <= play.most && w.room_name() == room; ++s) {
        eng::apply_script_step(script, s);
        if (play.reads_lines) reader.before_step();
        const double t0 = cpu_ms();
        w.step();
        ms.push_back(cpu_ms() - t0);
    }
    return ms;
}

void BM_EveryRoom(benchmark::State& st, const Play& play, double scale) {
    for (auto _ : st) {
        std::vector<double> least;
        for (int r = 0; r < kRuns; ++r) {
            bool ok = false;
            const std::vector<double> ms = play_once(play, scale, ok);
            if (!ok || (r > 0 && ms.size() != least.size())) {
                st.SkipWithError(ok ? "the room played differently" : "the room did not start");
                return;
            }
            if (r == 0) least = ms;
            for (size_t i = 0; i < ms.size(); ++i) least[i] = std::min(least[i], ms[i]);
        }
        if (least.size() < 2) {
            st.SkipWithError("the room was left at once");
            return;
        }
        double sum = 0, worst = 0;
        size_t at = 1;
        for (size_t i = 1; i < least.size(); ++i) {
            sum += least[i];
            if (least[i] > worst) {
                worst = least[i];
                at = i;
            }
        }
        const double mean = sum / static_cast<double>(least.size() - 1);
        st.SetIterationTime(mean / 1e3);
        st.counters["steps"] = static_cast<double>(least.size());
        st.counters["first_ms"] = least[0];
        st.counters["mean_ms"] = mean;
        st.counters["max_ms"] = worst;
        st.counters["max_step"] = static_cast<double>(at + 1);
    }
}

const bool registered = [] {
    static const std::vector<Play> all = plays();
    for (double scale : {6.0, 2.0})
        for (const Play& p : all)
            benchmark::RegisterBenchmark(
                ("BM_EveryRoom/" + p.name + "/scale:" + std::to_string(static_cast<int>(scale))).c_str(),
                [&p, scale](benchmark::State& st) { BM_EveryRoom(st, p, scale); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
