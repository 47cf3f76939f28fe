/*
 * Turns files into the hashes that a kept proof is compared by. One path reads the source list,
 * expands it to a sorted set of files, hashes each one and folds the hashes that apply to a room
 * into a single key; which ones apply depends on the kinds found by scanning the room's text. The
 * other path hashes the room file itself. C++ text is stripped before hashing, so the stripping
 * decides which edits count as a change.
 */
#include "tools/proof_key.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace level_check {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they stand on disk. An empty file is a success with empty
// text; when the file cannot be opened, `out` keeps what it had.
bool read_file(const fs::path& p, std::string& out) {
    std::ifstream f(p, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

namespace {

bool is_cpp(const std::string& path) {
    const std::string ext = fs::path(path).extension().string();
    return ext == ".cpp" || ext == ".h";
}

bool word_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string hash_hex(const std::string& text) {
    // Each byte is xored in before the multiplication, which wraps modulo 2^64. Stored keys were
    // made with these two constants, so changing either one makes every proof look stale.
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

std::string without_comments_and_layout(const std::string& s) {
    std::string out;
    bool blank = false;  // blanks were skipped since the last character kept
    auto keep = [&](char c) {
        if (blank && !out.empty() && word_char(out.back()) && word_char(c)) out += ' ';
        blank = false;
        out += c;
    };
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n') ++i;
            blank = true;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            const size_t end = s.find("*/", i + 2);
            i = end == std::string::npos ? s.size() : end + 2;
            blank = true;
        } else if (c == '#' && s.compare(i, 8, "#include") == 0 && (out.empty() || blank)) {
            // Which header a file includes is where it lives, not what it does:
            // a header's own text is hashed where it is listed.
            while (i < s.size() && s[i] != '\n') ++i;
            blank = true;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
            blank = true;
        } else if (c == '"' || (c == '\'' && !(i > 0 && word_char(s[i - 1]) && s[i - 1] >= '0' && s[i - 1] <= '9'))) {
            // A literal, to its closing quote; a digit separator (1'000) is none.
            keep(c);
            ++i;
            while (i < s.size() && s[i] != c && s[i] != '\n') {
                // A backslash takes the next character with it, so an escaped quote does not end
                // the literal. The body goes straight to `out`, which keeps its blanks.
                if (s[i] == '\\' && i + 1 < s.size()) out += s[i++];
                out += s[i++];
            }
            if (i < s.size() && s[i] == c) out += s[i++];
        } else {
            keep(c);
            ++i;
        }
    }
    return out;
}

// Gathers the whole list before hashing, so the order of its lines does not matter: leave-outs and
// ties apply to files named before or after them. When it returns false, `out` may already hold
// some of the files.
bool play_sources(const std::string& root, std::vector<SourceHash>& out, std::string& error) {
    out.clear();
    std::string list;
    if (!read_file(fs::path(root) / kProofSources, list)) {
        error = std::string("cannot read ") + kProofSources;
        return false;
    }
    std::set<std::string> files;
    std::vector<std::string> left_out;
    std::vector<std::pair<std::string, std::vector<std::string>>> tied;  // path prefix, kinds
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);) {
        line.erase(0, line.find_first_not_of(" \t"));
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '-') {
            left_out.push_back(line.substr(1));
            continue;
        }
        // `core/a.cpp for gun door` gives the prefix `core/a.cpp` and the kinds gun and door; the
        // 5 skips " for " itself. Such a line adds no file, so the path must also be listed alone
        // or through its folder.
        if (const size_t f = line.find(" for "); f != std::string::npos) {
            std::istringstream kinds(line.substr(f + 5));
            std::vector<std::string> k;
            for (std::string w; kinds >> w;) k.push_back(w);
            tied.push_back({line.substr(0, f), k});
            continue;
        }
        const fs::path p = fs::path(root) / line;
        std::error_code ec;
        if (line.back() == '/') {
            if (!fs::is_directory(p, ec)) {
                error = std::string(kProofSources) + ": no folder " + line;
                return false;
            }
            for (const auto& e : fs::directory_iterator(p, ec))
                if (e.is_regular_file()) files.insert(line + e.path().filename().string());
        } else if (fs::is_regular_file(p, ec)) {
            files.insert(line);
        } else {
            error = std::string(kProofSources) + ": no file " + line;
            return false;
        }
    }
    for (const std::string& f : files) {
        const bool out_of_it = std::any_of(left_out.begin(), left_out.end(), [&](const std::string& l) {
            return f.rfind(l, 0) == 0;
        });
        if (out_of_it) continue;
        std::string text;
        if (!read_file(fs::path(root) / f, text)) {
            error = "cannot read " + f;
            return false;
        }
        SourceHash h{f, hash_hex(is_cpp(f) ? without_comments_and_layout(text) : text), {}};
        // Ties add up: a file under two matching prefixes gets the kinds of both and counts when
        // either is placed.
        for (const auto& [prefix, kinds] : tied)
            if (f.rfind(prefix, 0) == 0) h.kinds.insert(h.kinds.end(), kinds.begin(), kinds.end());
        out.push_back(std::move(h));
    }
    return true;
}

