// Room files as an author may get them wrong: any bytes read as a room. A
// room the reader accepts is then entered, played for a step and drawn.
#include <cstdlib>
#include <vector>

#include "engine/rooms/room_parse.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::RoomDef def;
    std::string error;
    def.name = "Fuzz_Room";
    if (!eng::parse_room(fuzz::text_of(data, size), "fuzz.room", def, error)) {
        // A refusal names the file and the line.
        if (error.rfind("fuzz.room:", 0) != 0) std::abort();
        return 0;
    }
    eng::World& w = fuzz::fresh_game();
    // The fuzzed room stands last in the order, replaced by each input.
    std::vector<eng::RoomDef> kept;
    for (const eng::RoomDef& r : w.rooms())
        if (r.name != def.name) kept.push_back(r);
    w.clear_rooms();
    for (eng::RoomDef& r : kept) w.add_room(std::move(r));
    w.add_room(std::move(def));
    w.goto_room("Fuzz_Room");
    w.step();
    w.draw_frame();
    return 0;
}
