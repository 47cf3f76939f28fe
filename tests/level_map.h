#pragma once
// Level rooms drawn as text maps for the tests: one character a 12-px cell.
//   #  cubo_wall_master (4 hp)   3 2 1  cubo_wall_03 / _02 / _01
//   P  cubo_player   Y  cubo_copycat   R  cubo_inverted_copycat
//   G  cubo_goal     K  collectible    T  cubo_transporter_D
//   D C B A  raised walls of 4, 3, 2, 1 hp (cubo_wall_04_high ... cubo_wall_01_high); H as D
//   d c b a  sunk walls of 4, 3, 2, 1 hp (cubo_wall_04_low ... cubo_wall_01_low); L as d
//   .  or space: empty
// The room holds level_records, level_finisher and level_opening_dialog first, then the goal (it
// must count the cubes), then every other cell in reading order. It is written as instance lines,
// not as a room file's map block: the tests rely on cells of different kinds being created in
// reading order (of two copycats, the one further left is the older), where a map creates its
// cells kind by kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core_data.h"
#include "core/rules.h"
#include "engine/rooms/room_parse.h"
#include "engine/world/world.h"

namespace cubo_test {

inline const char* map_kind(char c) {
    switch (c) {
        case '#': return "cubo_wall_master";
        case '3': return "cubo_wall_03";
        case '2': return "cubo_wall_02";
        case '1': return "cubo_wall_01";
        case 'H':
        case 'D': return "cubo_wall_04_high";
        case 'C': return "cubo_wall_03_high";
        case 'B': return "cubo_wall_02_high";
        case 'A': return "cubo_wall_01_high";
        case 'L':
        case 'd': return "cubo_wall_04_low";
        case 'c': return "cubo_wall_03_low";
        case 'b': return "cubo_wall_02_low";
        case 'a': return "cubo_wall_01_low";
        case 'P': return "cubo_player";
        case 'Y': return "cubo_copycat";
        case 'R': return "cubo_inverted_copycat";
        case 'G': return "cubo_goal";
        case 'K': return "collectible";
        case 'T': return "cubo_transporter_D";
        default: return nullptr;
    }
}

// The widest row's length, in cells.
inline size_t map_width(const std::vector<std::string>& rows) {
    size_t w = 0;
    for (const auto& r : rows) w = std::max(w, r.size());
    return w;
}

// The `size` and `view` lines of a room just the map's size, shown twice as large.
inline std::string room_size_lines(const std::vector<std::string>& rows) {
    const size_t cell = static_cast<size_t>(rules::cell), w = map_width(rows);
    const std::string room_w = std::to_string(w * cell), room_h = std::to_string(rows.size() * cell);
    return "size " + room_w + " " + room_h + "\nview 0 0 " + room_w + " " + room_h + " " +
           std::to_string(w * cell * 2) + " " + std::to_string(rows.size() * cell * 2) + "\n";
}

inline std::string room_text_from_map(const std::vector<std::string>& rows) {
    const size_t cell = static_cast<size_t>(rules::cell);
    std::string t = room_size_lines(rows);
    t += "instance level_records 0 0\ninstance level_finisher 0 0\ninstance level_opening_dialog 0 0\n";
    auto cells = [&](bool goal) {
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) {
                const char* k = map_kind(rows[r][c]);
                if (!k || (rows[r][c] == 'G') != goal) continue;
                t += std::string("instance ") + k + " " + std::to_string(c * cell) + " " +
                     std::to_string(r * cell) + "\n";
            }
    };
    cells(true);
    cells(false);
    return t;
}

// Adds the map as a room named `name` and enters it, as a restart enters a
// level: its opening lines, if any, count as read.
inline void enter_map(const std::string& name, const std::vector<std::string>& rows) {
    core_data().level_intro_dialog_read = 1;
    eng::RoomDef def;
    std::string err;
    ASSERT_TRUE(eng::parse_room(room_text_from_map(rows), name + ".room", def, err)) << err;
    def.name = name;
    if (!eng::world().room_exists(name)) eng::world().add_room(def);
    ASSERT_TRUE(eng::world().goto_room(name));
}

}  // namespace cubo_test
