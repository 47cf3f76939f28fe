#include "levelselect/level_entry.h"

#include <cmath>

#include "core/checked.h"
#include "core/core_data.h"
#include "engine/world.h"

std::string level_room_name(double mode, double level) {
    const std::string n = core::whole_text(level);
    return mode == 2 ? "Level_" + n + "_Prototype" : "Level_" + n;
}

bool enter_level_room(CoreData& c, double level) {
    const std::string room = level_room_name(c.MODE, level);
    if (!eng::world().room_exists(room)) return false;
    if (c.MODE == 2) {
        c.current_level_mb = level;
        c.last_level_played_mb = level;
    } else {
        c.current_level = level;
        c.last_level_played = level;
    }
    c.level_intro_dialog_read = 0;
    return eng::world().goto_room(room);
}

bool level_may_be_entered(const CoreData& c, double level) {
    if (c.MODE == 2 || c.world_size <= 0) return true;
    if (std::fmod(level, c.world_size) != 0) return true;
    for (double l = level - c.world_size + 1; l < level; ++l)
        if (core::at_or(c.level_stars_2d_array_data, l, 0, 0) != 1) return false;
    return true;
}
