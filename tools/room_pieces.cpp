/*
 * Reads a room's text in one pass, tracking whether the current line lies in a map's header, in
 * its grid or outside both. A grid symbol is looked up in the map's legend while an instance line
 * names its kind itself, and both lead to the same outcomes. A weak wall yields its coordinates, a
 * portal is removed from one shared copy of the lines, and another piece yields a whole copy of
 * the text without it. Removal works on copies, so the lines being read stay as given.
 */
#include "tools/room_pieces.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace level_check {

namespace {

// Kinds taken out one at a time to see them earn their place; a kind whose
// name starts with one of these is a piece.
constexpr const char* kPieceKinds[] = {
    "cubo_copycat", "cubo_inverted_copycat", "cubo_transporter", "switch_", "speed_arrow",
    "movable_wall", "controlable_wall", "portal", "mirror", "CUBO_Plataform", "door"};

// Walls of 1 to 3 hit points, of every height.
constexpr const char* kWeakWalls[] = {"cubo_wall_01", "cubo_wall_02", "cubo_wall_03"};

bool starts(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

bool is_piece(const std::string& kind) {
    for (const char* p : kPieceKinds)
        if (starts(kind, p)) return true;
    return false;
}

struct Legend {
    std::string kind;
    int w = 1, h = 1;   // cells it covers
    double hp = -1;     // its own hit points, if set
};

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Expects the words of a legend line: symbol at 1, kind at 2, options from 3 on in any order.
// cells=2x3 sets w to 2 and h to 3, while cells=2 sets w and leaves h at 1.
Legend legend_line(const std::vector<std::string>& w) {
    Legend l;
    l.kind = w.size() > 2 ? w[2] : "";
    for (size_t i = 3; i < w.size(); ++i) {
        if (starts(w[i], "cells=")) std::sscanf(w[i].c_str() + 6, "%dx%d", &l.w, &l.h);
        if (starts(w[i], "hp=")) l.hp = std::atof(w[i].c_str() + 3);
    }
    return l;
}

// A set hp overrides the name: cubo_wall_01 with hp=5 is not weak, and another cubo_wall kind with
// hp=3 is.
bool weak(const Legend& l) {
    if (l.kind.empty() || !starts(l.kind, "cubo_wall")) return false;
    if (l.hp >= 0) return l.hp < 4;
    for (const char* p : kWeakWalls)
        if (starts(l.kind, p)) return true;
    return false;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

}  // namespace

std::vector<RoomPiece> room_pieces(const std::string& text, const std::string& legend_text) {
    std::map<char, Legend> defaults;
    {
        std::istringstream in(legend_text);
        for (std::string line; std::getline(in, line);) {
            const std::vector<std::string> w = words(line);
            if (w.size() >= 3 && w[0] == "legend" && w[1].size() == 1) defaults[w[1][0]] = legend_line(w);
        }
    }
    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    std::vector<RoomPiece> out;
    std::vector<std::string> without_portals = lines;
    bool portals = false;
    std::map<char, Legend> legend;
    bool in_map = false, in_grid = false;
    int row = 0;
    double map_x = 0, map_y = 0, cell = 12;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> w = words(lines[i]);
        if (in_grid) {
            if (!w.empty() && w[0] == "end") {
                in_map = in_grid = false;
                continue;
            }
            // The raw line is used, not its words, so a leading space still counts as a column; a
            // blank line in the grid likewise counts as a row.
            const std::string& cells = lines[i];
            for (size_t c = 0; c < cells.size(); ++c) {
                auto it = legend.find(cells[c]);
                if (cells[c] == '.' || it == legend.end()) continue;
                const Legend& l = it->second;
                const std::string where = " at row " + std::to_string(row) + ", column " + std::to_string(c);
                if (weak(l)) {
                    // Walls stand at their cell's corner.
                    out.push_back({l.kind + where, l.kind, true, map_x + static_cast<double>(c) * cell,
                                   map_y + static_cast<double>(row) * cell, ""});
                    continue;
                }
                if (!is_piece(l.kind)) continue;
                // A piece of several cells is drawn in each: its top-left cell names it.
                const bool top_left = (c == 0 || cells[c - 1] != cells[c] || l.w == 1) &&
                                      (row == 0 || l.h == 1 || i == 0 || lines[i - 1].size() <= c ||
                                       lines[i - 1][c] != cells[c]);
                if (!top_left) continue;
                std::vector<std::string> copy = lines;
                // Portals gather their blanks in the one shared copy, so it ends up without any of
                // them; another kind gets a fresh copy that lacks just this piece.
                std::vector<std::string>& edit = starts(l.kind, "portal") ? without_portals : copy;
                for (int dy = 0; dy < l.h && i + static_cast<size_t>(dy) < edit.size(); ++dy)
                    for (int dx = 0; dx < l.w && c + static_cast<size_t>(dx) < edit[i + static_cast<size_t>(dy)].size(); ++dx)
                        edit[i + static_cast<size_t>(dy)][c + static_cast<size_t>(dx)] = '.';
                if (starts(l.kind, "portal")) portals = true;
                else out.push_back({l.kind + where, l.kind, false, 0, 0, joined(copy)});
            }
            ++row;
            continue;
        }
        if (w.empty()) continue;
        if (w[0] == "map") {
            in_map = true;
            // Each map starts from the defaults again, so a symbol redefined in one map does not
            // carry over to the next.
            legend = defaults;
            row = 0;
            map_x = map_y = 0;
            cell = 12;
            for (size_t k = 1; k < w.size(); ++k) {
                if (starts(w[k], "x=")) map_x = std::atof(w[k].c_str() + 2);
                if (starts(w[k], "y=")) map_y = std::atof(w[k].c_str() + 2);
                if (starts(w[k], "cell=")) cell = std::atof(w[k].c_str() + 5);
            }
        } else if (in_map && w[0] == "legend" && w.size() >= 3 && w[1].size() == 1) {
            legend[w[1][0]] = legend_line(w);
        } else if (in_map && w[0] == "grid") {
            in_grid = true;
        } else if (w[0] == "instance" && w.size() >= 4) {
            Legend l;
            l.kind = w[1];
            for (size_t k = 4; k < w.size(); ++k)
                if (starts(w[k], "hp=")) l.hp = std::atof(w[k].c_str() + 3);
            const std::string where = " at " + w[2] + "," + w[3] + " (line " + std::to_string(i + 1) + ")";
            if (weak(l)) {
                out.push_back({l.kind + where, l.kind, true, std::atof(w[2].c_str()), std::atof(w[3].c_str()), ""});
            } else if (starts(l.kind, "portal")) {
                portals = true;
                // Turned into a comment rather than erased, so the lines after it keep their
                // numbers.
                without_portals[i] = "# " + without_portals[i];
            } else if (is_piece(l.kind)) {
                std::vector<std::string> copy = lines;
                copy[i] = "# " + copy[i];  // a comment line: the room without it
                out.push_back({l.kind + where, l.kind, false, 0, 0, joined(copy)});
            }
        }
    }
    // Added after the loop because the shared copy is complete only once the last portal has been
    // met; this piece therefore stands last, wherever the portals are in the text.
    if (portals) out.push_back({"the portals", "portal", false, 0, 0, joined(without_portals)});
    return out;
}

}  // namespace level_check
