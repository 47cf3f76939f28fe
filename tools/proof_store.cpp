/*
 * Ties the kept proofs to the files on disk: it lists the rooms that need a proof, tells which
 * proofs are stale and why, and renders all of them as a table in rooms/LEVELS.md. Staleness
 * compares the keys stored in a proof with keys computed afresh from the room and the play
 * sources. The lock file plays no part in that decision; it only lets the changed sources be
 * named. The table path reads each proof, has its rules judged and replaces the text between two
 * markers, leaving the rest of the document as it was.
 */
#include "tools/proof_store.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/level_proof.h"
#include "tools/proof_key.h"
#include "tools/proof_rules.h"

namespace level_check {

namespace fs = std::filesystem;

namespace {

// A room file counts as a level only if its text mentions level_records; one that cannot be read
// does not count.
bool is_level_room(const std::string& root, const std::string& room) {
    std::string text;
    return read_file(fs::path(root) / "rooms" / (room + ".room"), text) &&
           text.find("level_records") != std::string::npos;
}

// Whole numbers print without a decimal point, but only six significant digits are kept: 100000
// stays "100000", while 1234567 becomes "1.23457e+06".
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

const fs::path lock_path(const std::string& root) { return fs::path(root) / kProofDir / "sources.lock"; }

}  // namespace

// First-game rooms come in the order of order.txt, followed by second-game rooms by level number.
// Stale reports and table rows both follow this order.
std::vector<std::string> proof_rooms(const std::string& root) {
    std::vector<std::string> out;
    std::ifstream order(fs::path(root) / "rooms" / "order.txt");
    for (std::string room; std::getline(order, room);) {
        // For a line of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole
        // line is erased.
        room.erase(room.find_last_not_of(" \t\r") + 1);
        const ProofRoom r = proof_room(room);
        if (r.game == 1 && is_level_room(root, room)) out.push_back(room);
    }
    std::vector<std::pair<int, std::string>> second;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(root) / "rooms", ec)) {
        const std::string name = e.path().stem().string();
        const ProofRoom r = proof_room(name);
        if (e.path().extension() == ".room" && r.game == 2 && is_level_room(root, name))
            second.push_back({r.level, name});
    }
    // A folder is walked in no specified order, so the sort is what keeps the table the same from
    // run to run. Equal level numbers fall back to the name.
    std::sort(second.begin(), second.end());
    for (const auto& [n, name] : second) out.push_back(name);
    return out;
}

// On failure `error` holds a phrase meant to stand beside the room's name, as the stale list and
// the table use it.
bool read_proof(const std::string& root, const std::string& room, JsonValue& out, std::string& error) {
    std::string text;
    const fs::path p = fs::path(root) / kProofDir / (room + ".json");
    if (!read_file(p, text)) {
        error = "no proof";
        return false;
    }
    if (!parse_json(text, out, error)) {
        error = "its proof cannot be read (" + error + ")";
        return false;
    }
    return true;
}

std::vector<StaleProof> stale_proofs(const std::string& root) {
    std::vector<StaleProof> out;
    std::vector<SourceHash> sources;
    std::string error;
    // When the list cannot be loaded, no play key can match, so each proof that gets as far as the
    // comparison is reported as stale.
    const bool listed = play_sources(root, sources, error);
    for (const std::string& room : proof_rooms(root)) {
        JsonValue p;
        if (!read_proof(root, room, p, error)) {
            out.push_back({room, error});
            continue;
        }
        // Tested before the keys, so a proof of another format is reported for that alone.
        if (p["format"].num() != kProofFormat) {
            out.push_back({room, "its proof is of an older format"});
            continue;
        }
        const bool room_same = p["room_key"].str() == room_key(root, room);
        // The key is made for the kinds this room places, so a change to a source tied to one kind
        // leaves the proofs of rooms without it valid.
        const bool play_same = listed && p["play_key"].str() == play_key(sources, room_kinds_of(root, room));
        if (!room_same && !play_same) out.push_back({room, "its room and the play sources changed"});
        else if (!room_same) out.push_back({room, "its room changed"});
        else if (!play_same) out.push_back({room, "the play sources changed"});
    }
    return out;
}

