// The game's own room files: every one loads and builds without a word on
// stderr, the test rooms stay out of the room order, and a misspelt wall or
// field in a level stops the load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/core_data.h"
#include "core/rules.h"
#include "effects/bg_grid.h"
#include "effects/star_field.h"
#include "effects/world_bands.h"
#include "engine/rooms/room_parse.h"
#include "level/world_track.h"
#include "levelselect/command_line_level.h"
#include "test_world.h"

namespace {

std::vector<std::string> room_files() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(std::string(CUBO_SOURCE_DIR) + "/rooms"))
        if (e.path().extension() == ".room") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> order_file() {
    std::ifstream in(std::string(CUBO_SOURCE_DIR) + "/rooms/order.txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) names.push_back(line);
    return names;
}

// Booted as the game boots, each room is entered and run for a second of play,
// and nothing is said: no refused file, unknown art, ignored setting or warning.
// (The debug log, which a display test room writes to, goes to a file.)
TEST(ShippedRooms, EveryRoomLoadsAndRunsWithoutAMessage) {
    const std::vector<std::string> rooms = room_files();
    ASSERT_GE(rooms.size(), 20u);
    for (const std::string& name : rooms) {
        SCOPED_TRACE(name);
        cubo_test::TempDir save;
        eng::log_to_file(save.file("debug.log"));
        testing::internal::CaptureStderr();
        cubo_test::boot_game(save.path(), name);
        cubo_test::steps(30);
        const std::string said = testing::internal::GetCapturedStderr();
        eng::log_to_file("");
        EXPECT_EQ(said, "");
        EXPECT_TRUE(eng::world().room_exists(name));
    }
}

// The room order is order.txt, with no test room in it; the test rooms and
// the second game's levels, which its level select enters by name, are still
// there by name.
TEST(ShippedRooms, TestRoomsStandOutsideTheOrder) {
    cubo_test::TempDir save;
    cubo_test::boot_game(save.path());
    std::vector<std::string> ordered;
    for (const eng::RoomDef& r : eng::world().rooms()) {
        const bool test_room = r.name.rfind("Test_", 0) == 0 || r.name == "Dialog_Test";
        const bool second_game = r.name.size() > 10 && r.name.ends_with("_Prototype");
        EXPECT_NE(r.in_order, test_room || second_game) << r.name;
        if (r.in_order) ordered.push_back(r.name);
    }
    EXPECT_EQ(ordered, order_file());
    EXPECT_TRUE(eng::world().room_exists("Test_Finish"));
    EXPECT_TRUE(eng::world().room_exists("Dialog_Test"));
}

// Each level is one map on the game's grid, and everything that stands on a
// cell alone (walls, cubes, the goal, the key) is drawn in it, so the file
// shows the level's whole shape. A floor piece under a cube (an arrow the cube
// starts on) shares its cell and stands on a line of its own.
TEST(ShippedRooms, LevelsAreMapsOnTheGamesGrid) {
    cubo_test::TempDir save;
    cubo_test::boot_game(save.path());
    const std::vector<const eng::Kind*> on_cells = {
        eng::find_kind("cubo_wall_master"), eng::find_kind("cubo_player"), eng::find_kind("copycat_body"),
        eng::find_kind("cubo_goal"), eng::find_kind("collectible"), eng::find_kind("special_level_cubo"),
        eng::find_kind("special_level_attacherA"), eng::find_kind("star_token")};
    int levels = 0;
    for (const eng::RoomDef& r : eng::world().rooms()) {
        const bool cutscene = std::any_of(r.instances.begin(), r.instances.end(),
                                          [](const eng::RoomInstanceDef& d) { return d.kind == "cutscene"; });
        if (r.name.rfind("Level_", 0) != 0 || cutscene) continue;
        ++levels;
        ASSERT_EQ(r.maps.size(), 1u) << r.name;
        EXPECT_EQ(r.maps[0].cell, rules::cell) << r.name;
        for (const eng::RoomInstanceDef& d : r.instances) {
            const eng::Kind* k = eng::find_kind(d.kind);
            ASSERT_NE(k, nullptr) << d.kind;
            const bool cell_kind = std::any_of(on_cells.begin(), on_cells.end(),
                                               [&](const eng::Kind* c) { return c && k->is(c); });
            if (cell_kind) {
                EXPECT_GT(d.column, 0) << r.name << ":" << d.line << " " << d.kind;
            }
        }
    }
    EXPECT_GE(levels, 9);
}

// Every level room of the order, the special levels included, builds its
// scenery when it is entered as the level select enters it: the grid, the
// backdrop it shows in views 1 and 2, its world's star field, and its world's
// track faded in from silence to the music gain.
TEST(ShippedRooms, EveryLevelOfTheOrderMakesItsSceneryAndPlaysItsWorldsTrack) {
    std::vector<int> levels;
    {
        cubo_test::TempDir save;
        cubo_test::boot_game(save.path());
        for (const eng::RoomDef& r : eng::world().rooms()) {
            const bool cutscene = std::any_of(r.instances.begin(), r.instances.end(),
                                              [](const eng::RoomInstanceDef& d) { return d.kind == "cutscene"; });
            if (!r.in_order || cutscene || r.name.rfind("Level_", 0) != 0) continue;
            levels.push_back(std::stoi(r.name.substr(6)));
        }
    }
    ASSERT_GE(levels.size(), 15u);
    for (int n : levels) {
        SCOPED_TRACE("Level_" + std::to_string(n));
        cubo_test::TempDir save;
        cubo_test::boot_game(save.path());
        ASSERT_TRUE(enter_level_from_command_line(std::to_string(n), "1"));
        const CoreData& core = core_data();
        const eng::Sound* track = world_track_sound(world_track(core));
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->name, "music_world_0" + std::to_string(world_of_level(n)));
        EXPECT_EQ(eng::audio::gain(track), 0) << "it starts from silence";
        cubo_test::steps(150);
        EXPECT_EQ(eng::count<BG_grid>(), 1);
        EXPECT_TRUE(eng::world().background(0).visible) << "the backdrop the grid shows";
        EXPECT_GE(eng::count<field_star>(), 250);
        EXPECT_TRUE(eng::audio::is_playing(track));
        EXPECT_EQ(eng::audio::gain(track), core.vol_music_world_01);
    }
}

