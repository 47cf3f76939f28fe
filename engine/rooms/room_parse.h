#pragma once
// Pieces of the room-file reader shared with the tools and tests. The format
// is described in rooms/FORMAT.md.
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/world/world.h"

namespace eng {

// What a room file may ask for. Anything beyond is refused with its line, so a
// typo can neither allocate without end nor keep the first frame from ending.
constexpr double kRoomNumberLimit = 1e7;     // any number, either way
constexpr int kMaxRoomSide = 65536;          // size W H
constexpr int kMaxViewSide = 1920;           // view W H, in room units
constexpr int kMaxPortSide = 7680;           // view PORT_W PORT_H, in window pixels
constexpr double kMaxBackgroundTiles = 65536;  // sprites one tiled layer draws over the view
static_assert(kRoomNumberLimit < 2147483647.0, "whole numbers from rooms must fit an int");

using RoomSettings = std::vector<std::pair<std::string, std::string>>;

bool split_words(const std::string& line, std::vector<std::string>& out, std::string& err);
// Reads a number as room files write it: plain decimal (`12`, `-0.5`, `1e3`),
// finite and within kRoomNumberLimit. No nan, inf or hex.
bool read_room_number(const std::string& s, double& out, std::string& err);
// Reads one room file's text; on failure `error` names file, line (and column,
// inside a map) and problem.
bool parse_room(const std::string& text, const std::string& file, RoomDef& room, std::string& error);
// Reads a default legend file: `legend` lines as a map gives them, comments
// and blank lines; on failure `error` names file, line and problem. The order
// of its lines is the creation order of every map that uses it.
bool parse_legend(const std::string& text, const std::string& file, MapLegend& out,
                  std::string& error);
// A rule the game sets for its rooms, checked after each room file is read
// and before it is taken. It names the instance that breaks it (its line and,
// in a map, its column) and what is wrong, or leaves `what` empty when the room
// keeps it. A broken rule refuses the room like any other problem of the file.
struct RoomRuleBreak {
    int line = 0;
    int column = 0;
    std::string what;
};
using RoomRule = RoomRuleBreak (*)(const RoomDef& room);
void add_room_rule(RoomRule rule);
// Checks that `kind` names a kind a room can hold and that every setting names
// one of its fields with a value the field can take; `err` says what is wrong.
bool check_instance(const std::string& kind, const RoomSettings& settings, std::string& err);
// Sets a built-in or declared field of an instance from its text form.
bool set_field(Instance& inst, const std::string& name, const std::string& value, std::string& err);
// Every built-in and declared field of an instance as a JSON object body.
std::string instance_json(Instance& inst);
// A string and a number as the dumps write them.
void json_string(std::ostringstream& o, std::string_view s);
void json_number(std::ostringstream& o, double v);

}  // namespace eng
