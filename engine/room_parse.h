#pragma once
// Pieces of the room-file reader shared with the tools and tests.
#include <string>
#include <vector>

#include "engine/world.h"

namespace eng {

bool split_words(const std::string& line, std::vector<std::string>& out, std::string& err);
// Reads one room file's text; on failure `error` names file, line and problem.
bool parse_room(const std::string& text, const std::string& file, RoomDef& room, std::string& error);
// Sets a built-in or declared field of an instance from its text form.
bool set_field(Instance& inst, const std::string& name, const std::string& value, std::string& err);
// Every built-in and declared field of an instance as a JSON object body.
std::string instance_json(Instance& inst);

}  // namespace eng
