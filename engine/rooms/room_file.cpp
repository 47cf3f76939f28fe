// Room files: one human-readable file per room (rooms/FORMAT.md).
//
//   size W H
//   colour #RRGGBB
//   view X Y W H PORT_W PORT_H
//   background sprite=NAME colour=#RRGGBB hspeed=N vspeed=N x=N y=N htiled=0|1
//              vtiled=0|1 foreground=0|1 visible=0|1 alpha=A xscale=N yscale=N
//   instance KIND X Y [field=value ...]     (creation order; "quoted" strings)
//   map x=X y=Y cell=N ... end              (a grid of cells; see room_map.cpp)
//
// Lines starting with "#" are comments. A line that cannot be read refuses the
// whole file, naming file, line and problem: kinds, fields and values are
// checked here, so a room that loads also builds.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "engine/io/files.h"
#include "engine/rooms/room_map.h"
#include "engine/rooms/room_parse.h"
#include "engine/world/world.h"

namespace eng {

namespace {

// Digits with an optional point and exponent, and nothing else.
bool plain_decimal(const std::string& s) {
    // A scan with one index: optional sign, digits, point, digits, exponent. "-3", "5.", ".5" and
    // "1e-4" pass; "", "0x10", "inf" and " 5" do not.
    size_t i = 0, n = s.size();
    if (i < n && (s[i] == '-' || s[i] == '+')) ++i;
    size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    // The count covers both sides of the point, so one digit on either side is enough, while "."
    // and "-" alone fail.
    if (digits == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '-' || s[i] == '+')) ++i;
        size_t exp = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++exp;
        // strtod would read "1e" as 1 and stop, so an exponent without digits has to be refused
        // here.
        if (exp == 0) return false;
    }
    // Anything left over, such as the "px" of "12px", makes the word no number.
    return i == n;
}

// Takes exactly "#" and six hex digits of either case; "#FF8000" gives 0xFF8000. The digits are
// tested before stoul because it would accept a sign or leading blanks and throws when it finds no
// digit. A refused word leaves out as it was.
bool parse_colour(const std::string& s, uint32_t& out) {
    if (s.size() != 7 || s[0] != '#') return false;
    if (!std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return false;
    out = static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16));
    return true;
}

// Matches the exact lower-case words; for anything else out keeps its value and the caller words
// the error.
bool parse_bool(const std::string& s, bool& out) {
    if (s == "1" || s == "true") { out = true; return true; }
    if (s == "0" || s == "false") { out = false; return true; }
    return false;
}

