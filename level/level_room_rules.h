#pragma once
// The rules every level room keeps, checked by the room loader when it reads
// the file. A level room is one that holds a goal, a level_records or a
// level_finisher and is no cutscene; the level's own rules (one records, one
// finisher, the goal before every cube) come first, then those its
// mechanisms add, in the order they were added.
#include <string>
#include <vector>

#include "engine/rooms/room_parse.h"

using LevelRoomRule = eng::RoomRuleBreak (*)(const std::vector<eng::RoomInstanceDef>& defs);

// Adds a rule that runs on level rooms only; true, for a static's initialiser.
bool add_level_room_rule(LevelRoomRule rule);

// The break of a rule, at the instance that breaks it.
eng::RoomRuleBreak rule_break_at(const eng::RoomInstanceDef& d, std::string what);