std::string play_key(const std::vector<SourceHash>& sources, const std::vector<std::string>& kinds) {
    // The files' texts alone, in an order of their own: a file moved to
    // another folder, or the list reordered, changes no play.
    auto placed = [&](const SourceHash& s) {
        if (s.kinds.empty()) return true;
        // A tie `gun` matches the kind `gun_left`, but a tie `gun_left` does not match the kind
        // `gun`.
        for (const std::string& k : kinds)
            for (const std::string& tie : s.kinds)
                if (k.rfind(tie, 0) == 0) return true;
        return false;
    };
    std::vector<std::string> hashes;
    for (const SourceHash& s : sources)
        if (placed(s)) hashes.push_back(s.hash);
    std::sort(hashes.begin(), hashes.end());
    std::string all;
    for (const std::string& h : hashes) all += h + "\n";
    return sources.empty() ? "" : hash_hex(all);
}

// Scans the room line by line, with two flags for being inside a map and inside its grid. A symbol
// is looked up while its row is read, so legend lines must stand before the grid they serve. The
// set makes the result sorted and free of duplicates.
std::vector<std::string> room_kinds(const std::string& text, const std::string& legend_text) {
    std::map<char, std::string> defaults;
    auto legend_line = [](const std::string& line, std::map<char, std::string>& into) {
        std::istringstream in(line);
        std::string word, c, kind;
        // Takes `legend # wall` as the symbol # standing for wall; a line with fewer words or a
        // longer symbol is ignored.
        if (in >> word >> c >> kind && word == "legend" && c.size() == 1) into[c[0]] = kind;
    };
    {
        std::istringstream in(legend_text);
        for (std::string line; std::getline(in, line);) legend_line(line, defaults);
    }
    std::set<std::string> kinds;
    std::map<char, std::string> legend;
    bool in_map = false, in_grid = false;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first, kind;
        words >> first;
        if (in_grid) {
            if (first == "end") {
                in_map = in_grid = false;
                continue;
            }
            for (char c : line)
                if (auto it = legend.find(c); it != legend.end()) kinds.insert(it->second);
        } else if (first == "map") {
            in_map = true;
            // Each map starts from the defaults again, so an override in one map does not reach
            // the next.
            legend = defaults;
        } else if (in_map && first == "legend") {
            legend_line(line, legend);
        } else if (in_map && first == "grid") {
            in_grid = true;
        } else if (first == "instance" && words >> kind) {
            kinds.insert(kind);
        }
    }
    return {kinds.begin(), kinds.end()};
}

std::vector<std::string> room_kinds_of(const std::string& root, const std::string& room) {
    std::string text, legend;
    if (!read_file(fs::path(root) / "rooms" / (room + ".room"), text)) return {};
    // A legend that cannot be read is no error: its text stays empty, and only the room's own
    // legend lines name symbols.
    read_file(fs::path(root) / "rooms" / "legend.txt", legend);
    return room_kinds(text, legend);
}

std::string room_key(const std::string& root, const std::string& room) {
    std::string text;
    if (!read_file(fs::path(root) / "rooms" / (room + ".room"), text)) return "";
    return hash_hex(text);
}

}  // namespace level_check