// A whole number in [1, most], for sizes.
bool read_side(const std::string& s, int most, int& out, std::string& err) {
    // The value goes through the room-number reader first, so "3e2" is a valid 300 while "2.5" is
    // refused. The range test before the cast keeps the conversion to int exact.
    double v = 0;
    if (!read_room_number(s, v, err)) return false;
    if (v != std::floor(v) || v < 1 || v > most) {
        err = s + " is not a whole number from 1 to " + std::to_string(most);
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// Stores one name=value pair in the layer. A key given twice overwrites its earlier value, and an
// unknown key is an error rather than being skipped.
bool background_setting(BackgroundLayer& b, const std::string& key, const std::string& v,
                        std::string& err) {
    auto num = [&](double& f) {
        std::string why;
        if (!read_room_number(v, f, why)) { err = "'" + key + "': " + why; return false; }
        return true;
    };
    auto flag = [&](bool& f) {
        if (!parse_bool(v, f)) { err = "'" + key + "' wants 0 or 1"; return false; }
        return true;
    };
    // The name is stored unchecked; check_background looks it up once the whole file has been
    // read.
    if (key == "sprite") { b.sprite = v; return true; }
    if (key == "colour") {
        if (!parse_colour(v, b.colour)) { err = "'colour' wants #RRGGBB"; return false; }
        return true;
    }
    if (key == "hspeed") return num(b.hspeed);
    if (key == "vspeed") return num(b.vspeed);
    if (key == "x") return num(b.x);
    if (key == "y") return num(b.y);
    if (key == "xscale") return num(b.xscale);
    if (key == "yscale") return num(b.yscale);
    if (key == "alpha") return num(b.alpha);
    if (key == "htiled") return flag(b.htiled);
    if (key == "vtiled") return flag(b.vtiled);
    if (key == "foreground") return flag(b.foreground);
    if (key == "visible") return flag(b.visible);
    err = "unknown background setting '" + key + "'";
    return false;
}

// A tiled layer draws its sprite over the whole view, one tile beyond each
// edge; a tiny scale would have the first frame draw for ever.
bool check_background(const BackgroundLayer& b, const View& view, std::string& err) {
    // A layer without a sprite has no tiles to count, whatever its scales are.
    if (b.sprite.empty()) return true;
    if (!assets::sprite_exists(b.sprite)) { err = "unknown sprite '" + b.sprite + "'"; return false; }
    const Sprite* s = assets::sprite(b.sprite);
    const double tw = s->w * b.xscale, th = s->h * b.yscale;
    if (tw <= 0 || th <= 0) return true;  // never drawn
    // Whole tiles that fit, plus one beyond each edge; an untiled direction counts one. A 320 by
    // 180 view with 32 by 32 tiles gives 10 + 2 = 12 across and 5 + 2 = 7 down, 84 tiles in all.
    const double across = b.htiled ? std::floor(view.w / tw) + 2 : 1;
    const double down = b.vtiled ? std::floor(view.h / th) + 2 : 1;
    if (across * down > kMaxBackgroundTiles) {
        err = "background '" + b.sprite + "' would draw " + std::to_string(static_cast<long>(
                  std::min(across * down, 1e15))) + " tiles over the view (at most " +
              std::to_string(static_cast<long>(kMaxBackgroundTiles)) + ")";
        return false;
    }
    return true;
}

// A static inside the function is built on the first call, so add_room_rule can run during another
// file's static initialisation without depending on the order of the two.
std::vector<RoomRule>& room_rules() {
    static std::vector<RoomRule> rules;
    return rules;
}

}  // namespace

// An empty rule is dropped here, which lets parse_room call what it finds without a test. Rules
// run in the order they were added.
void add_room_rule(RoomRule rule) {
    if (rule) room_rules().push_back(rule);
}

// The counter moves only when a line was really read, so after the end of the text it still names
// the last line. The carriage return of a CRLF file is cut off before anyone compares the line.
bool RoomLines::next(std::string& line) {
    if (!std::getline(in_, line)) return false;
    ++number_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// The form is checked before strtod, which would also take hex, "inf", "nan" and leading blanks,
// and would ignore trailing characters. out is written only on success.
bool read_room_number(const std::string& s, double& out, std::string& err) {
    if (!plain_decimal(s)) {
        err = "'" + s + "' is not a plain decimal number";
        return false;
    }
    const double v = std::strtod(s.c_str(), nullptr);
    // A well-formed word can still overflow: "1e999" passes the form check and becomes infinite.
    if (!std::isfinite(v) || std::fabs(v) > kRoomNumberLimit) {
        err = s + " is beyond the limit of " + std::to_string(static_cast<long>(kRoomNumberLimit));
        return false;
    }
    out = v;
    return true;
}

// Appends to out without clearing it, keeping order and duplicates, so for a repeated name the
// later value is applied last.
bool read_settings(const std::vector<std::string>& words, size_t from, RoomSettings& out,
                   std::string& err) {
    for (size_t i = from; i < words.size(); ++i) {
        // The first "=" divides the word, so text=a=b has the value "a=b". An empty value as in
        // "sprite=" is accepted; an empty name is not.
        size_t eq = words[i].find('=');
        if (eq == std::string::npos || eq == 0) {
            err = "settings are name=value, not '" + words[i] + "'";
            return false;
        }
        out.emplace_back(words[i].substr(0, eq), words[i].substr(eq + 1));
    }
    return true;
}

bool check_instance(const std::string& kind, const RoomSettings& settings, std::string& err) {
    const Kind* k = find_kind(kind);
    if (!k) {
        err = "unknown object kind '" + kind + "'";
        return false;
    }
    if (!k->placeable()) {
        err = "object kind '" + kind + "' stands for a family; a room places one of its members";
        return false;
    }
    if (settings.empty()) return true;
    // A blank instance that never enters the world takes the settings, so the
    // kind's own field list says what it has and what each field can hold.
    std::unique_ptr<Instance> probe(k->blank());
    // The settings go onto the probe in file order, as apply_settings later puts them on the real
    // instance, and the first bad one ends the check. An empty sprite name skips the lookup.
    for (const auto& [name, value] : settings) {
        if (name == "sprite" && !value.empty() && !assets::sprite_exists(value)) {
            err = "unknown sprite '" + value + "' for " + kind;
            return false;
        }
        if (!set_field(*probe, name, value, err)) return false;
    }
    return true;
}

// Splits a line into words; "quoted strings" stay one word (quotes removed,
// \" and \\ escapes kept as their character). key="a b" stays one word too.
bool split_words(const std::string& line, std::vector<std::string>& out, std::string& err) {
    // Callers reuse one vector from line to line, so the words of the previous line must go first.
    // A blank or comment line therefore leaves it empty.
    out.clear();
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // A comment is a whole line; "#" inside a line starts a colour.
        if (i >= n || (out.empty() && line[i] == '#')) break;
        // Quotes may open and close anywhere within a word, so key="a b" becomes key=a b. A bare
        // "" still yields a word, an empty one.
        std::string w;
        while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] == '"') {
                ++i;
                bool closed = false;
                while (i < n) {
                    // Inside quotes a backslash gives the next character as it stands, so \n is
                    // the letter n, not a line break. Outside quotes a backslash is an ordinary
                    // character.
                    if (line[i] == '\\' && i + 1 < n) { w += line[i + 1]; i += 2; continue; }
                    if (line[i] == '"') { closed = true; ++i; break; }
                    w += line[i++];
                }
                // One line is all this function sees, so a quoted string cannot run on to the
                // next.
                if (!closed) { err = "unclosed quote"; return false; }
            } else {
                w += line[i++];
            }
        }
        out.push_back(w);
    }
    return true;
}

