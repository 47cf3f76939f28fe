#pragma once
// Running the game: in a window, or headless as fast as the machine allows,
// with an input script, dumps and screenshots at chosen steps.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

struct RunOptions {
    bool headless = false;
    bool count_pads = false;     // print the game controllers connected, then end
    std::string room;            // go there after the first room starts
    long steps = -1;             // headless: stop after this many steps (-1: until the game ends)
    std::string input_file;
    std::string save_dir;        // empty: the player's folder, or a fresh one when headless
    std::string log_file;
    std::string asset_dir = "assets";
    std::string rooms_dir = "rooms";
    double render_scale = 2;
    bool scale_given = false;    // --scale: the render scale stays; otherwise a window's follows its size
    bool draw_all = false;       // headless: draw every step's pixels, as a window does
    int draw_threads = 0;        // threads that draw a large frame; 0: the engine's choice
    std::vector<std::pair<long, std::string>> screenshots;  // step, file
    std::vector<std::pair<long, std::string>> dumps;        // step, file
    std::map<std::string, std::string> game_flags;          // flags the game registered
};

// A flag the game adds to the command line (`--level N`). Its value reaches the
// game through `run_flag`.
void register_flag(const std::string& name, const std::string& arg, const std::string& help);
// The value given for a game flag in this run, or "" when absent.
std::string run_flag(const std::string& name);
bool headless();
// The game found a bad value in its own flag (`--level 99`) and said so on
// stderr: a headless run then ends with exit code 2, so a script can tell.
void refuse_flag();

// Called once a run, after the first room has started and before `--room`
// is entered, so that a room entered from the command line is built on what
// the game's own flags chose. A game restart does not call it again.
void on_boot(std::function<void()> fn);

// Parses the command line; prints help or errors. Returns false to exit with `exit_code`.
bool parse_args(int argc, char** argv, RunOptions& out, int& exit_code);
// Runs until the game ends (window) or the steps run out (headless). Returns the exit code.
int run(const RunOptions& opts);

// One timed input event of a script: "STEP EVENT ARGS...".
struct ScriptEvent {
    long step;
    std::vector<std::string> words;
    int line;
};
// Reads a script; reports bad lines (file, line, problem) on stderr and skips
// them. `read_ok`, when given, tells whether the file could be read at all.
std::vector<ScriptEvent> read_script(const std::string& path, bool* read_ok = nullptr);
std::vector<ScriptEvent> parse_script(const std::string& text, const std::string& name);
// Applies the events of one step to the input layer (before that step runs).
void apply_script_step(const std::vector<ScriptEvent>& script, long step);

// Writes the JSON dump of the world: room, step, every instance in creation
// order, and under "audio" the mixer (mixer_json).
std::string dump_json();
std::string mixer_json();
bool write_dump(const std::string& path);
// Writes the last finished frame as a PNG, making the folders on its path.
bool write_screenshot(const std::string& path);

// Steps actually run in the last second of a windowed run; headless runs,
// which keep no clock, answer with the fixed rate.
double real_fps();

// Sets up assets, rooms and storage the same way for the game and the tests.
bool boot_engine(const RunOptions& opts);

}  // namespace eng
