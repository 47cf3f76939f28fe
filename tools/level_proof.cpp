/*
 * Turns a room name into a level and game number, then builds a JSON proof by running the level
 * checker several times under different options. A proof starts with a head that holds its keys
 * and bounds. One path then fills in the searches and the pieces, while the other writes the same
 * sections empty for a run that was stopped. The first full search must come before the pieces,
 * since whether it completed decides if they are searched. The JSON is assembled by hand in one
 * stream, so the order of writes is the order of the members.
 */
#include "tools/level_proof.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "core/rules.h"
#include "levelselect/command_line_level.h"
#include "tools/check_report.h"
#include "tools/proof_key.h"
#include "tools/room_pieces.h"

namespace level_check {

namespace fs = std::filesystem;

namespace {

// The process's largest resident size so far, in MB.
double peak_mb() {
    // The value follows the six characters of "VmHWM:" in kilobytes; atof skips the blanks before
    // it and stops at the unit, so 204800 kB gives 200. Where the file or the line is absent the
    // result is 0.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

double cpu_now() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The room's own game replaces whatever mode the caller's options carry, so a prototype room is
// searched under the second game's number.
LevelReport search(const ProofRoom& r, const CheckOptions& o) {
    CheckOptions game = o;
    game.mode = r.game;
    return check_level(r.level, game);
}

// One search's report with the processor time it took.
std::string timed(const ProofRoom& r, const CheckOptions& o, LevelReport* kept = nullptr) {
    const double start = cpu_now();
    const LevelReport rep = search(r, o);
    char secs[32];
    std::snprintf(secs, sizeof secs, "%.1f", cpu_now() - start);
    // The cut below relies on the layout of this text: the last line break followed by two spaces
    // and a brace must be the object's own end. A change of indentation there has to be matched
    // here.
    std::string obj = report_json_object(rep);
    // `"cpu_seconds": S` joins the object's members.
    obj = obj.substr(0, obj.rfind("\n  }")) + ",\n    \"cpu_seconds\": " + secs + "\n  }";
    if (kept) *kept = rep;
    return obj;
}

// A piece's variant: the room without it, in a rooms folder of its own.
std::string piece_search(const ProofRoom& r, const RoomPiece& p, const CheckOptions& base) {
    // The process id keeps runs side by side apart, and the hash of the changed text keeps one
    // piece's folder apart from another's.
    const fs::path dir = fs::temp_directory_path() /
                         ("cubo_piece_" + std::to_string(::getpid()) + "_" + hash_hex(p.room_text));
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The rooms and the files the loader reads beside them; not the contact sheets.
    for (const auto& e : fs::directory_iterator(base.rooms_dir, ec))
        if (e.is_regular_file() && e.path().extension() != ".png" && e.path().extension() != ".md")
            fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing, ec);
    // Written after the copying, so that it replaces the unchanged room of the same name. The
    // temporary stream closes at the end of this statement, which puts the whole text on disk
    // before the search loads it.
    std::ofstream(dir / (r.room + ".room"), std::ios::binary) << p.room_text;
    CheckOptions o = base;
    o.rooms_dir = dir.string();
    LevelReport rep;
    std::string obj = timed(r, o, &rep);
    fs::remove_all(dir, ec);
    return obj;
}

// A weak wall's variant: the level with that wall taking no wear.
std::string unbreakable_search(const ProofRoom& r, const RoomPiece& p, const CheckOptions& base) {
    CheckOptions o = base;
    o.unbreakable_walls = {{p.x, p.y}};
    return timed(r, o);
}

}  // namespace

// "Level_12_Prototype" loses its first six characters, then the suffix, and "12" gives level 12 of
// game 2; "Level_12" gives level 12 of game 1. Every early return leaves level and game at 0 with
// the room's name kept.
ProofRoom proof_room(const std::string& room) {
    ProofRoom out;
    out.room = room;
    if (room.rfind("Level_", 0) != 0) return out;
    std::string rest = room.substr(6);
    const std::string suffix = "_Prototype";
    int game = 1;
    if (rest.size() > suffix.size() && rest.compare(rest.size() - suffix.size(), suffix.size(), suffix) == 0) {
        rest.resize(rest.size() - suffix.size());
        game = 2;
    }
    long n = 0;
    if (!parse_whole_number(rest, n) || n < 1) return out;
    out.level = static_cast<int>(n);
    out.game = game;
    return out;
}

namespace {

// The proof's head: what it is of, its keys and its bounds.
bool proof_head(const ProofRoom& r, const ProofOptions& po, std::ostringstream& o, std::string& error) {
    // Both reads that can fail come before the first write, so a failure leaves the stream
    // untouched. On success the JSON object is still open: the caller goes on with a comma and
    // closes it.
    std::vector<SourceHash> sources;
    if (!play_sources(po.root, sources, error)) return false;
    const std::string rkey = room_key(po.root, r.room);
    if (rkey.empty()) {
        error = "cannot read rooms/" + r.room + ".room";
        return false;
    }
    o << "{\n  \"format\": " << kProofFormat << ",\n  \"room\": " << json_quoted(r.room)
      << ",\n  \"level\": " << r.level << ",\n  \"game\": " << r.game
      << ",\n  \"room_key\": " << json_quoted(rkey) << ",\n  \"play_key\": " << json_quoted(play_key(sources, room_kinds_of(po.root, r.room)))
      << ",\n  \"bounds\": {\"max_seconds\": " << po.search.max_cpu_seconds
      << ", \"max_mb\": " << po.search.max_memory_mb << "}";
    return true;
}

}  // namespace

bool stopped_proof(const ProofRoom& r, const ProofOptions& po, long seconds, std::string& json,
                   std::string& error) {
    std::ostringstream o;
    if (!proof_head(r, po, o, error)) return false;
    o << ",\n  \"stopped\": " << json_quoted("its searches outran their bounds and were stopped after " +
                                            std::to_string(seconds) + " s of processor time")
      << ",\n  \"searches\": {},\n  \"pieces_searched\": false,\n  \"pieces\": [],\n  \"cpu_seconds\": "
      << seconds << "\n}\n";
    json = o.str();
    return true;
}

bool make_proof(const ProofRoom& r, const ProofOptions& po, std::string& json, std::string& error) {
    std::ostringstream o;
    if (!proof_head(r, po, o, error)) return false;
    const double start = cpu_now();
    // The three variants share the caller's bounds and folders, but these settings override the
    // caller's. The other two are copies of this one with a single setting changed, so a
    // difference between reports comes from that setting.
    CheckOptions every = po.search;
    every.open_levels = kEveryLevelOpen;
    every.rest_presses_only = false;
    every.stop_at_fewest = false;
    every.shots = every.views = true;
    CheckOptions no_shots = every;
    no_shots.shots = false;
    CheckOptions at_rest = every;
    at_rest.rest_presses_only = true;

    o << ",\n  \"searches\": {\n";
    LevelReport whole;
    o << "  \"every_level_open\":\n" << timed(r, every, &whole) << ",\n";
    o << "  \"without_shots\":\n" << timed(r, no_shots) << ",\n";
    o << "  \"at_rest\":\n" << timed(r, at_rest) << "\n  },\n";

    // Each piece where the level's search ended: a piece's search cannot end
    // where the level's does not.
    const bool pieces = po.pieces && whole.complete;
    o << "  \"pieces_searched\": " << (pieces ? "true" : "false") << ",\n  \"pieces\": [";
    std::string text, legend;
    // When the room or the legend cannot be read, the list of pieces stays empty and the proof
    // still succeeds.
    if (read_file(fs::path(po.search.rooms_dir) / (r.room + ".room"), text) &&
        read_file(fs::path(po.search.rooms_dir) / "legend.txt", legend)) {
        bool first = true;
        for (const RoomPiece& p : room_pieces(text, legend)) {
            o << (first ? "\n" : ",\n") << "   {\"piece\": " << json_quoted(p.name)
              << ", \"change\": " << json_quoted(p.weak_wall ? "made unbreakable" : "taken out");
            first = false;
            if (!pieces) {
                o << ", \"searched\": false, \"why\": \"the level's own search did not end\"}";
            } else {
                // A weak wall stays in the room and is held whole by an option, so it needs no
                // folder; any other piece is taken out of the room's text.
                o << ", \"searched\": true, \"search\":\n"
                  << (p.weak_wall ? unbreakable_search(r, p, every) : piece_search(r, p, every)) << "}";
            }
        }
    }
    // This time covers the pieces' searches too, but not the making of the head.
    char secs[32];
    std::snprintf(secs, sizeof secs, "%.1f", cpu_now() - start);
    o << "],\n  \"cpu_seconds\": " << secs << ",\n  \"peak_mb\": " << static_cast<long>(peak_mb()) << "\n}\n";
    json = o.str();
    return true;
}

}  // namespace level_check