bool parse_room(const std::string& text, const std::string& file, RoomDef& room,
                std::string& error) {
    // read_map takes this same reader and consumes the lines up to the map's "end"; the loop below
    // then goes on after it, with line numbers still counting from the top of the file.
    RoomLines lines(text);
    RoomProblem p;
    // Formats whatever p holds as file:line: problem, or file:line:column: problem when a column
    // above 0 was recorded, and returns false so callers can return it directly.
    auto report = [&]() {
        error = file + ":" + std::to_string(p.line) +
                (p.column > 0 ? ":" + std::to_string(p.column) : "") + ": " + p.what;
        return false;
    };
    auto fail = [&](int ln, const std::string& what) { return p.at(ln, what), report(); };
    bool have_view = false;
    // Layers are checked after the loop because the view they are measured against may come later
    // in the file. The index is kept rather than a pointer, since growing the vector can move its
    // layers.
    std::vector<std::pair<int, size_t>> background_lines;  // line, layer
    std::string line;
    std::vector<std::string> w;
    while (lines.next(line)) {
        const int ln = lines.number();
        std::string err;
        if (!split_words(line, w, err)) return fail(ln, err);
        if (w.empty()) continue;
        const std::string& cmd = w[0];
        if (cmd == "room") {
            // A "room" line replaces the name that load_room_file put in beforehand from the
            // file's name.
            if (w.size() != 2) return fail(ln, "'room' wants a name");
            room.name = w[1];
        } else if (cmd == "size") {
            // Filling err on a wrong word count stops the condition below before it indexes a
            // missing word, and also supplies the end of the message. "view" and "instance" work
            // the same way.
            if (w.size() != 3) err = "two numbers";
            if (!err.empty() || !read_side(w[1], kMaxRoomSide, room.width, err) ||
                !read_side(w[2], kMaxRoomSide, room.height, err))
                return fail(ln, "'size' wants a whole width and height from 1 to " +
                                    std::to_string(kMaxRoomSide) + ": " + err);
        } else if (cmd == "colour") {
            if (w.size() != 2 || !parse_colour(w[1], room.colour)) return fail(ln, "'colour' wants #RRGGBB");
        } else if (cmd == "view") {
            View v;
            int vw = 0, vh = 0;
            if (w.size() != 7) err = "six numbers";
            if (!err.empty() || !read_room_number(w[1], v.x, err) || !read_room_number(w[2], v.y, err) ||
                !read_side(w[3], kMaxViewSide, vw, err) || !read_side(w[4], kMaxViewSide, vh, err) ||
                !read_side(w[5], kMaxPortSide, v.port_w, err) || !read_side(w[6], kMaxPortSide, v.port_h, err))
                return fail(ln, "'view' wants X Y W H PORT_W PORT_H, W and H whole from 1 to " +
                                    std::to_string(kMaxViewSide) + ", the port's from 1 to " +
                                    std::to_string(kMaxPortSide) + ": " + err);
            v.w = vw;
            v.h = vh;
            // Stored once all six numbers have been accepted; a second "view" line replaces the
            // first.
            room.view = v;
            have_view = true;
        } else if (cmd == "background") {
            BackgroundLayer b;
            RoomSettings s;
            if (!read_settings(w, 1, s, err)) return fail(ln, err);
            for (const auto& [key, value] : s)
                if (!background_setting(b, key, value, err)) return fail(ln, err);
            // Taken before the push, so the size is the index the new layer is about to get.
            background_lines.emplace_back(ln, room.backgrounds.size());
            room.backgrounds.push_back(b);
        } else if (cmd == "instance") {
            RoomInstanceDef d;
            if (w.size() < 4) err = "too few words";
            if (!err.empty() || !read_room_number(w[2], d.x, err) || !read_room_number(w[3], d.y, err))
                return fail(ln, "'instance' wants KIND X Y: " + err);
            d.kind = w[1];
            d.line = ln;
            if (!read_settings(w, 4, d.settings, err) || !check_instance(d.kind, d.settings, err))
                return fail(ln, err);
            // Appended at the point where the line stands; a map appends its objects to the same
            // list, so file order is creation order across both.
            room.instances.push_back(std::move(d));
        } else if (cmd == "map") {
            // read_map has already filled p, including the column for a bad grid cell, so the
            // problem is reported as it is.
            if (!read_map(w, lines, room, p)) return report();
        } else {
            return fail(ln, "unknown line '" + cmd + "'");
        }
    }
    // Waits for the end of the file because "size" may stand anywhere. A 1000 x 600 room gets a
    // 320 x 180 view and a 640 x 360 port; a 200 x 100 room gets its own size and a 400 x 200
    // port.
    if (!have_view) {
        room.view.w = std::min(320, room.width);
        room.view.h = std::min(180, room.height);
        room.view.port_w = static_cast<int>(room.view.w * 2);
        room.view.port_h = static_cast<int>(room.view.h * 2);
    }
    for (const auto& [ln, i] : background_lines) {
        std::string err;
        if (!check_background(room.backgrounds[i], room.view, err)) return fail(ln, err);
    }
    // Also left until the size is final. A map at x=4 with 13 columns of 12 ends at 4 + 156 = 160;
    // touching the room's edge exactly is allowed.
    for (const RoomMap& m : room.maps)
        if (m.x < 0 || m.y < 0 || m.x + m.columns * m.cell > room.width ||
            m.y + m.rows * m.cell > room.height)
            return fail(m.line, "the map's grid reaches beyond the room's " + std::to_string(room.width) +
                                    " x " + std::to_string(room.height));
    // Rules come last so they see the finished room, default view and map objects included. The
    // first break refuses the file; room.file is set only after they have passed.
    for (RoomRule rule : room_rules()) {
        const RoomRuleBreak b = rule(room);
        if (!b.what.empty()) return p.at(b.line, b.what, b.column), report();
    }
    room.file = file;
    return true;
}

