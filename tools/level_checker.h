#pragma once
// The level checker: plays a level room in the real game, headless and
// without pixels, and searches every way the game lets a player finish it.
// From each state it tries every key (a move key, a view key, both) and
// waiting one step, so presses made while another cube still slides, presses
// into walls, the view switch, arrivals that a copycat rescues within the
// closing fade and finishes after a crash are all found because the game
// itself plays them. Shots are taken one hit point at a time whenever a step
// looks at a wall one could have struck (shot_credit.h), and the goal's turn
// wherever it decides a contact (goal_phases.h). States are told apart by the
// key of play_state.h and searched in order of counted moves, so the first
// finish of each kind is its shortest.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace level_check {

// `open_levels` for a player who comes back with every level of the game open.
constexpr int kEveryLevelOpen = -1;

struct CheckOptions {
    std::string rooms_dir = "rooms";  // the engine's room folder (order.txt and the rooms)
    std::string asset_dir = "assets";
    size_t max_states = 0;  // stop after this many states (0: search them all)
    // Stop when the process holds more than this (0: no bound), so that a
    // search that outgrows its room cannot take the machine's memory.
    double max_memory_mb = 2000;
    // Stop after this many seconds of processor time (0: no bound).
    double max_cpu_seconds = 0;
    double max_moves = -1;  // look no further than this many counted moves (-1: no bound)
    // Stop once the fewest moves of any finish are known (nothing left can
    // finish in fewer); the other finishes are then the best seen so far.
    bool stop_at_fewest = false;
    // Press only while every cube rests: the level as played without timing.
    bool rest_presses_only = false;
    // Shots, where the save opens them (with the fourth level).
    bool shots = true;
    // How the search takes a shot's hits on a wall: false, any number before
    // anything looks at the wall, whether or not a shot could reach it then
    // (every shot a player can fire is among them, so what this search does
    // not find no finish has); true, only those a shot could strike from
    // where the shooting piece rested since the last look (shot_credit.h),
    // which the scripts can fire.
    bool lines_of_fire = false;
    // The view keys (Q and E), wherever the game takes them.
    bool views = true;
    // Walls, by their place in the room (x, y), that neither bumps nor shots
    // wear: a level as it would play with them unbreakable.
    std::vector<std::pair<double, double>> unbreakable_walls;
    // The game: 1 the main game, 2 the second (its rooms Level_N_Prototype,
    // its targets, its save's levels, its view that never switches).
    int mode = 1;
    // Levels open in the save the check plays with: 0 as many as the level's
    // number, as for a player who gets there the first time; kEveryLevelOpen
    // for one who comes back with every level open.
    int open_levels = 0;
    // At the end, lines on stderr of where the states came from: for each kind
    // of choice the steps played and the states added, and the fields that
    // told apart states whose pieces stood in the same places (slow).
    bool growth = false;
    // Every this many states, a line on stderr of how far the search is (0: none).
    size_t progress_every = 0;
};

// What the best finish of one kind took, with the script that plays it.
struct Finish {
    bool found = false;
    double moves = 0;   // counted moves
    double blocks = 0;  // walls broken
    bool key = false;   // the key star
    // How it was done: a press while another cube still slid; a press that
    // counted no move (into a wall); the last cube in during a lost attempt's
    // fade (an early arrival rescued, or a finish after a crash).
    bool mid_slide = false, free_press = false, in_fade = false;
    bool shots = false;  // a shot was fired on the way
    int hits = 0;        // the hit points its shots took
    bool views = false;  // the view was switched on the way
    // Every hit it took is fired by a shot of its script (from the lines of
    // fire where the shooting piece rested): false, the script leaves some out.
    bool realised = true;
    long finish_step = 0;  // the step, counted from the run's first, that took the last cube in
    // The whole input of the run as script lines, "STEP key K" with steps
    // counted from the run's first, the opening text's presses included:
    // `cubo --headless --platform 0 --level N --input FILE` plays it.
    std::vector<std::string> script;
    std::vector<size_t> mid_slide_lines;  // the lines of the script pressed while a cube slid
};

