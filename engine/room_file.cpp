// Room files: one human-readable file per room, listed in order.txt.
//
//   size W H
//   colour #RRGGBB
//   view X Y W H PORT_W PORT_H
//   background sprite=NAME colour=#RRGGBB hspeed=N vspeed=N x=N y=N htiled=0|1
//              vtiled=0|1 foreground=0|1 visible=0|1 alpha=A xscale=N yscale=N
//   instance KIND X Y [field=value ...]     (creation order; "quoted" strings)
//
// Lines starting with "#" are comments. A line that cannot be read refuses the
// whole file, naming file, line and problem.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/room_parse.h"
#include "engine/world.h"

namespace eng {

namespace {

// The whole word must be a number: "12px" stops at the "p" and is refused. The empty check comes
// first because strtod on an empty string ends at the terminator, which would pass the last test.
// `out` may be written even when the result is false.
bool parse_number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

// The length test counts "#" plus six characters, so the short form "#FFF" is refused. "#FF8000"
// gives 0x00FF8000.
bool parse_colour(const std::string& s, uint32_t& out) {
    if (s.size() != 7 || s[0] != '#') return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
    if (!end || *end) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

// Matching is exact, so "TRUE" is refused; `out` keeps its old value then.
bool parse_bool(const std::string& s, bool& out) {
    if (s == "1" || s == "true") { out = true; return true; }
    if (s == "0" || s == "false") { out = false; return true; }
    return false;
}

// Applies one key=value pair to the layer. A value that fails to parse leaves its field as it was
// and puts the reason in `err`, to which parse_room adds file and line. The sprite name is stored
// as text without being looked up here.
bool background_setting(BackgroundLayer& b, const std::string& key, const std::string& v,
                        std::string& err) {
    double n = 0;
    // Parses into the shared `n` first, so the field changes only on success.
    auto num = [&](double& f) {
        if (!parse_number(v, n)) { err = "'" + key + "' wants a number"; return false; }
        f = n;
        return true;
    };
    auto flag = [&](bool& f) {
        if (!parse_bool(v, f)) { err = "'" + key + "' wants 0 or 1"; return false; }
        return true;
    };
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

}  // namespace

// Splits a line into words; "quoted strings" stay one word (quotes removed,
// \" and \\ escapes kept as their character). key="a b" stays one word too.
bool split_words(const std::string& line, std::vector<std::string>& out, std::string& err) {
    out.clear();
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // A comment is a whole line; "#" inside a line starts a colour.
        if (i >= n || (out.empty() && line[i] == '#')) break;
        std::string w;
        // Quoted and bare stretches join into one word until a blank outside quotes: text="a b"
        // gives text=a b. A bare "" still yields an empty word, so a word in the list can itself
        // be empty.
        while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] == '"') {
                ++i;
                bool closed = false;
                while (i < n) {
                    // Inside quotes a backslash keeps whichever character follows, so an escaped
                    // quote does not close the string.
                    if (line[i] == '\\' && i + 1 < n) { w += line[i + 1]; i += 2; continue; }
                    if (line[i] == '"') { closed = true; ++i; break; }
                    w += line[i++];
                }
                if (!closed) { err = "unclosed quote"; return false; }
            } else {
                w += line[i++];
            }
        }
        out.push_back(w);
    }
    return true;
}

