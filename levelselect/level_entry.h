#pragma once
// Entering a level room as the level select does: the level in play and the
// one played last are set for the game being played, the opening dialog is to
// be read again, and the room "Level_<n>" (MODE 2: "Level_<n>_Prototype") is
// entered when it exists.
#include <string>

class CoreData;

std::string level_room_name(double mode, double level);

// What an entry writes, whether or not the room then exists: the game's
// `current_level` and `last_level_played`.
void note_level_entry(CoreData& c, double mode, double level);

// The level's room by the game being played; false (and nothing changed)
// when that room does not exist.
bool enter_level_room(CoreData& c, double level);
