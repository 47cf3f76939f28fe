// The map block of a room file (rooms/FORMAT.md):
//
//   map x=4 y=0 cell=12
//   legend G cubo_goal at=centre
//   legend # cubo_wall_master
//   grid
//   ....#####....
//   ....#G..#....
//   end
//
// The grid's lines are read as they stand: one character a cell, `.` empty.
// A map knows the default legend's characters (the rooms folder's legend.txt)
// besides its own legend lines, which change or add to them.
#include <cmath>
#include <cstdio>

#include "engine/rooms/room_map.h"

namespace eng {

namespace {

constexpr char kEmpty = '.';
constexpr int kMaxCell = 1024;
constexpr int kMaxFootprint = 9;  // cells a legend's object may span each way

using LegendEntry = MapLegendEntry;

struct GridRow {
    std::string cells;
    int line = 0;
};

struct Anchor {  // the top-left cell of one object of the map
    size_t row, col;
};

// A whole number in [lo, hi], as the map's own settings want them.
bool whole_in(const std::string& s, double lo, double hi, double& out, std::string& err) {
    if (!read_room_number(s, out, err)) return false;
    if (out != std::floor(out) || out < lo || out > hi) {
        err = "wants a whole number from " + std::to_string(static_cast<long>(lo)) + " to " +
              std::to_string(static_cast<long>(hi)) + ", not " + s;
        return false;
    }
    return true;
}

bool read_head(const std::vector<std::string>& head, double& ox, double& oy, double& cell,
               std::string& err) {
    RoomSettings s;
    if (!read_settings(head, 1, s, err)) return false;
    bool have_x = false, have_y = false, have_cell = false;
    for (const auto& [k, v] : s) {
        std::string why;
        if (k == "x" || k == "y") {
            double& o = k == "x" ? ox : oy;
            if (!read_room_number(v, o, why)) { err = "map " + k + ": " + why; return false; }
            (k == "x" ? have_x : have_y) = true;
        } else if (k == "cell") {
            if (!whole_in(v, 1, kMaxCell, cell, why)) { err = "map cell " + why; return false; }
            have_cell = true;
        } else {
            err = "unknown map setting '" + k + "' (x, y and cell)";
            return false;
        }
    }
    if (!have_x || !have_y || !have_cell) {
        err = "'map' wants x=X y=Y cell=N: where the grid's top-left corner stands, and its cell size";
        return false;
    }
    return true;
}

// The legend's own settings (`at`, `cells`) are taken out; the rest are the kind's fields.
bool read_legend(const std::vector<std::string>& w, LegendEntry& e, std::string& err) {
    if (w.size() < 3) { err = "'legend' wants a character and a kind"; return false; }
    if (w[1].size() != 1 || w[1][0] == kEmpty || w[1][0] <= ' ' || w[1][0] > '~') {
        err = "a legend character is one printable character other than '.', not '" + w[1] + "'";
        return false;
    }
    e.c = w[1][0];
    e.kind = w[2];
    RoomSettings all;
    if (!read_settings(w, 3, all, err)) return false;
    for (auto& [k, v] : all) {
        if (k == "at") {
            if (v != "corner" && v != "centre") {
                err = "legend 'at' is corner or centre, not '" + v + "'";
                return false;
            }
            e.centre = v == "centre";
        } else if (k == "cells") {
            size_t x = v.find('x');
            double cw = 0, ch = 0;
            std::string why;
            if (x == std::string::npos || !whole_in(v.substr(0, x), 1, kMaxFootprint, cw, why) ||
                !whole_in(v.substr(x + 1), 1, kMaxFootprint, ch, why)) {
                err = "legend 'cells' wants WxH, each from 1 to " + std::to_string(kMaxFootprint) +
                      ", not '" + v + "'";
                return false;
            }
            e.w = static_cast<int>(cw);
            e.h = static_cast<int>(ch);
        } else {
            e.settings.emplace_back(k, v);
        }
    }
    return check_instance(e.kind, e.settings, err);
}

const LegendEntry* entry_for(const MapLegend& legend, char c) {
    for (const LegendEntry& e : legend)
        if (e.c == c) return &e;
    return nullptr;
}

// Takes one of the map's own legend lines into its legend. A character the
// default legend has is changed where it stands, so the creation order stays
// the default's; a new character follows every default one, in the order the
// map gives them. `own` holds the characters the map has given so far.
bool take_own_line(const std::vector<std::string>& w, MapLegend& legend, std::string& own,
                   std::string& err) {
    LegendEntry e;
    if (!read_legend(w, e, err)) return false;
    if (own.find(e.c) != std::string::npos) {
        err = std::string("legend character '") + e.c + "' is given twice";
        return false;
    }
    own += e.c;
    for (LegendEntry& d : legend)
        if (d.c == e.c) {
            d = std::move(e);
            return true;
        }
    legend.push_back(std::move(e));
    return true;
}

std::string shown(char c) {
    if (c > ' ' && c <= '~') return std::string("'") + c + "'";
    char b[16];
    std::snprintf(b, sizeof b, "byte 0x%02X", static_cast<unsigned char>(c));
    return c == ' ' ? "' ' (a space)" : b;
}

// Finds every object's top-left cell, in reading order, and checks that each
// character stands for a legend entry and that big objects fill their cells.
bool find_anchors(const std::vector<GridRow>& rows, const MapLegend& legend,
                  std::vector<std::vector<Anchor>>& anchors, RoomProblem& p) {
    const size_t width = rows[0].cells.size();
    for (const GridRow& r : rows)
        if (r.cells.size() != width)
            return p.at(r.line, "map row has " + std::to_string(r.cells.size()) +
                                    " cells; the first row has " + std::to_string(width));
    std::vector<std::vector<bool>> taken(rows.size(), std::vector<bool>(width, false));
    anchors.assign(legend.size(), {});
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < width; ++c) {
            const char ch = rows[r].cells[c];
            if (ch == kEmpty || taken[r][c]) continue;
            const LegendEntry* e = entry_for(legend, ch);
            const int col = static_cast<int>(c) + 1;
            if (!e) return p.at(rows[r].line, "unknown map character " + shown(ch), col);
            for (size_t dr = 0; dr < static_cast<size_t>(e->h); ++dr)
                for (size_t dc = 0; dc < static_cast<size_t>(e->w); ++dc) {
                    const size_t rr = r + dr, cc = c + dc;
                    if (rr >= rows.size() || cc >= width || rows[rr].cells[cc] != ch || taken[rr][cc])
                        return p.at(rows[r].line,
                                    shown(ch) + " (" + e->kind + ") covers " + std::to_string(e->w) +
                                        "x" + std::to_string(e->h) +
                                        " cells from its top-left; these do not make one",
                                    col);
                    taken[rr][cc] = true;
                }
            anchors[static_cast<size_t>(e - legend.data())].push_back({r, c});
        }
    }
    return true;
}

}  // namespace