struct LevelReport {
    std::string room;
    int level = 0;  // 0: a room entered by name, with no targets
    int mode = 1;   // the game the level is of
    double target_moves = 0, target_blocks = 0;
    Finish fewest;       // any finish the game accepts
    Finish with_key;     // with the key
    Finish without_key;  // without it
    Finish blocks_kept;  // within the blocks target
    Finish all_stars;    // with the key and within the blocks target
    Finish fewest_blocks;  // the fewest walls broken by a finish within the moves target
    size_t states = 0;       // distinct states visited where a cube rests (a choice)
    size_t rest_states = 0;  // of them, states where every cube rests
    long dead_ends = -1;     // rest states that reach no finish; -1 when the search stopped short
    bool complete = false;   // every reachable state was visited
    bool shots_searched = false;  // shots were open and searched
    int void_walls = 0;           // walls whose breaking opens only the void: no shot taken at them
    std::string limits;      // what the search left out, when it was not complete
    std::vector<std::string> not_exact;  // what this search could not take exactly
    std::string error;       // why the level could not be checked
};

// Reads the standing opening text of a level as a player does on the
// keyboard, Space each time its line shows whole, until it has closed; false
// when it still stands after `limit` steps. Each press is added to `presses`,
// when given, as a script line.
bool read_opening_text(int limit, std::vector<std::string>* presses = nullptr);

// What a script did, played by the game's own runner from the start of a
// run, as `cubo --headless --platform 0 --level N --input FILE` plays it (or
// `--room ROOM` when `level` is 0), for `steps` steps. The run reads a save
// with the levels open that the options ask for, as the search had them (so
// shots are open from level 4 on), and the screen's shake off.
struct Replay {
    bool board = false;     // the score board stands at the end
    bool finished = false;  // the last cube is in
    std::string room;    // the room the run ended in
    double moves = -1, blocks = -1, key = -1;  // the attempt's records at the end, if any
};
Replay replay_script(int level, const std::string& room, const std::vector<std::string>& script,
                     long steps, const CheckOptions& options);

// How precisely a press made while a cube slides must be timed: the steps at
// which it can be made, every other line of the script as it stands, and the
// finish is still the same (the board reached with the same counted moves and
// key). The press may pass the others, but not another press of its key: a
// window that reaches one, or the bound of the scan, may be wider.
struct PressWindow {
    size_t line = 0;  // in the finish's script
    long step = 0;    // as the search made it
    long first = 0, last = 0;
    bool open_before = false, open_after = false;  // cut by a neighbour or the scan
    long width() const { return last - first + 1; }
};
// The script with line `i` made at `step` instead, the lines kept in the
// order of their steps.
std::vector<std::string> moved(const std::vector<std::string>& script, size_t i, long step);

std::vector<PressWindow> press_windows(const LevelReport& r, const Finish& f,
                                       const CheckOptions& options);

// Checks level `level` of the game the options choose (room Level_N in the
// main game, Level_N_Prototype in the second, its targets from the game's
// table), or the room `room` by name when `level` is 0.
LevelReport check_level(int level, const CheckOptions& options);
LevelReport check_room(const std::string& room, const CheckOptions& options);

// Enters level `level` (or the room `room` when `level` is 0), runs `steps`
// steps with no input and lists what tells its state apart from others
// (play_state.h). False, with a message on stderr, when it cannot be entered.
bool play_state_after(int level, const std::string& room, const CheckOptions& options, long steps,
                      std::string& out);

// The level rooms of the game the options choose that exist, in order:
// Level_1, Level_2... (Level_1_Prototype... in the second).
std::vector<int> shipped_levels(const CheckOptions& options);

}  // namespace level_check
