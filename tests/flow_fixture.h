#pragma once
// A fixture for the level loop: the real game booted headless on the keyboard
// platform, with helpers to enter the test rooms and small made-up level rooms.
#include <string>
#include <vector>

#include "core_test_game.h"
#include "engine/rooms/room_parse.h"
#include "level/fade_in.h"
#include "level/level_finisher.h"
#include "level/level_records.h"

namespace cubo_test {

class FlowGame : public CoreGame {
protected:
    void SetUp() override { boot({{"--platform", "0"}}); }

    // Enters a room of rooms/ by name.
    void enter(const std::string& room) {
        ASSERT_TRUE(eng::world().goto_room(room)) << room;
        ASSERT_EQ(eng::world().room_name(), room);
    }

    // Adds a room that holds only the level's records and finisher (plus
    // `extra` lines), unless one of that name is already there.
    void add_room(const std::string& name, const std::string& extra = "") {
        if (eng::world().room_exists(name)) return;
        eng::RoomDef def;
        std::string err;
        const std::string text = "size 320 180\ninstance level_records 0 0\n"
                                 "instance level_finisher 0 0\n" + extra;
        ASSERT_TRUE(eng::parse_room(text, name + ".room", def, err)) << err;
        def.name = name;
        eng::world().add_room(def);
    }

    // Takes a room out of the game's rooms, as a game that lacks it. Rooms
    // before it keep their places.
    void drop_room(const std::string& name) {
        std::vector<eng::RoomDef> kept;
        for (const eng::RoomDef& r : eng::world().rooms())
            if (r.name != name) kept.push_back(r);
        eng::world().clear_rooms();
        for (eng::RoomDef& r : kept) eng::world().add_room(std::move(r));
    }

    level_records& records() { return *eng::first<level_records>(); }
    level_finisher& finisher() { return *eng::first<level_finisher>(); }

    // Steps until `done` holds, at most `limit` steps; returns the steps run.
    template <class F>
    int step_until(F done, int limit = 600) {
        for (int n = 1; n <= limit; ++n) {
            eng::world().step();
            if (done()) return n;
        }
        return -1;
    }
};

}  // namespace cubo_test
