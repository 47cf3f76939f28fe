/*
 * Builds a level's room name and records the level as current before the room changes.
 * enter_level_room looks the room up first, so a missing room returns false before
 * note_level_entry has written to the progress.
 */
#include "levelselect/level_entry.h"

#include "core/checked.h"
#include "core/core_data.h"
#include "core/game_progress.h"
#include "engine/world/world.h"

std::string level_room_name(double mode, double level) {
    const std::string n = core::whole_text(level);
    return mode == 2 ? "Level_" + n + "_Prototype" : "Level_" + n;
}

void note_level_entry(CoreData& c, double mode, double level) {
    const core::Progress game = core::progress(c, mode);
    game.last_level_played = level;
    game.current_level = level;
    c.level_intro_dialog_read = 0;
}

bool enter_level_room(CoreData& c, double level) {
    const std::string room = level_room_name(c.MODE, level);
    if (!eng::world().room_exists(room)) return false;
    note_level_entry(c, c.MODE, level);
    return eng::world().goto_room(room);
}
