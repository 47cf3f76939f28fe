#pragma once
// Level rooms with mechanisms for the tests, drawn as a room file's map block
// on the game's default legend (rooms/legend.txt). The room holds the level's
// records and finisher before the map; the map creates its pieces in the
// legend's order (the goal, the cubes and the key, the walls, then the
// mechanisms), each kind in reading order. Cells are 12 px from the room's
// top-left corner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rules.h"
#include "engine/rooms/room_parse.h"
#include "engine/world/world.h"
#include "level_map.h"

namespace cubo_test {

inline std::string mechanism_room_text(const std::vector<std::string>& rows, const std::string& extra = "") {
    const size_t w = map_width(rows);
    std::string t = room_size_lines(rows);
    t += "instance level_records 0 0\ninstance level_finisher 0 0\n" + extra;
    t += "map x=0 y=0 cell=12\ngrid\n";
    for (const auto& r : rows) t += r + std::string(w - r.size(), '.') + "\n";
    t += "end\n";
    return t;
}

// Adds the map as a room named `name` (once) and enters it.
inline void enter_mechanisms(const std::string& name, const std::vector<std::string>& rows,
                             const std::string& extra = "") {
    if (!eng::world().room_exists(name)) {
        eng::RoomDef def;
        std::string err;
        ASSERT_TRUE(eng::parse_room(mechanism_room_text(rows, extra), name + ".room", def, err)) << err;
        def.name = name;
        eng::world().add_room(def);
    }
    ASSERT_TRUE(eng::world().goto_room(name));
}

}  // namespace cubo_test