namespace {

// Reads one room file into the world's list; false (with the reason on
// stderr) when it was refused.
bool load_room_file(World& w, const std::string& path, const std::string& name, bool in_order) {
    std::string text, err;
    if (!files::read_all(path, text, &err)) {
        std::fprintf(stderr, "%s: cannot be read (%s); room left out\n", path.c_str(), err.c_str());
        return false;
    }
    // Parsing fills a local room, so a refused file leaves nothing half-read in the world's list.
    RoomDef def;
    def.name = name;
    if (!parse_room(text, path, def, err)) {
        std::fprintf(stderr, "%s; room refused\n", err.c_str());
        return false;
    }
    def.in_order = in_order;
    w.add_room(std::move(def));
    return true;
}

// The characters every map of the folder knows. A folder without the file has
// none; a file that cannot be read is refused whole, and the maps then know
// only their own characters (a map that uses one of the others is refused in
// turn, naming the character).
bool load_default_legend(World& w, const std::string& dir) {
    // Emptied first, so each early return below leaves no characters from an earlier load.
    w.set_default_legend({});
    const std::string path = dir + "/legend.txt";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    std::string text, err;
    MapLegend legend;
    if (!files::read_all(path, text, &err)) {
        std::fprintf(stderr, "%s: cannot be read (%s); the maps know only their own characters\n",
                     path.c_str(), err.c_str());
        return false;
    }
    if (!parse_legend(text, path, legend, err)) {
        std::fprintf(stderr, "%s; default legend refused: the maps know only their own characters\n",
                     err.c_str());
        return false;
    }
    // Reached only when the whole file parsed; the world gets the complete legend or none of it.
    w.set_default_legend(std::move(legend));
    return true;
}

}  // namespace

