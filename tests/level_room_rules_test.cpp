// The room loader refuses a level room that breaks the standing rules of
// level rooms, naming the file, the line (and the column in a map) and the
// rule; rooms that keep them, and rooms that are no levels, load. The maps
// use the game's default legend, which keeps the rules; a map's own
// characters come after it and can break them.
#include <gtest/gtest.h>

#include "engine/rooms/room_parse.h"
#include "mechanism_map.h"
#include "test_world.h"

namespace {

// Feeds the loader a table of small room texts and holds each result against what the table
// expects. Each test starts with the game booted on a temporary folder, and then one loop parses
// every text under the same file name. A text either has to load or has to fail with a message
// that starts as the table says. The cases share no room or error text, so a row can be added or
// moved without touching the others.
class LevelRoomRules : public ::testing::Test {
protected:
    cubo_test::TempDir dir;
    void SetUp() override { cubo_test::boot_game(dir.path()); }
};

TEST_F(LevelRoomRules, ARoomThatBreaksOneIsRefusedNamingItsLineAndTheRule) {
    const std::string controllers = "instance level_records 0 0\ninstance level_finisher 0 0\n";
    const std::string map_head = "map x=0 y=0 cell=12\n";
    struct Case {
        const char* name;
        std::string text;
        // Only the start of the message, so a case may leave out its tail.
        std::string says;  // "" loads
    };
    // Positions are in pixels, 12 to a cell. A goal at 42 18 is the centre of the cell whose
    // corner is 36,12 (36 + 6, 12 + 6), while cubes and walls are placed by their corner. A
    // movable_wall at 12,12 covers two cells each way, so 24,24 is its last cell. The rooms that
    // are no levels hold neither controller, though they are parsed under the same name as the
    // rest.
    const Case cases[] = {
        {"a level as it should be",
         controllers + map_head + "grid\n#####\n#P.G#\n#####\nend\n",
         ""},
        {"no level_records",
         "instance level_finisher 0 0\ninstance cubo_goal 42 18\ninstance cubo_player 12 12\n",
         "Level.room:1: a level room holds one level_records, which counts the attempt; this one has none"},
        {"two level_finishers",
         controllers + "instance level_finisher 0 0\ninstance cubo_goal 42 18\n",
         "Level.room:3: a second level_finisher (the first at line 2): a level room holds one"},
        {"a cube before the goal",
         controllers + "instance cubo_player 12 12\ninstance cubo_goal 42 18\n",
         "Level.room:3: cubo_player comes before the level's cubo_goal (line 4), which must be created first"},
        {"a goal of the map's own after the default's copycat",
         controllers + map_head + "legend g cubo_goal at=centre\ngrid\n.Y.g\nend\n",
         "Level.room:6:2: cubo_copycat comes before the level's cubo_goal (line 6)"},
        {"a map's own lines for the default's characters keep the default's order",
         controllers + map_head + "legend Y cubo_copycat\nlegend G cubo_goal at=centre\ngrid\n.Y.G\nend\n", ""},
        {"a portal before the goal",
         controllers + "instance portalA 12 12\ninstance cubo_goal 42 18\ninstance portalB 24 12\n",
         "Level.room:3: portalA comes before the level's cubo_goal"},
        {"a flipper switch of the default's on a wall of the map's own",
         controllers + map_head + "legend w cubo_wall_master hp=2\ngrid\n.,.\n.w.\nend\n",
         "Level.room:6:2: speed_arrow_flipper_switch_U comes before the wall it hangs on"},
        {"the same switch of the map's own after that wall",
         controllers + map_head + "legend w cubo_wall_master hp=2\nlegend ~ speed_arrow_flipper_switch_U at=centre\n"
                                  "grid\n.~.\n.w.\nend\n",
         ""},
        {"a flipper switch with no wall",
         controllers + "instance speed_arrow_flipper_switch_L 18 18\n",
         "Level.room:3: speed_arrow_flipper_switch_L has no wall where it hangs"},
        {"a flipper switch after its wall", controllers + map_head + "grid\n}#\nend\n", ""},
        {"a portalA alone",
         controllers + "instance cubo_goal 42 18\ninstance portalA 12 12\n",
         "Level.room:4: portals come in one pair, one portalA and one portalB; this room has 1 portalA and 0 portalB"},
        {"two portalBs",
         controllers + "instance cubo_goal 42 18\ninstance portalA 12 12\ninstance portalB 24 12\ninstance portalB 36 12\n",
         "Level.room:6: portals come in one pair"},
        {"a room that is no level", "instance cubo_wall_master 0 0\ninstance portalA 12 12\n", ""},
        // A cube inside a wall or a block stops against it at every step,
        // each stop with its sparks: no room places one there.
        {"a copycat on a sliding block",
         controllers + "instance cubo_goal 42 18\ninstance cubo_copycat 24 12\ninstance movable_wall_small 24 12\n",
         "Level.room:4: cubo_copycat stands on the movable_wall_small of line 5: a cube starts in a free cell, "
         "never on a wall or a block"},
        {"a copycat on the last cell of a block of two by two",
         controllers + "instance cubo_goal 42 18\ninstance movable_wall 12 12\ninstance cubo_inverted_copycat 24 24\n",
         "Level.room:5: cubo_inverted_copycat stands on the movable_wall of line 4"},
        {"a player on a wall of a map",
         controllers + map_head + "grid\n###\n#PG\n###\nend\ninstance cubo_wall_02_low 12 12\n",
         "Level.room:6:2: cubo_player stands on the cubo_wall_02_low of line 9"},
        {"a player on a door, in a room that is no level", "instance cubo_player 12 12\ninstance door 12 12\n",
         "Level.room:1: cubo_player stands on the door of line 2"},
        {"cubes beside walls and blocks",
         controllers + map_head + "grid\n#####\n#PmYG\n#####\nend\ninstance movable_wall 60 12\n", ""},
    };
    for (const Case& c : cases) {
        // Every case reports the same file name, so this tells which one failed.
        SCOPED_TRACE(c.name);
        // Fresh for each case, so no room or message is left over from the one before.
        eng::RoomDef r;
        std::string err;
        const bool loaded = eng::parse_room(c.text, "Level.room", r, err);
        // An expectation and not an assertion, so one wrong case does not stop the rest of the
        // table.
        EXPECT_EQ(loaded, c.says.empty()) << err;
        if (!c.says.empty()) {
            // Searching backwards from position 0 can match only at the very start; the same words
            // further into the message give npos and fail.
            EXPECT_EQ(err.rfind(c.says, 0), 0u) << err;
        }
    }
}

}  // namespace
