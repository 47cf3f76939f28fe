// A long run of random play, headless, that watches the process's memory.
//
//   build/cubo_soak [--steps N] [--seed S] [--every K] [--limit-mb M] [--scale N]
//
// It plays as a restless player would: keys pressed at random in the level
// select, in levels, on the pause and on the score board, so levels are
// entered, lost, restarted, finished and left again and again. Every K steps
// it prints the resident memory, the live surfaces and instances. Every frame
// is drawn, as in a window. The first half of the run is the warm-up (art and
// glyphs are made when first drawn); a leak shows as growth over the second
// half, and when that passes the limit it exits with 1, so it can stand in a
// script.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/drawing/draw.h"
#include "engine/io/input.h"
#include "engine/run/runner.h"
#include "engine/world/world.h"

namespace {

double resident_mb() {
    long pages_total = 0, pages_resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages_total, &pages_resident) != 2) pages_resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(pages_resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

// xorshift64*: the same run on every machine, whatever the clock says.
struct Dice {
    uint64_t s;
    uint64_t next() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return s * 2685821657736338717ULL;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
};

// What a restless player presses, weighted: mostly moves.
constexpr eng::Key kKeys[] = {
    eng::Key::Left,  eng::Key::Right, eng::Key::Up,    eng::Key::Down,  eng::Key::Left,
    eng::Key::Right, eng::Key::Up,    eng::Key::Down,  eng::Key::Enter, eng::Key::Space,
    eng::Key::Enter, eng::Key::Escape, eng::Key::M,    eng::Key::A,     eng::Key::D,
};

bool number_arg(const char* s, long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtol(s, &end, 10);
    return end != s && *end == '\0' && errno == 0 && out > 0;
}

}  // namespace

int main(int argc, char** argv) {
    long steps = 300000, seed = 1, every = 10000, limit_mb = 8, scale = 2;
    for (int i = 1; i < argc; i += 2) {  // each flag and its value
        long* target = nullptr;
        if (!std::strcmp(argv[i], "--steps")) target = &steps;
        else if (!std::strcmp(argv[i], "--seed")) target = &seed;
        else if (!std::strcmp(argv[i], "--every")) target = &every;
        else if (!std::strcmp(argv[i], "--limit-mb")) target = &limit_mb;
        else if (!std::strcmp(argv[i], "--scale")) target = &scale;
        if (!target || i + 1 >= argc || !number_arg(argv[i + 1], *target)) {
            std::fprintf(stderr,
                         "usage: cubo_soak [--steps N] [--seed S] [--every K] [--limit-mb M] "
                         "[--scale N]\n");
            return 2;
        }
    }

    char folder[] = "/tmp/cubo-soak-XXXXXX";
    if (!::mkdtemp(folder)) {
        std::perror("cubo_soak: cannot make a save folder");
        return 2;
    }
    eng::RunOptions o;
    o.headless = true;
    o.save_dir = folder;
    o.render_scale = static_cast<double>(scale);
    o.game_flags["--platform"] = "0";
    if (!eng::boot_engine(o)) return 2;
    eng::World& w = eng::world();
    w.set_pixels(eng::Pixels::EveryStep);  // every frame drawn, as in a window
    w.start();
    w.goto_room("Menu");

    Dice dice{static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15ULL + 1};
    eng::Key held = eng::Key::None;
    double first = -1, at_half = -1, peak = 0, peak_after_half = 0;
    std::printf("%9s  %-16s %8s %9s %10s\n", "step", "room", "rss MB", "surfaces", "instances");
    for (long s = 1; s <= steps && !w.ended(); ++s) {
        // A key goes down on about one step in six and comes up on the next.
        if (held != eng::Key::None) {
            eng::input::inject_key(held, false);
            held = eng::Key::None;
        } else if (dice.below(6) == 0) {
            held = kKeys[dice.below(static_cast<int>(std::size(kKeys)))];
            eng::input::inject_key(held, true);
        }
        w.step();
        // Random keys on the title's menu could end the run (its last entry
        // quits), so the run goes on to the level select as a player would.
        if (w.room_name() == "Title_Screen") w.goto_room("Menu");
        if (s % every == 0 || s == steps) {
            const double mb = resident_mb();
            if (first < 0) first = mb;
            if (mb > peak) peak = mb;
            if (at_half < 0 && s >= steps / 2) at_half = mb;
            if (at_half >= 0 && mb > peak_after_half) peak_after_half = mb;
            std::printf("%9ld  %-16s %8.1f %9zu %10zu\n", s, w.room_name().c_str(), mb,
                        eng::draw::surface_count(), w.live_count());
            std::fflush(stdout);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    const double growth = peak_after_half - at_half;
    std::printf("memory: %.1f MB at the first sample, %.1f MB at half the run, %.1f MB at most; "
                "over the second half it grew %.1f MB (limit %ld)\n",
                first, at_half, peak, growth, limit_mb);
    return growth > static_cast<double>(limit_mb) ? 1 : 0;
}
