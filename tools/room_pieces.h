#pragma once
// The pieces of a level room that must earn their place: each copycat and
// each mechanism piece, and the weak walls. For each piece, the room's text
// with that piece taken out, so that the level can be searched without it.
#include <string>
#include <vector>

namespace level_check {

struct RoomPiece {
    std::string name;       // "cubo_copycat at row 3, column 5" or "the portals"
    std::string kind;
    bool weak_wall = false;  // a wall of fewer than 4 hit points: made unbreakable, not taken out
    double x = 0, y = 0;     // where it stands in the room, as its instance does
    std::string room_text;   // the room without the piece (empty for a weak wall)
};

// The pieces of the room `text`, read with the default legend `legend`
// (rooms/legend.txt), in the order they stand in the file. The portals are
// one piece: a room holds both of its pair or none.
std::vector<RoomPiece> room_pieces(const std::string& text, const std::string& legend);

}  // namespace level_check
