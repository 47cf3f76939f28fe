/*
 * Turns finished level reports into text: a fixed-width table, JSON, a replayable input script and
 * lines of press windows. Nothing here searches or writes to disk; the functions build strings and
 * the caller decides where they go. The table and the JSON share one format for counted moves, but
 * show a finish that was not found in their own ways, a dash in one and null in the other. The
 * test of a level's targets also lives here, so the JSON and the checker's exit status rest on the
 * same verdict.
 */
#include "tools/check_report.h"

#include <cstdio>
#include <sstream>

namespace level_check {

namespace {

// %g drops trailing zeros and keeps six significant digits, so 12.0 gives "12" and 2.5 gives
// "2.5"; from a million on it turns to exponent form.
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// "5" or "5 (mid-slide, rescue)" or "-" when there is none.
std::string cell(const Finish& f) {
    if (!f.found) return "-";
    std::string out = number(f.moves);
    std::string how;
    // The comma goes in only once something stands before it: 5 moves with mid_slide, views and
    // key set give "5 (mid-slide, view)".
    auto add = [&](bool on, const char* what) {
        if (on) how += (how.empty() ? "" : ", ") + std::string(what);
    };
    add(f.mid_slide, "mid-slide");
    add(f.shots, "shots");
    add(f.views, "view");
    add(f.free_press, "into a wall");
    add(f.in_fade, "in the fade");
    // The key is the one flag told by its absence, so a finish that took it adds nothing.
    add(!f.key, "no key");
    return how.empty() ? out : out + " (" + how + ")";
}

std::string json_string(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // A newline must become a backslash and an n, since JSON allows no raw line break within a
        // string; quotes and backslashes get a backslash before them.
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string json_quoted(const std::string& s) { return json_string(s); }

namespace {

// Writes no comma or line break after itself: report_json_object puts them between the finishes,
// so the last one can close the list.
void json_finish(std::ostringstream& o, const char* name, const Finish& f) {
    o << "      " << json_string(name) << ": ";
    if (!f.found) {
        o << "null";
        return;
    }
    o << "{\"moves\": " << number(f.moves) << ", \"blocks\": " << number(f.blocks)
      << ", \"key\": " << (f.key ? "true" : "false")
      << ", \"mid_slide\": " << (f.mid_slide ? "true" : "false")
      << ", \"into_a_wall\": " << (f.free_press ? "true" : "false")
      << ", \"in_the_fade\": " << (f.in_fade ? "true" : "false")
      << ", \"shots\": " << (f.shots ? "true" : "false") << ", \"hits\": " << f.hits
      << ", \"views\": " << (f.views ? "true" : "false")
      << ", \"realised\": " << (f.realised ? "true" : "false") << ", \"script\": [";
    for (size_t i = 0; i < f.script.size(); ++i)
        o << (i ? ", " : "") << json_string(f.script[i]);
    o << "]}";
}

}  // namespace

// The board takes its confirming press once its stars are shown: this many
// steps after the last cube's move leaves room for any slide and the fade.
constexpr long kBoardConfirmDelay = 270;

std::string solution_file(const LevelReport& r) {
    const Finish& f = r.all_stars;
    // An empty script has no last line to take the confirming press's step from, so it counts as
    // no solution.
    if (!f.found || f.script.empty()) return "";
    std::ostringstream o;
    o << "# " << r.room << ", every star: counted moves " << number(f.moves) << " (target "
      << number(r.target_moves) << "), walls broken " << number(f.blocks) << " (target "
      << number(r.target_blocks) << "), the key taken.\n"
      << "# The whole input of `cubo --headless --platform 0 --level " << r.level
      << " --input FILE`: Space reads the opening lines, the moves play the level, and the\n"
      << "# last Space confirms the board, which goes on to the next level.\n";
    for (const std::string& line : f.script) o << line << "\n";
    // stol reads the leading step number and stops at the space: after "12 key Left" the press
    // becomes "282 key Space". This needs the script's last line to hold its latest step.
    o << std::stol(f.script.back()) + kBoardConfirmDelay << " key Space\n";
    return o.str();
}

std::string report_windows(const Finish& f, const std::vector<PressWindow>& windows) {
    std::ostringstream o;
    for (const PressWindow& w : windows) {
        // w.line is an index into f.script, so the windows must come from this same finish.
        const std::string& line = f.script[w.line];
        o << "      " << line << ": steps " << w.first << " to " << w.last << " (" << w.width()
          << " wide" << (w.open_before || w.open_after ? " or more" : "") << ")\n";
    }
    return o.str();
}

// With a target of 12, all stars in 12 and a fewest of 12 pass; all stars in 13 fails the first
// comparison and a fewest of 11 the last. A finish's moves count only once its found flag is set.
bool holds_targets(const LevelReport& r) {
    return r.error.empty() && r.all_stars.found && r.all_stars.moves <= r.target_moves &&
           r.fewest.found && r.fewest.moves >= r.target_moves;
}

std::string report_table(const std::vector<LevelReport>& reports, bool scripts) {
    std::ostringstream o;
    char line[512];
    // These column widths are repeated in the row format below and must change together with it.
    std::snprintf(line, sizeof line, "%-10s %-7s %-28s %-22s %-22s %-22s %-22s %8s %5s %5s\n",
                  "room", "target", "fewest moves", "with the key", "without it", "blocks kept",
                  "all stars", "states", "rest", "dead");
    o << line;
    for (const LevelReport& r : reports) {
        if (!r.error.empty()) {
            o << r.room << ": " << r.error << "\n";
            continue;
        }
        const std::string target =
            r.level > 0 ? number(r.target_moves) + "/" + number(r.target_blocks) : "-";
        // A negative count means the dead ends are not known. The column is printed as text so
        // that it can hold "?"; the JSON writes null instead.
        const std::string dead = r.dead_ends >= 0 ? std::to_string(r.dead_ends) : "?";
        std::snprintf(line, sizeof line, "%-10s %-7s %-28s %-22s %-22s %-22s %-22s %8zu %5zu %5s%s\n",
                      r.room.c_str(), target.c_str(), cell(r.fewest).c_str(),
                      cell(r.with_key).c_str(), cell(r.without_key).c_str(), cell(r.blocks_kept).c_str(),
                      cell(r.all_stars).c_str(), r.states, r.rest_states, dead.c_str(),
                      r.complete ? "" : ("  (" + r.limits + ")").c_str());
        o << line;
        for (const std::string& n : r.not_exact) o << "    not exact: " << n << "\n";
        if (!scripts) continue;
        const std::pair<const char*, const Finish*> finishes[] = {
            {"fewest", &r.fewest}, {"with the key", &r.with_key}, {"without it", &r.without_key},
            {"blocks kept", &r.blocks_kept}, {"all stars", &r.all_stars}};
        for (const auto& [name, f] : finishes) {
            if (!f->found) continue;
            o << "    " << name << ":";
            for (const std::string& s : f->script) o << "  " << s;
            o << "\n";
        }
    }
    return o.str();
}

std::string report_json_object(const LevelReport& r) {
    std::ostringstream o;
    o << "  {\n    \"room\": " << json_string(r.room) << ",\n    \"level\": " << r.level;
    // A failed level gets only its room, level and error, so a reader must look for the error
    // before the other fields.
    if (!r.error.empty()) {
        o << ",\n    \"error\": " << json_string(r.error) << "\n  }";
        return o.str();
    }
    o << ",\n    \"target_moves\": " << number(r.target_moves)
      << ",\n    \"target_blocks\": " << number(r.target_blocks) << ",\n    \"finishes\": {\n";
    json_finish(o, "fewest", r.fewest);
    o << ",\n";
    json_finish(o, "with_key", r.with_key);
    o << ",\n";
    json_finish(o, "without_key", r.without_key);
    o << ",\n";
    json_finish(o, "blocks_kept", r.blocks_kept);
    o << ",\n";
    json_finish(o, "all_stars", r.all_stars);
    o << ",\n";
    json_finish(o, "fewest_blocks", r.fewest_blocks);
    o << "\n    },\n    \"states\": " << r.states << ",\n    \"rest_states\": " << r.rest_states
      << ",\n    \"dead_ends\": ";
    if (r.dead_ends >= 0) o << r.dead_ends;
    else o << "null";
    o << ",\n    \"complete\": " << (r.complete ? "true" : "false")
      << ",\n    \"limits\": " << json_string(r.limits)
      << ",\n    \"shots_searched\": " << (r.shots_searched ? "true" : "false")
      << ",\n    \"walls_only_to_leave\": " << r.void_walls << ",\n    \"not_exact\": [";
    for (size_t n = 0; n < r.not_exact.size(); ++n) o << (n ? ", " : "") << json_string(r.not_exact[n]);
    o << "]"
      << ",\n    \"holds_targets\": " << (holds_targets(r) ? "true" : "false") << "\n  }";
    return o.str();
}

std::string report_json(const std::vector<LevelReport>& reports) {
    std::ostringstream o;
    o << "[\n";
    for (size_t i = 0; i < reports.size(); ++i)
        o << report_json_object(reports[i]) << (i + 1 < reports.size() ? ",\n" : "\n");
    o << "]\n";
    return o.str();
}

}  // namespace level_check