// A wall family member spelt wrong is an unknown kind, and a family's body is
// no kind a room can place; a field the kind does not have, or a value it
// cannot take, stops the load just the same.
TEST(ShippedRooms, MisspeltWallsAndFieldsInALevelStopTheLoad) {
    const std::string head = "map x=4 y=0 cell=12\nlegend # cubo_wall_master\n", grid = "grid\n#\nend\n";
    struct bad {
        std::string text, says;
    };
    for (const bad& b : {bad{head + "legend 5 cubo_wall_05\n" + grid, "Level.room:3: unknown object kind 'cubo_wall_05'"},
                         bad{head + "legend 2 cubo_wall_02 hpp=1\n" + grid, "Level.room:3: kind cubo_wall_02 has no field 'hpp'"},
                         bad{head + "legend 2 cubo_wall_02 hp=two\n" + grid, "Level.room:3: field 'hp': 'two' is not"},
                         bad{head + "grid\n#5#\nend\n", "Level.room:4:2: unknown map character '5'"},
                         bad{"instance cubo_wall_2 52 60\n", "Level.room:1: unknown object kind 'cubo_wall_2'"},
                         bad{head + "legend Y copycat_body\n" + grid,
                             "Level.room:3: object kind 'copycat_body' stands for a family"}}) {
        eng::RoomDef r;
        std::string err;
        EXPECT_FALSE(eng::parse_room(b.text, "Level.room", r, err));
        EXPECT_EQ(err.rfind(b.says, 0), 0u) << err;
    }
}

}  // namespace

namespace {

// The mechanism kinds of the default legend: every map character from the
// transporters on (legend.txt keeps them after the cubes, the key and the walls).
std::vector<std::string> mechanism_kinds() {
    std::ifstream in(std::string(CUBO_SOURCE_DIR) + "/rooms/legend.txt");
    std::vector<std::string> kinds;
    bool mechanisms = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string legend, c, kind;
        if (!(words >> legend >> c >> kind) || legend != "legend") continue;
        if (kind == "cubo_transporter") mechanisms = true;
        if (mechanisms) kinds.push_back(kind);
    }
    return kinds;
}

}  // namespace

// Every mechanism kind, each direction, side and size a kind of its own,
// stands in some level of the game's order. The list below is of the kinds
// no level places yet; it shrinks as worlds 5 and 6 are built and is empty
// when they are done.
TEST(ShippedRooms, EveryMechanismKindStandsInSomeLevel) {
    cubo_test::TempDir save;
    cubo_test::boot_game(save.path());
    std::set<std::string> placed;
    for (const eng::RoomDef& r : eng::world().rooms())
        if (r.in_order && r.name.rfind("Level_", 0) == 0)
            for (const eng::RoomInstanceDef& i : r.instances) placed.insert(i.kind);
    std::vector<std::string> missing;
    for (const std::string& kind : mechanism_kinds())
        if (!placed.count(kind)) missing.push_back(kind);
    const std::vector<std::string> not_yet = {
        "switch_T", "switch_L", "CUBO_PlataformTD3"};
    EXPECT_EQ(missing, not_yet);
}
