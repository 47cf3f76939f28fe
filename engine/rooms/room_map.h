#pragma once
// Inside the room-file reader: the file's lines one at a time, the place a
// problem was found, and the map block (a grid of characters on square cells
// with a legend naming the kind each character stands for).
#include <sstream>
#include <string>
#include <vector>

#include "engine/rooms/room_parse.h"

namespace eng {

class RoomLines {
public:
    explicit RoomLines(const std::string& text) : in_(text) {}
    // The next line without its line ending; false at the end of the text.
    bool next(std::string& line);
    int number() const { return number_; }

private:
    std::istringstream in_;
    int number_ = 0;
};

struct RoomProblem {
    int line = 0;
    int column = 0;  // 0: the whole line
    std::string what;
    bool at(int l, std::string w, int c = 0) {
        line = l;
        column = c;
        what = std::move(w);
        return false;
    }
};

// `key=value` words from `from` on, in their order.
bool read_settings(const std::vector<std::string>& words, size_t from, RoomSettings& out,
                   std::string& err);

// Reads the map block whose opening line, split into `head`, was the last one
// taken from `lines`, up to its `end`. Appends the map's instances to
// room.instances in creation order (legend line by legend line, the world's
// default legend first with the map's changes in place and its new characters
// after it, and each character's cells in reading order) and the map itself
// to room.maps.
bool read_map(const std::vector<std::string>& head, RoomLines& lines, RoomDef& room,
              RoomProblem& problem);

}  // namespace eng