bool read_map(const std::vector<std::string>& head, RoomLines& lines, RoomDef& room,
              RoomProblem& p) {
    const int head_line = lines.number();
    double ox = 0, oy = 0, cell = 0;
    std::string err;
    if (!read_head(head, ox, oy, cell, err)) return p.at(head_line, err);

    MapLegend legend = world().default_legend();
    std::string own;
    std::string line;
    std::vector<std::string> w;
    for (;;) {
        if (!lines.next(line)) return p.at(head_line, "the map has no 'grid'");
        if (!split_words(line, w, err)) return p.at(lines.number(), err);
        if (w.empty()) continue;
        if (w[0] == "grid" && w.size() == 1) break;
        if (w[0] != "legend") return p.at(lines.number(), "a map holds legend lines, then 'grid'");
        if (!take_own_line(w, legend, own, err)) return p.at(lines.number(), err);
    }

    std::vector<GridRow> rows;
    for (;;) {
        if (!lines.next(line)) return p.at(head_line, "the map's grid has no 'end'");
        size_t n = line.find_last_not_of(" \t\r");
        line.erase(n == std::string::npos ? 0 : n + 1);  // invisible trailing blanks are no cells
        if (line == "end") break;
        rows.push_back({line, lines.number()});
    }
    if (rows.empty()) return p.at(head_line, "the map's grid is empty");

    std::vector<std::vector<Anchor>> anchors;
    if (!find_anchors(rows, legend, anchors, p)) return false;
    for (size_t i = 0; i < legend.size(); ++i) {
        const LegendEntry& e = legend[i];
        const double dx = e.centre ? e.w * cell / 2 : 0, dy = e.centre ? e.h * cell / 2 : 0;
        for (const Anchor& a : anchors[i]) {
            RoomInstanceDef d;
            d.kind = e.kind;
            d.x = ox + static_cast<double>(a.col) * cell + dx;
            d.y = oy + static_cast<double>(a.row) * cell + dy;
            d.settings = e.settings;
            d.line = rows[a.row].line;
            d.column = static_cast<int>(a.col) + 1;
            room.instances.push_back(std::move(d));
        }
    }
    room.maps.push_back({ox, oy, cell, static_cast<int>(rows[0].cells.size()),
                         static_cast<int>(rows.size()), head_line});
    return true;
}

bool parse_legend(const std::string& text, const std::string& file, MapLegend& out,
                  std::string& error) {
    RoomLines lines(text);
    MapLegend legend;
    std::string line, err;
    std::vector<std::string> w;
    auto fail = [&](const std::string& what) {
        error = file + ":" + std::to_string(lines.number()) + ": " + what;
        return false;
    };
    while (lines.next(line)) {
        if (!split_words(line, w, err)) return fail(err);
        if (w.empty()) continue;
        if (w[0] != "legend") return fail("a legend file holds legend lines only, not '" + w[0] + "'");
        LegendEntry e;
        if (!read_legend(w, e, err)) return fail(err);
        if (entry_for(legend, e.c)) return fail(std::string("legend character '") + e.c + "' is given twice");
        legend.push_back(std::move(e));
    }
    out = std::move(legend);
    return true;
}

}  // namespace eng