// Compares the sources with the lock. If the list cannot be loaded, the error is the only entry;
// if there is no lock to read, each source comes out as new.
std::vector<std::string> changed_play_sources(const std::string& root) {
    std::vector<std::string> out;
    std::vector<SourceHash> now;
    std::string error, text;
    if (!play_sources(root, now, error)) return {error};
    std::map<std::string, std::string> then;
    if (read_file(lock_path(root), text)) {
        // Path and hash are split at blanks, as write_sources_lock() writes them, so a listed path
        // may contain none.
        std::istringstream in(text);
        for (std::string path, hash; in >> path >> hash;) then[path] = hash;
    }
    for (const SourceHash& s : now) {
        auto it = then.find(s.path);
        if (it == then.end()) out.push_back(s.path + " (new)");
        else if (it->second != s.hash) out.push_back(s.path + " (changed)");
        // Matched entries are removed, so what remains in `then` after the loop are the files that
        // are no longer listed.
        if (it != then.end()) then.erase(it);
    }
    for (const auto& [path, hash] : then) out.push_back(path + " (gone)");
    return out;
}

// Records the present hashes as the new point of comparison, after which changed_play_sources()
// reports nothing until a source changes again. The lock is left alone when the sources cannot be
// listed.
bool write_sources_lock(const std::string& root, std::string& error) {
    std::vector<SourceHash> now;
    if (!play_sources(root, now, error)) return false;
    std::ofstream f(lock_path(root), std::ios::binary);
    for (const SourceHash& s : now) f << s.path << " " << s.hash << "\n";
    if (!f) error = "cannot write " + lock_path(root).string();
    return static_cast<bool>(f);
}

std::map<std::string, std::set<std::string>> scenery_pieces(const std::string& root) {
    std::map<std::string, std::set<std::string>> out;
    std::ifstream md(fs::path(root) / "rooms" / "LEVELS.md");
    bool in_section = false;
    for (std::string line; std::getline(md, line);) {
        // Any other second-level heading ends the section, so list items elsewhere in the document
        // are not taken for scenery.
        if (line.rfind("## ", 0) == 0) in_section = line == "## Scenery";
        if (!in_section || line.rfind("- ", 0) != 0) continue;
        const size_t comma = line.find(", "), colon = line.find(": ");
        if (comma == std::string::npos || colon == std::string::npos || colon < comma) continue;
        // `- r1, wall 3: for show` has its comma at 4 and its colon at 12, which gives the room
        // `r1` and the piece `wall 3`. The piece must match the name in the proof exactly to be
        // spared by rule e.
        out[line.substr(2, comma - 2)].insert(line.substr(comma + 2, colon - comma - 2));
    }
    return out;
}

namespace {

// A finish of 5 moves without the key, with shots and not realised, reads "5 (no key, shots, not
// fired)"; without remarks it is the bare number.
std::string finish_cell(const JsonValue& f) {
    if (f.is_null()) return "-";
    std::string out = num(f["moves"].num());
    std::string how = f["key"].yes() ? "" : "no key";
    const std::pair<const char*, const char*> flags[] = {
        {"mid_slide", "mid-slide"}, {"shots", "shots"}, {"views", "view"}, {"into_a_wall", "into a wall"},
        {"in_the_fade", "in the fade"}};
    for (const auto& [field, name] : flags)
        if (f[field].yes()) how += (how.empty() ? "" : ", ") + std::string(name);
    if (!f["realised"].yes()) how += (how.empty() ? "" : ", ") + std::string("not fired");
    return how.empty() ? out : out + " (" + how + ")";
}

std::string row(const std::string& room, const JsonValue& p, const std::set<std::string>& scenery) {
    const JsonValue& s = p["searches"];
    const JsonValue& every = s["every_level_open"];
    const JsonValue& fin = every["finishes"];
    const JsonValue& rest_all = s["at_rest"]["finishes"][p["game"].num() == 2 ? "with_key" : "all_stars"];
    std::string rules[4];  // holds, broken, unsure, waived
    for (const RuleVerdict& v : judge_proof(p, scenery)) {
        // The verdict's enum value is the index, so `rules` and `names` must keep the order of
        // Verdict. If a, b and d hold and c is waived, the cell reads "holds a b d; waived c".
        std::string& to = rules[static_cast<int>(v.verdict)];
        to += (to.empty() ? "" : " ") + std::string(1, v.rule);
    }
    std::string verdicts;
    const char* names[] = {"holds", "broken", "unsure", "waived"};
    for (int i = 0; i < 4; ++i)
        if (!rules[i].empty()) verdicts += (verdicts.empty() ? "" : "; ") + std::string(names[i]) + " " + rules[i];
    const JsonValue& no_shots = s["without_shots"];
    const std::string dead = no_shots["dead_ends"].is_null() ? "?" : num(no_shots["dead_ends"].num());
    // The search keeps the finish with the fewest walls of all; beyond the
    // moves target it says nothing of those within it.
    const JsonValue& fewest_walls = fin["fewest_blocks"];
    std::string fb = fewest_walls.is_null() ? "-" : num(fewest_walls["blocks"].num());
    if (!fewest_walls.is_null() && fewest_walls["moves"].num() > every["target_moves"].num())
        fb += " (in " + num(fewest_walls["moves"].num()) + " moves)";
    std::string stars = rest_all.is_null() ? "-" : num(rest_all["moves"].num()) + " / " + num(rest_all["blocks"].num());
    if (!rest_all.is_null() && !rest_all["realised"].yes()) stars += " (not fired)";
    const std::string search = (proof_complete(p) ? "complete, " : "incomplete, ") + num(p["cpu_seconds"].num()) + " s";
    const std::string target = p["game"].num() == 2 ? "0 / -1"
                               : every.is_null()     ? "-"
                                                     : num(every["target_moves"].num()) + " / " + num(every["target_blocks"].num());
    const std::string rest = every.is_null() ? "-" : num(every["rest_states"].num());
    return "| " + room + " | " + target + " | " + rest + " | " + finish_cell(fin["fewest"]) +
           " | " + finish_cell(fin["with_key"]) + " | " + finish_cell(fin["without_key"]) + " | " + fb + " | " +
           stars + " | " + dead + " | not counted | not counted | " + verdicts + " | " + search + " |\n";
}

}  // namespace

