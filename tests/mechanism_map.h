#pragma once
// Level rooms with mechanisms for the tests, drawn as a room file's map block
// with the characters every level uses (rooms/FORMAT.md). The room holds the
// level's records and finisher before the map; the map creates the goal first,
// then the walls, then the cubes and the key, then the mechanisms, each kind
// in reading order. Cells are 12 px from the room's top-left corner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rules.h"
#include "engine/room_parse.h"
#include "engine/world.h"
#include "level_map.h"

namespace cubo_test {

// The legend, in creation order.
inline const std::vector<std::string>& mechanism_legend() {
    static const std::vector<std::string> legend = {
        "G cubo_goal at=centre",
        "# cubo_wall_master", "3 cubo_wall_03", "2 cubo_wall_02", "1 cubo_wall_01",
        "D cubo_wall_04_high", "B cubo_wall_02_high", "d cubo_wall_04_low",
        "P cubo_player", "Y cubo_copycat", "R cubo_inverted_copycat", "K collectible",
        "T cubo_transporter", "t cubo_transporter_switch_activated", "N cubo_transporter_U",
        "E cubo_transporter_R", "S cubo_transporter_D", "W cubo_transporter_L",
        "' switch_T at=centre", "_ switch_B at=centre", "[ switch_R at=centre", "] switch_L at=centre",
        "^ speed_arrows_U at=centre", "> speed_arrows_R at=centre", "v speed_arrows_D at=centre",
        "< speed_arrows_L at=centre",
        "` speed_arrow_flipper_switch_D at=centre", ", speed_arrow_flipper_switch_U at=centre",
        "{ speed_arrow_flipper_switch_R at=centre", "} speed_arrow_flipper_switch_L at=centre",
        "m movable_wall_small", "M movable_wall cells=2x2", "X controlable_wall cells=2x2",
        "( portalA", ") portalB", "* mirror_sizeA at=centre",
        ": cubo_wall_invisible", "= CUBO_PlataformLR2", "- CUBO_PlataformLR3", "| CUBO_PlataformTD2",
        "! CUBO_PlataformTD3", "+ door", "& door_key",
    };
    return legend;
}

inline std::string mechanism_room_text(const std::vector<std::string>& rows, const std::string& extra = "") {
    const size_t w = map_width(rows);
    std::string t = room_size_lines(rows);
    t += "instance level_records 0 0\ninstance level_finisher 0 0\n" + extra;
    t += "map x=0 y=0 cell=12\n";
    for (const std::string& l : mechanism_legend()) {
        const char c = l[0];
        bool used = false;
        for (const auto& r : rows) used = used || r.find(c) != std::string::npos;
        if (used) t += "legend " + l + "\n";
    }
    t += "grid\n";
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
