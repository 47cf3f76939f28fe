// cubo_check: searches level rooms in the real game and reports, for each,
// the fewest counted moves of any finish, with the key, within the blocks
// target and with every star, the states visited and the dead ends.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/world/world.h"
#include "levelselect/command_line_level.h"
#include "tools/check_report.h"
#include "tools/level_proof.h"
#include "tools/proof_key.h"
#include "tools/proof_store.h"
#include "tools/level_checker.h"
#include "tools/play_state.h"

namespace {

// The whole text is printf's format with no arguments after it, so a percent sign added to it
// would have to be doubled. It goes to stdout when asked for by --help and to stderr when main
// finds nothing to check, which keeps it out of a captured report.
void usage(FILE* to) {
    std::fprintf(to,
                 "usage: cubo_check (--level N | --room NAME | --all) [options]\n"
                 "  --level N        check level N of the main game (repeatable); its targets\n"
                 "                   come from the game's table of targets\n"
                 "  --room NAME      check the room NAME (Level_N is checked as level N)\n"
                 "  --all            check every level room of the main game\n"
                 "  --rooms DIR      read the rooms from DIR (default: the game's rooms)\n"
                 "  --json FILE      write the report as JSON to FILE ('-': standard output,\n"
                 "                   instead of the table)\n"
                 "  --scripts        list the presses of each shortest finish, as input script lines\n"
                 "  --solutions DIR  write each level's all-stars finish to DIR/Level_N.txt, a whole\n"
                 "                   run's input script that ends by confirming the board\n"
                 "  --max-states N   stop each search after N states (a reduced search)\n"
                 "  --max-seconds N  stop each search after N seconds of processor time\n"
                 "  --max-mb N       stop each search once the process holds N MB (default\n"
                 "                   2000; 0: no bound)\n"
                 "  --max-moves N    look no further than N counted moves\n"
                 "  --no-shots       leave shots out (they are searched wherever the save opens\n"
                 "                   them, one hit point at a time, at any moment)\n"
                 "  --no-views       leave the view keys (Q and E) out\n"
                 "  --open-levels N  play with N levels open (default: the level's number, as\n"
                 "                   for a player arriving there, so shots are open from level 4\n"
                 "                   on; a room by name: 1); 'all' for a player who comes back\n"
                 "                   with every level open\n"
                 "  --fewest-only    stop once the fewest moves of any finish are known\n"
                 "  --rest-presses-only  press only while every cube rests (no timing)\n"
                 "  --progress N     a line on stderr every N states of how far a search is\n"
                 "  --mode M         the game: 1 the main game (default), 2 the second game\n"
                 "                   (--level N is then Level_N_Prototype, with that game's\n"
                 "                   targets, save and classic view)\n"
                 "  --unbreakable X,Y  search as if the wall at X,Y (its place in the room, in\n"
                 "                   pixels) took no wear from bumps or shots (repeatable)\n"
                 "  --growth         at the end of each search, lines on stderr of where its\n"
                 "                   states came from (each kind of choice) and which fields told\n"
                 "                   apart states whose pieces stood in the same places (slow)\n"
                 "  --windows        for the fewest and the all-stars finish, how many steps\n"
                 "                   wide each press made while a cube slides may be, every\n"
                 "                   other press as the search made it (each step tried is\n"
                 "                   played again in the game)\n"
                 "  --verify         play every finish found again from its script, in the game\n"
                 "                   alone, and say whether it ends as the search said\n"
                 "  --explain STEPS  print what tells states apart, after STEPS steps with no\n"
                 "                   input, for the first level or room named, and stop\n"
                 "  --proof DIR      make the kept proof of each level or room named (every\n"
                 "                   search its rules need, bounded by --max-seconds and\n"
                 "                   --max-mb) and write it to DIR/ROOM.json\n"
                 "  --no-pieces      leave the searches without each piece out of the proofs\n"
                 "  --proof-stopped S  write, instead, the proof of a level whose searches were\n"
                 "                   stopped after S seconds of processor time from outside\n"
                 "  --proof-rooms    list the rooms that keep a proof, one a line, and stop\n"
                 "  --stale-proofs   list the rooms whose kept proof is missing or stale, with\n"
                 "                   why, one a line (ROOM: why), and stop\n"
                 "  --write-proof-table  write rooms/LEVELS.md's table of the kept proofs\n"
                 "                   again, and stop\n"
                 "  --lock-proof-sources  the same, and record the play sources as they stand\n"
                 "                   in tests/proofs/sources.lock (once no proof is stale)\n"
                 "  --play-key       print the key of the play sources as they stand (of each\n"
                 "                   room named: its proof's), and stop\n"
                 "  --source-root DIR  the source tree the proofs are keyed by (default: .)\n"
                 "  --help           this text\n"
                 "The exit status is 0 when every level checked holds its targets (a finish\n"
                 "with every star within them, and none in fewer moves than the target),\n"
                 "1 when one does not, 2 when a level could not be checked.\n");
}

// Refuses negative numbers as well as text that does not parse, which leaves -1 free to mean "not
// given" for --explain and --proof-stopped. Zero passes, so --level has its own test for it.
bool whole(const char* s, long& out) {
    return parse_whole_number(s, out) && out >= 0;
}

// Level_N names level N of the main game, Level_N_Prototype level N of the second.
int level_of_room(const std::string& room, int mode) {
    const std::string tail = mode == 2 ? "_Prototype" : "";
    // The length test must come before compare: for a name shorter than the tail the subtraction
    // would wrap and compare would throw out_of_range. In mode 1 the tail is empty and matches the
    // end of every name.
    if (room.rfind("Level_", 0) != 0 || room.size() < 6 + tail.size() ||
        room.compare(room.size() - tail.size(), tail.size(), tail) != 0)
        return 0;
    long n = 0;
    // In mode 2 "Level_12_Prototype" has 18 characters; less the 6 in front and the 10 of the
    // tail, 2 are left from position 6, "12". Zero is no level, and is also the answer for a name
    // that does not fit, so callers can use the result as a truth value.
    if (parse_whole_number(room.substr(6, room.size() - 6 - tail.size()), n) && n > 0)
        return static_cast<int>(n);
    return 0;
}

// Makes and writes each room's proof, DIR/ROOM.json, whole or not at all.
int make_proofs(const std::vector<std::string>& rooms, const level_check::ProofOptions& o,
                const std::string& dir, long stopped_after) {
    int status = 0;
    for (const std::string& room : rooms) {
        const level_check::ProofRoom r = level_check::proof_room(room);
        if (r.game == 0) {
            std::fprintf(stderr, "cubo_check: %s is no level (Level_N or Level_N_Prototype)\n", room.c_str());
            status = 2;
            continue;
        }
        std::string json, error;
        // Zero is a valid number of seconds, so the choice rests on the sign: main's default of -1
        // takes make_proof, and 0 or more takes stopped_proof. Either way json is used on success
        // and error on failure.
        const bool made = stopped_after >= 0 ? level_check::stopped_proof(r, o, stopped_after, json, error)
                                             : level_check::make_proof(r, o, json, error);
        if (!made) {
            std::fprintf(stderr, "cubo_check: %s: %s\n", room.c_str(), error.c_str());
            status = 2;
            continue;
        }
        // The text goes to a .part file beside the target and gets its final name only when
        // complete, so a run cut off while writing leaves an earlier proof as it was. The
        // directory must exist, as ofstream makes none.
        const std::string path = dir + "/" + room + ".json", part = path + ".part";
        std::ofstream f(part, std::ios::binary);
        f << json;
        // Closing flushes the buffer, so it has to come before the test below: a write that fails
        // only at this point still sets the stream's state and stops the rename.
        f.close();
        if (!f || std::rename(part.c_str(), path.c_str()) != 0) {
            std::fprintf(stderr, "cubo_check: cannot write %s\n", path.c_str());
            std::remove(part.c_str());
            status = 2;
        }
    }
    return status;
}

}  // namespace