std::string proof_table(const std::string& root) {
    std::string out = std::string(kTableStart) + "\n\n"
        "| room | targets | rest states | fewest | with the key | without it | fewest walls within the target | every star at rest (moves / walls) | dead ends without shots | optimal press sequences | losing presses at rest | rules | search |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    // The scenery comes from the same LEVELS.md that the table is written into, so it is read
    // before the file is replaced.
    const auto scenery = scenery_pieces(root);
    for (const std::string& room : proof_rooms(root)) {
        JsonValue p;
        std::string error;
        auto it = scenery.find(room);
        if (!read_proof(root, room, p, error)) out += "| " + room + " | " + error + " |||||||||||\n";
        else out += row(room, p, it == scenery.end() ? std::set<std::string>{} : it->second);
    }
    return out + "\n" + kTableEnd + "\n";
}

// Ends the text just as proof_table() does, so the two strings can be compared directly to see
// whether the document is up to date.
std::string levels_md_table(const std::string& root) {
    std::string text;
    if (!read_file(fs::path(root) / "rooms" / "LEVELS.md", text)) return "";
    const size_t a = text.find(kTableStart), b = text.find(kTableEnd);
    if (a == std::string::npos || b == std::string::npos || b < a) return "";
    return text.substr(a, b - a) + kTableEnd + "\n";
}

bool write_levels_md_table(const std::string& root, std::string& error) {
    const fs::path path = fs::path(root) / "rooms" / "LEVELS.md";
    std::string text;
    if (!read_file(path, text)) {
        error = "cannot read rooms/LEVELS.md";
        return false;
    }
    const size_t a = text.find(kTableStart), b = text.find(kTableEnd);
    const std::string table = proof_table(root);
    if (a != std::string::npos && b != std::string::npos && b > a) {
        size_t end = b + std::string(kTableEnd).size();
        // The table brings its own final newline; taking the old one out as well keeps repeated
        // runs from adding blank lines.
        if (end < text.size() && text[end] == '\n') ++end;
        text = text.substr(0, a) + table + text.substr(end);
    } else {
        text += "\n## The kept proofs\n\n" + table;
    }
    // The new text goes to a file in the same folder and is then renamed over the old one, so a
    // failed write leaves the document untouched. The inner block closes the stream before the
    // rename.
    const fs::path tmp = path.string() + ".new";
    {
        std::ofstream f(tmp, std::ios::binary);
        f << text;
        if (!f) {
            error = "cannot write " + tmp.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) error = "cannot replace rooms/LEVELS.md: " + ec.message();
    return !ec;
}

}  // namespace level_check
