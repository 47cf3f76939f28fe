#pragma once
// Entering a level room as the level select does: the level in play and the
// one played last are set for the game being played, the opening dialog is to
// be read again, and the room "Level_<n>" (MODE 2: "Level_<n>_Prototype") is
// entered when it exists.
#include <string>

class CoreData;

std::string level_room_name(double mode, double level);

// False (and nothing changed) when the level's room does not exist.
bool enter_level_room(CoreData& c, double level);

// The level select refuses a world's tenth level until the world's nine other
// levels hold their key star; MODE 2 has no such levels.
bool level_may_be_entered(const CoreData& c, double level);