// Loads as much as it can: a bad line or room is reported and turns the result false, but the
// others still load. Only an unreadable order.txt stops everything.
bool World::load_rooms(const std::string& dir) {
    std::string order_text, why;
    if (!files::read_all(dir + "/order.txt", order_text, &why)) {
        std::error_code ec;
        if (std::filesystem::exists(dir + "/order.txt", ec))
            std::fprintf(stderr, "cubo: %s/order.txt cannot be read (%s); no rooms\n", dir.c_str(), why.c_str());
        else
            std::fprintf(stderr, "cubo: %s/order.txt is missing; no rooms\n", dir.c_str());
        return false;
    }
    std::istringstream order(order_text);
    // Must come before the first room, because read_map copies the world's default legend while it
    // parses.
    bool ok = load_default_legend(*this, dir);
    std::set<std::string> listed;
    std::string line;
    int ln = 0;
    while (std::getline(order, line)) {
        ++ln;
        std::vector<std::string> w;
        std::string err;
        // The room files' word rules apply here too: comments and blank lines give no words, and a
        // name with spaces can be quoted.
        if (!split_words(line, w, err) || w.size() > 1) {
            std::fprintf(stderr, "%s/order.txt:%d: one room name a line\n", dir.c_str(), ln);
            ok = false;
            continue;
        }
        if (w.empty()) continue;
        // The name is recorded before its file is looked at, so a listed room that is missing or
        // refused is not tried again by the folder scan below.
        if (!listed.insert(w[0]).second) {
            std::fprintf(stderr, "%s/order.txt:%d: room %s listed twice\n", dir.c_str(), ln, w[0].c_str());
            ok = false;
            continue;
        }
        std::string path = dir + "/" + w[0] + ".room";
        if (!std::filesystem::is_regular_file(path)) {
            std::fprintf(stderr, "%s/order.txt:%d: room file %s is missing; room left out\n",
                         dir.c_str(), ln, path.c_str());
            ok = false;
            continue;
        }
        // The load stands left of && so that it runs even when ok is already false; the other way
        // round, one failure would skip the remaining rooms.
        ok = load_room_file(*this, path, w[0], true) && ok;
    }
    // The other room files of the folder (test rooms) are reached by name.
    std::vector<std::string> others;
    // With an error code the iterator does not throw when the folder cannot be opened; the loop
    // then has nothing to visit.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::filesystem::path& f = entry.path();
        if (f.extension() == ".room" && entry.is_regular_file(ec) && !listed.count(f.stem().string()))
            others.push_back(f.stem().string());
    }
    // Directory order is unspecified, so sorting gives the same load order on each machine.
    std::sort(others.begin(), others.end());
    for (const std::string& name : others) ok = load_room_file(*this, dir + "/" + name + ".room", name, false) && ok;
    return ok;
}

void World::apply_settings(Instance& inst, const RoomInstanceDef& d, const RoomDef& room) {
    for (const auto& [key, value] : d.settings) {
        std::string err;
        // A setting refused here costs only itself: the instance keeps its other settings. The
        // column is added for objects from a map, where it points at the character in the grid
        // row.
        if (!set_field(inst, key, value, err))
            std::fprintf(stderr, "%s:%d%s: %s; setting ignored\n", room.file.c_str(), d.line,
                         d.column > 0 ? (":" + std::to_string(d.column)).c_str() : "", err.c_str());
    }
}

}  // namespace eng