// Reads the options first, then takes the first of these that was asked for: listing proof rooms,
// printing the play key, listing stale proofs, writing the table or lock, making proofs,
// explaining a state. Those return before the checking below. Otherwise it checks every level and
// room collected, prints the table or JSON, then the press windows, writes the solution files,
// replays the finishes under --verify, and settles the exit status last. An output file that
// cannot be written ends the run with 2 at that point, so the later steps do not happen.
int main(int argc, char** argv) {
    level_check::CheckOptions opt;
    std::vector<int> levels;
    std::vector<std::string> rooms;
    bool all = false, scripts = false, windows = false, verify = false;
    bool list_proof_rooms = false, list_stale = false, write_table = false, lock_sources = false;
    level_check::ProofOptions proof;
    std::string proof_dir;
    long proof_stopped = -1;
    bool print_play_key = false;
    long explain = -1;
    std::string json, solutions;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i on to the value, so the loop's own step then lands on the next option. It leaves
        // through exit because a return here would only leave the lambda.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "cubo_check: %s needs a value (see --help)\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        auto count = [&]() {
            const char* v = value();
            long n = 0;
            if (!whole(v, n)) {
                std::fprintf(stderr, "cubo_check: %s wants a whole number, not '%s'\n", a.c_str(), v);
                std::exit(2);
            }
            return n;
        };
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else if (a == "--level") {
            const long n = count();
            if (n < 1) {
                std::fprintf(stderr, "cubo_check: levels count from 1\n");
                return 2;
            }
            levels.push_back(static_cast<int>(n));
        } else if (a == "--room") {
            rooms.push_back(value());
        } else if (a == "--all") {
            all = true;
        } else if (a == "--rooms") {
            opt.rooms_dir = value();
        } else if (a == "--json") {
            json = value();
        } else if (a == "--scripts") {
            scripts = true;
        } else if (a == "--solutions") {
            solutions = value();
        } else if (a == "--max-states") {
            opt.max_states = static_cast<size_t>(count());
        } else if (a == "--max-seconds") {
            opt.max_cpu_seconds = static_cast<double>(count());
        } else if (a == "--max-mb") {
            opt.max_memory_mb = static_cast<double>(count());
        } else if (a == "--max-moves") {
            opt.max_moves = static_cast<double>(count());
        } else if (a == "--no-shots") {
            opt.shots = false;
        } else if (a == "--no-views") {
            opt.views = false;
        } else if (a == "--open-levels") {
            // Only peeks at the next argument: i moves here when that is "all", and otherwise
            // count takes the argument itself. With no next argument the test is false and count
            // reports the missing value.
            if (i + 1 < argc && std::string(argv[i + 1]) == "all") {
                ++i;
                opt.open_levels = level_check::kEveryLevelOpen;
            } else {
                opt.open_levels = static_cast<int>(count());
            }
        } else if (a == "--fewest-only") {
            opt.stop_at_fewest = true;
        } else if (a == "--rest-presses-only") {
            opt.rest_presses_only = true;
        } else if (a == "--progress") {
            opt.progress_every = static_cast<size_t>(count());
        } else if (a == "--mode") {
            const long m = count();
            if (m != 1 && m != 2) {
                std::fprintf(stderr, "cubo_check: --mode is 1 (the main game) or 2 (the second game)\n");
                return 2;
            }
            opt.mode = static_cast<int>(m);
        } else if (a == "--unbreakable") {
            const std::string v = value();
            const size_t comma = v.find(',');
            long x = 0, y = 0;
            // "160,96" splits at position 3 into x 160 and y 96. The comma test must come first:
            // with no comma, npos + 1 wraps to 0 and the second part would be the whole text
            // again. A negative coordinate is refused by whole.
            if (comma == std::string::npos || !whole(v.substr(0, comma).c_str(), x) ||
                !whole(v.substr(comma + 1).c_str(), y)) {
                std::fprintf(stderr, "cubo_check: --unbreakable wants a wall's place as X,Y, not '%s'\n", v.c_str());
                return 2;
            }
            opt.unbreakable_walls.push_back({static_cast<double>(x), static_cast<double>(y)});
        } else if (a == "--growth") {
            opt.growth = true;
        } else if (a == "--windows") {
            windows = true;
        } else if (a == "--verify") {
            verify = true;
        } else if (a == "--proof") {
            proof_dir = value();
        } else if (a == "--proof-stopped") {
            proof_stopped = count();
        } else if (a == "--no-pieces") {
            proof.pieces = false;
        } else if (a == "--proof-rooms") {
            list_proof_rooms = true;
        } else if (a == "--play-key") {
            print_play_key = true;
        } else if (a == "--stale-proofs") {
            list_stale = true;
        } else if (a == "--write-proof-table") {
            write_table = true;
        } else if (a == "--lock-proof-sources") {
            lock_sources = write_table = true;
        } else if (a == "--source-root") {
            proof.root = value();
        } else if (a == "--explain") {
            explain = count();
        } else {
            std::fprintf(stderr, "cubo_check: unknown option '%s' (see --help)\n", a.c_str());
            return 2;
        }
    }
    if (list_proof_rooms) {
        for (const std::string& r : level_check::proof_rooms(proof.root)) std::cout << r << "\n";
        return 0;
    }
    if (print_play_key) {
        std::vector<level_check::SourceHash> sources;
        std::string error;
        // One reading of the sources serves every room asked about. With rooms named, each line is
        // the name, a space and its key; with none, the key stands alone, taken over "*". Only
        // names given by --room are looked at here.
        if (!level_check::play_sources(proof.root, sources, error)) {
            std::fprintf(stderr, "cubo_check: %s\n", error.c_str());
            return 2;
        }
        // With a room named, the key of its proof (its kinds' sources).
        for (const std::string& r : rooms.empty() ? std::vector<std::string>{""} : rooms)
            std::cout << (r.empty() ? "" : r + " ")
                      << level_check::play_key(sources, r.empty() ? std::vector<std::string>{"*"}
                                                                  : level_check::room_kinds_of(proof.root, r))
                      << "\n";
        return 0;
    }
    // Stale proofs do not change the exit status: it is 0 whether the list is empty or full, so a
    // script has to read the output.
    if (list_stale) {
        for (const level_check::StaleProof& s : level_check::stale_proofs(proof.root))
            std::cout << s.room << ": " << s.why << "\n";
        return 0;
    }
    if (write_table || lock_sources) {
        std::string error;
        // The order matters: the table is written first, and the lock is tried only if that
        // succeeded and the lock was asked for. With the table alone the second call does not run,
        // and error belongs to whichever call failed.
        if (!level_check::write_levels_md_table(proof.root, error) ||
            (lock_sources && !level_check::write_sources_lock(proof.root, error))) {
            std::fprintf(stderr, "cubo_check: %s\n", error.c_str());
            return 2;
        }
        return 0;
    }
    if (!proof_dir.empty()) {
        // A room named Level_N is also level N: prove it once.
        for (int n : levels)
            if (std::find(rooms.begin(), rooms.end(), "Level_" + std::to_string(n)) == rooms.end())
                rooms.push_back("Level_" + std::to_string(n));
        if (rooms.empty()) {
            std::fprintf(stderr, "cubo_check: --proof wants the levels or rooms to prove\n");
            return 2;
        }
        // Copied here, after parsing, so the search options count wherever they stand on the
        // command line. Copying while parsing would lose those that came later.
        proof.search = opt;
        return make_proofs(rooms, proof, proof_dir, proof_stopped);
    }
    if (all) {
        levels = level_check::shipped_levels(opt);
        if (levels.empty()) {
            std::fprintf(stderr, "cubo_check: no level room found in %s\n", opt.rooms_dir.c_str());
            return 2;
        }
    }
    for (const std::string& r : rooms) {
        // Sends a level-shaped name through check_level by its number: in mode 2 Level_3_Prototype
        // adds 3. The name stays in rooms too, and the loop that calls check_room skips it by the
        // same test.
        if (int n = level_of_room(r, opt.mode)) levels.push_back(n);
    }
    if (levels.empty() && rooms.empty()) {
        usage(stderr);
        return 2;
    }

    if (explain >= 0) {
        // Levels win over rooms whatever order they were typed in, and level-shaped room names are
        // already among the levels: in mode 1, --room Lobby --room Level_3 explains level 3.
        // play_state_after gets either a number and an empty name, or 0 and a name.
        const std::string room = levels.empty() ? rooms.front() : "";
        std::string out;
        if (!level_check::play_state_after(levels.empty() ? 0 : levels.front(), room, opt,
                                           explain, out))
            return 2;
        std::cout << out;
        return 0;
    }

    // The searches all finish before any report is printed, so the table or the JSON array comes
    // out in one piece. Levels come first, then the other rooms, in the order collected.
    std::vector<level_check::LevelReport> reports;
    for (int n : levels) reports.push_back(level_check::check_level(n, opt));
    for (const std::string& r : rooms)
        if (!level_of_room(r, opt.mode)) reports.push_back(level_check::check_room(r, opt));

    if (json == "-") {
        std::cout << level_check::report_json(reports);
    } else {
        std::cout << level_check::report_table(reports, scripts);
        if (!json.empty()) {
            std::ofstream f(json, std::ios::binary);
            f << level_check::report_json(reports);
            if (!f) {
                std::fprintf(stderr, "cubo_check: cannot write %s\n", json.c_str());
                return 2;
            }
        }
    }
    // Press windows are plain text and would spoil JSON sent to standard output, so they are left
    // out then. The conditional yields a temporary copy of the reports that lives until the loop
    // ends, which keeps the pointers into r below valid.
    for (const level_check::LevelReport& r : windows && json != "-" ? reports
                                                                    : std::vector<level_check::LevelReport>{}) {
        const std::pair<const char*, const level_check::Finish*> finishes[] = {
            {"fewest", &r.fewest}, {"all stars", &r.all_stars}};
        for (const auto& [name, f] : finishes) {
            if (!f->found || f->mid_slide_lines.empty()) continue;
            std::cout << r.room << ", " << name << " (" << f->moves << " moves), presses while a cube slides:\n"
                      << level_check::report_windows(*f, level_check::press_windows(r, *f, opt));
        }
    }
    for (const level_check::LevelReport& r : reports) {
        // Reports without a level number get no file, as the script's heading names the level to
        // start. A level with no all-stars finish gives empty text and is passed over, and a file
        // already at that path is left as it was.
        const std::string text = r.level > 0 ? level_check::solution_file(r) : "";
        if (solutions.empty() || text.empty()) continue;
        const std::string path = solutions + "/" + r.room + ".txt";
        std::ofstream f(path, std::ios::binary);
        f << text;
        if (!f) {
            std::fprintf(stderr, "cubo_check: cannot write %s\n", path.c_str());
            return 2;
        }
    }
    int status = 0;
    for (const level_check::LevelReport& r : verify ? reports : std::vector<level_check::LevelReport>{}) {
        const std::pair<const char*, const level_check::Finish*> finishes[] = {
            {"fewest", &r.fewest}, {"with the key", &r.with_key}, {"without it", &r.without_key},
            {"blocks kept", &r.blocks_kept}, {"all stars", &r.all_stars}, {"fewest blocks", &r.fewest_blocks}};
        for (const auto& [name, f] : finishes) {
            if (!f->found) continue;
            // The last script line opens with its step number, which stol reads up to the space.
            // The replay is given 400 steps beyond it, so a last press at step 120 gives 520,
            // leaving room for what follows the press until the board.
            const long last = std::stol(f->script.back());
            const level_check::Replay got = level_check::replay_script(r.level, r.room, f->script, last + 400, opt);
            // Reaching the board is not enough: moves, blocks and key must each match exactly. The
            // replay holds the key as a number, so it is first turned into a truth value to
            // compare with the flag.
            const bool same = got.board && got.moves == f->moves && got.blocks == f->blocks && (got.key == 1) == f->key;
            std::printf("%s %s: %s (moves %g blocks %g key %g)\n", r.room.c_str(), name, same ? "plays as found" : "DOES NOT PLAY AS FOUND",
                        got.moves, got.blocks, got.key);
            if (!same) status = 1;
        }
    }
    for (const level_check::LevelReport& r : reports) {
        // A level that could not be checked outranks a missed target: this returns 2 even when an
        // earlier report set status to 1. It comes after the output, so the error has already been
        // shown in the table or the JSON.
        if (!r.error.empty()) return 2;
        if (r.level > 0 && !level_check::holds_targets(r)) status = 1;
    }
    return status;
}