// Fills `room` line by line, so after a failure it is half filled and the caller must drop it, as
// load_rooms does. A repeated size, colour or view line replaces the earlier one, while background
// and instance lines add up.
bool parse_room(const std::string& text, const std::string& file, RoomDef& room,
                std::string& error) {
    std::istringstream in(text);
    std::string line;
    int ln = 0;
    std::vector<std::string> w;
    // Returns false so that a caller can report and leave in one statement; `ln` is already the
    // 1-based number of the current line.
    auto fail = [&](const std::string& what) {
        error = file + ":" + std::to_string(ln) + ": " + what;
        return false;
    };
    bool have_view = false;
    while (std::getline(in, line)) {
        ++ln;
        std::string err;
        if (!split_words(line, w, err)) return fail(err);
        if (w.empty()) continue;
        const std::string& cmd = w[0];
        std::vector<double> nums;
        // Reads `count` words starting at word `from` into `nums`. False means too few words or a
        // bad number, and `nums` may then be short, so the checks below index it only after this
        // succeeds.
        auto numbers = [&](size_t from, size_t count) {
            nums.clear();
            if (w.size() < from + count) return false;
            for (size_t i = from; i < from + count; ++i) {
                double v;
                if (!parse_number(w[i], v)) return false;
                nums.push_back(v);
            }
            return true;
        };
        if (cmd == "room") {
            if (w.size() != 2) return fail("'room' wants a name");
            room.name = w[1];
        } else if (cmd == "size") {
            if (w.size() != 3 || !numbers(1, 2) || nums[0] <= 0 || nums[1] <= 0)
                return fail("'size' wants a positive width and height");
            room.width = static_cast<int>(nums[0]);
            room.height = static_cast<int>(nums[1]);
        } else if (cmd == "colour") {
            if (w.size() != 2 || !parse_colour(w[1], room.colour)) return fail("'colour' wants #RRGGBB");
        } else if (cmd == "view") {
            if (w.size() != 7 || !numbers(1, 6) || nums[2] <= 0 || nums[3] <= 0 || nums[4] <= 0 ||
                nums[5] <= 0)
                return fail("'view' wants X Y W H PORT_W PORT_H");
            room.view = View{nums[0], nums[1], nums[2], nums[3], static_cast<int>(nums[4]),
                             static_cast<int>(nums[5])};
            have_view = true;
        } else if (cmd == "background") {
            BackgroundLayer b;
            for (size_t i = 1; i < w.size(); ++i) {
                // Splits at the first "=", so the value may contain more of them.
                size_t eq = w[i].find('=');
                if (eq == std::string::npos) return fail("background settings are key=value");
                if (!background_setting(b, w[i].substr(0, eq), w[i].substr(eq + 1), err)) return fail(err);
            }
            room.backgrounds.push_back(b);
        } else if (cmd == "instance") {
            if (w.size() < 4 || !numbers(2, 2)) return fail("'instance' wants KIND X Y");
            RoomInstanceDef d;
            d.kind = w[1];
            d.x = nums[0];
            d.y = nums[1];
            d.line = ln;
            // Words 0 to 3 are the command, kind, X and Y. Settings stay as text in file order
            // until apply_settings hands them to the instance.
            for (size_t i = 4; i < w.size(); ++i) {
                size_t eq = w[i].find('=');
                if (eq == std::string::npos || eq == 0) return fail("instance settings are field=value");
                d.settings.emplace_back(w[i].substr(0, eq), w[i].substr(eq + 1));
            }
            // Kinds must be registered before rooms are loaded, or the file is refused here.
            if (!find_kind(d.kind)) return fail("unknown object kind '" + d.kind + "'");
            room.instances.push_back(std::move(d));
        } else {
            return fail("unknown line '" + cmd + "'");
        }
    }
    // Worked out after the last line because the size may come anywhere in the file. A 640 by 480
    // room gets a 320 by 180 view on a 640 by 360 port; a 200 by 100 room gets a 200 by 100 view
    // on a 400 by 200 port.
    if (!have_view) {
        room.view.w = std::min(320, room.width);
        room.view.h = std::min(180, room.height);
        room.view.port_w = static_cast<int>(room.view.w * 2);
        room.view.port_h = static_cast<int>(room.view.h * 2);
    }
    room.file = file;
    return true;
}

// Loads rooms in the order listed. A bad entry is reported and skipped while the rest still load,
// so false can also mean that only some rooms are there.
bool World::load_rooms(const std::string& dir) {
    std::ifstream order(dir + "/order.txt");
    if (!order) {
        std::fprintf(stderr, "cubo: %s/order.txt is missing; no rooms\n", dir.c_str());
        return false;
    }
    bool ok = true;
    std::string line;
    int ln = 0;
    while (std::getline(order, line)) {
        ++ln;
        std::vector<std::string> w;
        std::string err;
        if (!split_words(line, w, err) || w.size() > 1) {
            std::fprintf(stderr, "%s/order.txt:%d: one room name a line\n", dir.c_str(), ln);
            ok = false;
            continue;
        }
        // Blank and comment lines both come back without words.
        if (w.empty()) continue;
        std::string path = dir + "/" + w[0] + ".room";
        std::ifstream f(path);
        if (!f) {
            std::fprintf(stderr, "%s/order.txt:%d: room file %s is missing; room left out\n",
                         dir.c_str(), ln, path.c_str());
            ok = false;
            continue;
        }
        std::stringstream ss;
        ss << f.rdbuf();
        RoomDef def;
        // Set before parsing so that a file without a "room" line takes its listed name; such a
        // line replaces it.
        def.name = w[0];
        if (!parse_room(ss.str(), path, def, err)) {
            std::fprintf(stderr, "%s; room refused\n", err.c_str());
            ok = false;
            continue;
        }
        // Tested after parsing, since the file may have changed the name.
        if (room_exists(def.name)) {
            std::fprintf(stderr, "%s/order.txt:%d: room %s listed twice\n", dir.c_str(), ln,
                         def.name.c_str());
            ok = false;
            continue;
        }
        rooms_.push_back(std::move(def));
    }
    return ok;
}

// Unlike a bad line in the room file, a setting that set_field refuses costs only itself: the
// message uses the file and line kept by parse_room, and the next setting is tried.
void World::apply_settings(Instance& inst, const RoomInstanceDef& d, const RoomDef& room) {
    for (const auto& [key, value] : d.settings) {
        std::string err;
        if (!set_field(inst, key, value, err))
            std::fprintf(stderr, "%s:%d: %s; setting ignored\n", room.file.c_str(), d.line, err.c_str());
    }
}

}  // namespace eng
