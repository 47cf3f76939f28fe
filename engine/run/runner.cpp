#include "engine/run/runner.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include "engine/assets/assets.h"
#include "engine/assets/audio.h"
#include "engine/drawing/canvas_threads.h"
#include "engine/io/files.h"
#include "engine/io/input.h"
#include "engine/rooms/room_parse.h"
#include "engine/run/window.h"
#include "engine/world/world.h"

namespace eng {

namespace {

struct FlagInfo {
    std::string name, arg, help;
};
std::vector<FlagInfo>& flags() {
    static std::vector<FlagInfo> f;
    return f;
}
std::map<std::string, std::string>& flag_values() {
    static std::map<std::string, std::string> v;
    return v;
}
std::vector<std::function<void()>>& boot_hooks() {
    static std::vector<std::function<void()>> h;
    return h;
}
bool g_headless = true;
bool g_flag_refused = false;

// A whole number that fits a long: "99999999999999999999" is refused, not
// taken as the largest long.
bool parse_long(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (!end || *end != '\0' || errno == ERANGE) return false;
    out = v;
    return true;
}

// A finite number written in full: "nan", "inf" and "2x" are refused.
bool parse_real(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    if (!end || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool parse_at(const std::string& s, std::pair<long, std::string>& out) {
    size_t c = s.find(':');
    if (c == std::string::npos) return false;
    long step;
    if (!parse_long(s.substr(0, c), step) || step < 0 || c + 1 >= s.size()) return false;
    out = {step, s.substr(c + 1)};
    return true;
}

void print_help() {
    std::printf(
        "usage: cubo [options]\n"
        "  --headless             run with no window and no audio device, as fast as possible\n"
        "  --pads                 print how many game controllers are connected, then end\n"
        "  --room NAME            start the game as usual, then go to room NAME\n"
        "  --steps N              headless: stop after N steps\n"
        "  --input FILE           input script: one event a line, 'STEP EVENT ARGS'\n"
        "                         (key_down K, key_up K, key K, mouse_move X Y, mouse_down,\n"
        "                          mouse_up, click X Y, wheel up|down, touch X Y,\n"
        "                          pad_connect N, pad_disconnect N, pad_down N BUTTON,\n"
        "                          pad_up N BUTTON, pad_axis N AXIS VALUE)\n"
        "  --save-dir DIR         the game's storage folder for this run\n"
        "  --screenshot STEP:FILE write the frame after STEP as a PNG (repeatable)\n"
        "  --draw-all             headless: draw every step's frame, as the window does\n"
        "                         (otherwise only the steps a screenshot asks for)\n"
        "  --dump STEP:FILE       write the world after STEP as JSON (repeatable)\n"
        "  --log FILE             write the debug log to FILE instead of stderr\n"
        "  --scale N              render scale (default 2; without it a window draws at\n"
        "                         the whole multiple of the view that fills it best)\n"
        "  --threads N            threads that draw a large frame (1-16; default: up to 4,\n"
        "                         as the machine has them); the pixels are the same for any N\n"
        "  --assets DIR           asset folder (default assets)\n"
        "  --rooms DIR            room folder (default rooms)\n");
    for (const FlagInfo& f : flags())
        std::printf("  %-22s %s\n", (f.name + " " + f.arg).c_str(), f.help.c_str());
    std::printf("  --help                 this list\n");
}

// A data folder as given. A relative one that the working folder does not
// hold at all is looked for in the source tree (a run from the build folder),
// where it counts only when it has its own file (`probe`); otherwise the folder
// stays as typed, so a message names what the user asked for.
std::string data_dir(const std::string& want, const char* probe) {
    if (want.empty() || want[0] == '/') return want;
    std::error_code ec;
    if (std::filesystem::exists(want, ec) || ec) return want;
    const std::string in_tree = std::string(CUBO_SOURCE_DIR) + "/" + want;
    return std::filesystem::exists(in_tree + "/" + probe, ec) ? in_tree : want;
}

}  // namespace

void register_flag(const std::string& name, const std::string& arg, const std::string& help) {
    for (const FlagInfo& f : flags())
        if (f.name == name) return;
    flags().push_back({name, arg, help});
}

std::string run_flag(const std::string& name) {
    auto it = flag_values().find(name);
    return it == flag_values().end() ? "" : it->second;
}

bool headless() { return g_headless; }

void refuse_flag() { g_flag_refused = true; }

void on_boot(std::function<void()> fn) { boot_hooks().push_back(std::move(fn)); }

bool parse_args(int argc, char** argv, RunOptions& o, int& exit_code) {
    exit_code = 0;
    auto need = [&](int& i, std::string& out) {
        if (i + 1 >= argc) {
            std::fprintf(stderr, "cubo: %s needs a value (see --help)\n", argv[i]);
            exit_code = 2;
            return false;
        }
        out = argv[++i];
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i], v;
        if (a == "--help" || a == "-h") { print_help(); return false; }
        if (a == "--headless") { o.headless = true; continue; }
        if (a == "--draw-all") { o.draw_all = true; continue; }
        if (a == "--pads") { o.count_pads = true; continue; }
        bool known = true;
        if (a == "--room") { if (!need(i, o.room)) return false; }
        else if (a == "--steps") {
            if (!need(i, v)) return false;
            if (!parse_long(v, o.steps) || o.steps < 0) {
                std::fprintf(stderr, "cubo: --steps wants a whole number from 0 to %ld, not '%s'\n",
                             std::numeric_limits<long>::max(), v.c_str());
                exit_code = 2;
                return false;
            }
        } else if (a == "--input") { if (!need(i, o.input_file)) return false; }
        else if (a == "--save-dir") { if (!need(i, o.save_dir)) return false; }
        else if (a == "--log") { if (!need(i, o.log_file)) return false; }
        else if (a == "--assets") { if (!need(i, o.asset_dir)) return false; }
        else if (a == "--rooms") { if (!need(i, o.rooms_dir)) return false; }
        else if (a == "--scale") {
            if (!need(i, v)) return false;
            o.scale_given = true;
            if (!parse_real(v, o.render_scale) || o.render_scale < 1 || o.render_scale > 8) {
                std::fprintf(stderr, "cubo: --scale wants a number from 1 to 8, not '%s'\n", v.c_str());
                exit_code = 2;
                return false;
            }
        } else if (a == "--threads") {
            if (!need(i, v)) return false;
            long n = 0;
            if (!parse_long(v, n) || n < 1 || n > 16) {
                std::fprintf(stderr, "cubo: --threads wants a whole number from 1 to 16, not '%s'\n", v.c_str());
                exit_code = 2;
                return false;
            }
            o.draw_threads = static_cast<int>(n);
        } else if (a == "--screenshot" || a == "--dump") {
            if (!need(i, v)) return false;
            std::pair<long, std::string> at;
            if (!parse_at(v, at)) {
                std::fprintf(stderr, "cubo: %s wants STEP:FILE, not '%s'\n", a.c_str(), v.c_str());
                exit_code = 2;
                return false;
            }
            (a == "--dump" ? o.dumps : o.screenshots).push_back(at);
        } else {
            known = false;
        }
        if (known) continue;
        bool game_flag = false;
        for (const FlagInfo& f : flags()) {
            if (f.name != a) continue;
            game_flag = true;
            if (f.arg.empty()) o.game_flags[a] = "1";
            else if (!need(i, o.game_flags[a])) return false;
        }
        if (!game_flag) {
            std::fprintf(stderr, "cubo: unknown option '%s' (see --help)\n", a.c_str());
            exit_code = 2;
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- scripts

std::vector<ScriptEvent> parse_script(const std::string& text, const std::string& name) {
    std::vector<ScriptEvent> out;
    std::istringstream in(text);
    std::string line;
    int ln = 0;
    while (std::getline(in, line)) {
        ++ln;
        std::vector<std::string> w;
        std::string err;
        if (!split_words(line, w, err)) {
            std::fprintf(stderr, "%s:%d: %s; line skipped\n", name.c_str(), ln, err.c_str());
            continue;
        }
        if (w.empty()) continue;
        long step;
        if (w.size() < 2 || !parse_long(w[0], step) || step < 1) {
            std::fprintf(stderr, "%s:%d: a line is 'STEP EVENT ARGS' with STEP from 1; skipped\n",
                         name.c_str(), ln);
            continue;
        }
        const std::string& ev = w[1];
        size_t args = w.size() - 2;
        auto want = [&](size_t n) {
            if (args == n) return true;
            std::fprintf(stderr, "%s:%d: '%s' takes %zu argument%s; skipped\n", name.c_str(), ln,
                         ev.c_str(), n, n == 1 ? "" : "s");
            return false;
        };
        // Each argument is checked as the event reads it, so a typo is named
        // instead of being read as another pad, key or place.
        auto refuse = [&](const std::string& what) {
            std::fprintf(stderr, "%s:%d: %s; skipped\n", name.c_str(), ln, what.c_str());
            return false;
        };
        auto number = [&](size_t i) {
            double v = 0;
            return parse_real(w[i], v) || refuse("'" + w[i] + "' is not a number");
        };
        auto pad = [&]() {
            long n = -1;
            return (parse_long(w[2], n) && n >= 0 && n < kMaxPads) ||
                   refuse("pad '" + w[2] + "' is not a whole number from 0 to " +
                          std::to_string(kMaxPads - 1));
        };
        bool ok = false;
        if (ev == "key_down" || ev == "key_up" || ev == "key") {
            ok = want(1) && (key_from_name(w[2]) != Key::None || refuse("unknown key '" + w[2] + "'"));
        } else if (ev == "mouse_move" || ev == "click" || ev == "touch") {
            ok = want(2) && number(2) && number(3);
        } else if (ev == "mouse_down" || ev == "mouse_up") {
            ok = want(0);
        } else if (ev == "wheel") {
            ok = want(1) && (w[2] == "up" || w[2] == "down" || refuse("wheel goes up or down, not '" + w[2] + "'"));
        } else if (ev == "pad_connect") {
            ok = (args == 1 || args == 2 || refuse("'pad_connect' takes a pad and, after it, a name")) && pad();
        } else if (ev == "pad_disconnect") {
            ok = want(1) && pad();
        } else if (ev == "pad_down" || ev == "pad_up") {
            ok = want(2) && pad() &&
                 (pad_button_from_name(w[3]) != PadButton::Count || refuse("unknown pad button '" + w[3] + "'"));
        } else if (ev == "pad_axis") {
            ok = want(3) && pad() &&
                 (pad_axis_from_name(w[3]) != PadAxis::Count || refuse("unknown pad axis '" + w[3] + "'")) &&
                 number(4);
        } else {
            refuse("unknown event '" + ev + "'");
        }
        if (ok) out.push_back({step, w, ln});
    }
    return out;
}

std::vector<ScriptEvent> read_script(const std::string& path, bool* read_ok) {
    std::string text, why;
    const bool ok = files::read_all(path, text, &why);
    if (read_ok) *read_ok = ok;
    if (!ok) {
        std::fprintf(stderr, "cubo: cannot read input script %s: %s\n", path.c_str(), why.c_str());
        return {};
    }
    return parse_script(text, path);
}

void apply_script_step(const std::vector<ScriptEvent>& script, long step) {
    for (const ScriptEvent& e : script) {
        const std::vector<std::string>& w = e.words;
        const std::string& ev = w[1];
        auto num = [&](size_t i) { return std::atof(w[i].c_str()); };
        if (e.step == step - 1 && (ev == "key" || ev == "click" || ev == "touch")) {
            // The second half of a press: released one step later.
            if (ev == "key") input::inject_key(key_from_name(w[2]), false);
            else input::inject_mouse_button(false);
        }
        if (e.step != step) continue;
        if (ev == "key_down" || ev == "key") input::inject_key(key_from_name(w[2]), true);
        else if (ev == "key_up") input::inject_key(key_from_name(w[2]), false);
        else if (ev == "mouse_move") input::inject_mouse_move(num(2), num(3));
        else if (ev == "click" || ev == "touch") {
            input::inject_mouse_move(num(2), num(3));
            input::inject_mouse_button(true);
        } else if (ev == "mouse_down") input::inject_mouse_button(true);
        else if (ev == "mouse_up") input::inject_mouse_button(false);
        else if (ev == "wheel") input::inject_wheel(w[2] == "up" ? 1 : -1);
        else if (ev == "pad_connect") input::inject_pad_connect(std::atoi(w[2].c_str()), w.size() > 3 ? w[3] : "pad");
        else if (ev == "pad_disconnect") input::inject_pad_disconnect(std::atoi(w[2].c_str()));
        else if (ev == "pad_down" || ev == "pad_up")
            input::inject_pad_button(std::atoi(w[2].c_str()), pad_button_from_name(w[3]), ev == "pad_down");
        else if (ev == "pad_axis")
            input::inject_pad_axis(std::atoi(w[2].c_str()), pad_axis_from_name(w[3]), num(4));
    }
}

// ---------------------------------------------------------------- output

// The mixer as tests and people read it: the master gain and every voice
// that plays or waits paused, with its sound's gain now and where it fades to.
std::string mixer_json() {
    std::ostringstream o;
    o << "{\"master\": ";
    json_number(o, audio::master());
    o << ", \"sounds\": [";
    bool first = true;
    for (const audio::VoiceState& v : audio::voices()) {
        o << (first ? "\n" : ",\n") << "    {\"name\": ";
        json_string(o, v.sound);
        o << ", \"gain\": ";
        json_number(o, v.gain);
        o << ", \"target\": ";
        json_number(o, v.target);
        o << ", \"loop\": " << (v.loop ? "true" : "false")
          << ", \"paused\": " << (v.paused ? "true" : "false") << "}";
        first = false;
    }
    o << (first ? "]}" : "\n  ]}");
    return o.str();
}

std::string dump_json() {
    World& w = world();
    std::ostringstream o;
    o << "{\n  \"room\": \"" << w.room_name() << "\",\n  \"step\": " << w.steps()
      << ",\n  \"room_width\": " << w.room_width() << ",\n  \"room_height\": " << w.room_height()
      << ",\n  \"instances\": [\n";
    bool first = true;
    for (Instance* p : w.list()) {
        if (p->destroyed()) continue;
        o << (first ? "" : ",\n") << "    {" << instance_json(*p) << "}";
        first = false;
    }
    o << "\n  ],\n  \"audio\": " << mixer_json() << "\n}\n";
    return o.str();
}

bool write_dump(const std::string& path) {
    std::ofstream f(path, std::ios::binary);
    if (f) {
        f << dump_json();
        f.close();  // a full disk shows only once the last of it is written out
    }
    if (!f) {
        std::fprintf(stderr, "cubo: cannot write dump %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool write_screenshot(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) {
            std::fprintf(stderr, "cubo: cannot make the folder %s: %s\n", parent.string().c_str(),
                         ec.message().c_str());
            return false;
        }
    }
    return assets::write_png(path, world().frame().image());
}

namespace {
double g_real_fps = kStepsPerSecond;
}

double real_fps() { return g_headless ? kStepsPerSecond : g_real_fps; }

// ---------------------------------------------------------------- running

namespace {
// The drawing threads share the game's one heap. glibc gives each thread
// that allocates a heap of its own, and a light's gradient is often made on
// a drawing thread and let go on another: each such heap then keeps memory
// of its own that no other reuses (the final cutscene at full HD on four
// drawing threads held some 40 MB more than on one). The drawing threads'
// other allocations are a few small ones a frame, served from each
// thread's own cache without the heap's lock.
void share_one_heap() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}
}  // namespace

bool boot_engine(const RunOptions& o) {
    share_one_heap();
    g_headless = o.headless;
    g_flag_refused = false;
    flag_values() = o.game_flags;
    if (!o.log_file.empty()) log_to_file(o.log_file);
    if (!o.save_dir.empty()) {
        files::set_storage_dir(o.save_dir);
    } else if (o.headless && !files::use_fresh_storage_dir()) {
        // A headless run never falls back on the player's own save.
        std::fprintf(stderr, "cubo: no save folder for this run; give one with --save-dir\n");
        return false;
    }
    files::remove_stale_temporaries();
    // Without its manifest the game knows neither the size nor the touch area
    // of anything it draws, and every room that names a sprite is refused: it
    // does not start at all rather than in whichever room is left.
    const std::string asset_dir = data_dir(o.asset_dir, "manifest.txt");
    std::string manifest, why;
    if (!files::read_all(asset_dir + "/manifest.txt", manifest, &why)) {
        std::fprintf(stderr, "cubo: %s is no assets folder: %s/manifest.txt cannot be read (%s)\n",
                     o.asset_dir.c_str(), o.asset_dir.c_str(), why.c_str());
        return false;
    }
    assets::load_manifest(asset_dir);
    reset_world();
    input::reset();
    audio::reset();
    window::forget_headless_size();
    World& w = world();
    w.set_render_scale(o.render_scale);
    canvas_threads::set_count(o.draw_threads);
    w.set_pixels(o.headless && !o.draw_all ? Pixels::OnRequest : Pixels::EveryStep);
    bool rooms_ok = w.load_rooms(data_dir(o.rooms_dir, "order.txt"));
    if (w.rooms().empty()) {
        std::fprintf(stderr, "cubo: no room could be read\n");
        return false;
    }
    if (!rooms_ok) std::fprintf(stderr, "cubo: going on with the rooms that could be read\n");
    return true;
}

namespace {
void start_world(const RunOptions& o) {
    World& w = world();
    w.start();
    for (auto& h : boot_hooks()) h();
    if (!o.room.empty() && !w.goto_room(o.room)) {
        std::fprintf(stderr, "cubo: room '%s' does not exist; staying in %s\n", o.room.c_str(),
                     w.room_name().c_str());
        refuse_flag();
    }
}

// A window grown or shrunk draws its frames at the render scale that fills
// it best: the art keeps its full detail at any size, and the frame is shown
// at its own size or a whole multiple of it.
void follow_the_window(World& w) {
    constexpr int kLargestScale = 8;
    const int fits = window::fitting_render_scale(kLargestScale);
    if (fits > 0 && fits != w.render_scale()) w.set_render_scale(fits);
}

// False when a dump or a screenshot of this step could not be written.
bool outputs_at(const RunOptions& o, long step) {
    bool ok = true;
    for (const auto& [s, file] : o.dumps)
        if (s == step) ok = write_dump(file) && ok;
    for (const auto& [s, file] : o.screenshots)
        if (s == step) ok = write_screenshot(file) && ok;
    return ok;
}
}  // namespace

int run(const RunOptions& o) {
    if (o.count_pads) {
        // The pads the game would see, its own mappings file included.
        if (!o.save_dir.empty()) files::set_storage_dir(o.save_dir);
        std::printf("%d\n", window::connected_pads());
        return 0;
    }
    if (!boot_engine(o)) return 1;
    std::vector<ScriptEvent> script;
    bool script_ok = true;
    if (!o.input_file.empty()) script = read_script(o.input_file, &script_ok);
    // A script or a value the run cannot use ends a headless run, after its
    // message, so whatever called it can tell; a window run goes on.
    if (o.headless && !script_ok) return 2;
    World& w = world();
    if (!o.headless) {
        const View& v = w.rooms().front().view;
        if (!window::open("Cubo", v.port_w, v.port_h)) {
            std::fprintf(stderr, "cubo: no window could be opened; try --headless\n");
            return 1;
        }
        audio::open_device();
    }
    start_world(o);
    if (o.headless && g_flag_refused) return 2;
    w.draw_frame();
    // A dump or a screenshot that could not be written ends a headless run
    // with 2 as well, once it has run its steps.
    bool outputs_ok = outputs_at(o, 0);
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    const auto period = std::chrono::microseconds(1000000 / kStepsPerSecond);
    auto second_start = clock::now();
    int steps_this_second = 0;
    for (long step = 1; !w.ended(); ++step) {
        if (o.headless && o.steps >= 0 && step > o.steps) break;
        if (!o.headless && !window::pump_events()) break;
        if (!o.headless && !o.scale_given) follow_the_window(w);
        apply_script_step(script, step);
        for (const auto& shot : o.screenshots)
            if (shot.first == step) w.request_pixels();
        w.step();
        outputs_ok = outputs_at(o, step) && outputs_ok;
        if (!o.headless) {
            window::present(w.frame());
            ++steps_this_second;
            auto since = clock::now() - second_start;
            if (since >= std::chrono::seconds(1)) {
                g_real_fps = steps_this_second / std::chrono::duration<double>(since).count();
                steps_this_second = 0;
                second_start = clock::now();
            }
            next += period;
            auto now = clock::now();
            if (next > now) std::this_thread::sleep_until(next);
            else if (now - next > period * 5) next = now;  // fell behind: do not race to catch up
        }
    }
    if (!o.headless) {
        audio::close_device();
        window::close();
    }
    return o.headless && !outputs_ok ? 2 : 0;
}

}  // namespace eng
