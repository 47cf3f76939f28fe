// Room files read by the engine: maps, the checks that refuse a file, and the
// room order with the rooms reached by name.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/rooms/room_parse.h"
#include "test_world.h"

namespace {

// A kind with a field of each type a room can set.
class room_piece : public eng::Instance {
    ENGINE_KIND_DECL(room_piece)
public:
    double power = 0;
    int count = 0;
    bool lit = false;
    std::string label;
    void describe(eng::FieldVisitor& f) override {
        f("power", power);
        f("count", count);
        f("lit", lit);
        f("label", label);
    }
};
ENGINE_KIND(room_piece, eng::Instance)

class room_marker : public eng::Instance {
    ENGINE_KIND_DECL(room_marker)
};
ENGINE_KIND(room_marker, eng::Instance)

struct placed {
    std::string kind;
    double x, y;
    int line, column;
    std::string settings;  // "name=value ..." as given
    bool operator==(const placed&) const = default;
};

std::vector<placed> placements(const eng::RoomDef& r) {
    std::vector<placed> out;
    for (const auto& d : r.instances) {
        std::string s;
        for (const auto& [k, v] : d.settings) s += (s.empty() ? "" : " ") + k + "=" + v;
        out.push_back({d.kind, d.x, d.y, d.line, d.column, s});
    }
    return out;
}

class RoomFile : public ::testing::Test {
protected:
    void SetUp() override { cubo_test::bare_world(); }
};

// A map creates its instances where it stands among the instance lines: legend
// line by legend line, each character's cells in reading order, at the cell's
// corner or centre, and a 2x2 object once for its four cells.
TEST_F(RoomFile, MapCreatesItsCellsByLegendThenReadingOrder) {
    const std::string text =
        "size 120 72\n"
        "instance room_marker 1 2\n"
        "map x=4 y=6 cell=12\n"
        "legend a room_piece power=1\n"
        "legend b room_piece power=2 label=\"two words\"\n"
        "legend M room_marker cells=2x2 at=centre\n"
        "legend c room_marker at=centre\n"
        "grid\n"
        "a.b.MM\n"
        "b.a.MM   \n"  // blanks after a row are no cells
        "..c...\n"
        "end\n"
        "instance room_marker 3 4\n";
    eng::RoomDef r;
    std::string err;
    ASSERT_TRUE(eng::parse_room(text, "map.room", r, err)) << err;
    const std::vector<placed> want = {
        {"room_marker", 1, 2, 2, 0, ""},
        {"room_piece", 4, 6, 9, 1, "power=1"},
        {"room_piece", 28, 18, 10, 3, "power=1"},
        {"room_piece", 28, 6, 9, 3, "power=2 label=two words"},
        {"room_piece", 4, 18, 10, 1, "power=2 label=two words"},
        {"room_marker", 64, 18, 9, 5, ""},  // the centre of its four cells
        {"room_marker", 34, 36, 11, 3, ""},
        {"room_marker", 3, 4, 13, 0, ""},
    };
    EXPECT_EQ(placements(r), want);
    ASSERT_EQ(r.maps.size(), 1u);
    const eng::RoomMap& m = r.maps[0];
    EXPECT_EQ(std::vector<double>({m.x, m.y, m.cell, double(m.columns), double(m.rows), double(m.line)}),
              std::vector<double>({4, 6, 12, 6, 3, 3}));

    // Entered, the cells are instances with their legend's settings.
    r.name = "Map";
    eng::world().add_room(r);
    eng::world().start();
    ASSERT_EQ(eng::world().list().size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const eng::Instance& made = *eng::world().list()[i];
        EXPECT_EQ(made.kind_of().name, want[i].kind) << i;
        EXPECT_EQ(made.x, want[i].x) << i;
        EXPECT_EQ(made.y, want[i].y) << i;
    }
    std::vector<std::string> labels;
    eng::for_each<room_piece>([&](room_piece& p) { labels.push_back(std::to_string(p.power) + p.label); });
    EXPECT_EQ(labels, (std::vector<std::string>{"1.000000", "1.000000", "2.000000two words",
                                                "2.000000two words"}));
}

// Every problem names the file, the line (and the column in a grid) and what is
// wrong, so the room can be mended without guessing.
TEST_F(RoomFile, BadMapsKindsFieldsAndValuesAreRefusedWithTheirPlace) {
    const std::string map = "size 120 72\nmap x=0 y=0 cell=12\nlegend a room_piece\n";
    struct bad {
        std::string text, says;
    };
    const bad cases[] = {
        {map + "grid\na.x\nend\n", "bad.room:5:3: unknown map character 'x'"},
        {map + "grid\na . \nend\n", "bad.room:5:2: unknown map character ' ' (a space)"},
        {map + "grid\na..\na.\nend\n", "bad.room:6: map row has 2 cells; the first row has 3"},
        {map + "legend M room_marker cells=2x2\ngrid\nMM.\n.M.\nend\n",
         "bad.room:6:1: 'M' (room_marker) covers 2x2 cells"},
        {map + "legend M room_marker cells=2x2\ngrid\n.MM\n.MM\n..M\nend\n", "bad.room:8:3: 'M'"},
        {map + "grid\na..\n", "bad.room:2: the map's grid has no 'end'"},
        {map + "a..\nend\n", "bad.room:4: a map holds legend lines, then 'grid'"},
        {map + "legend a room_marker\ngrid\na\nend\n", "bad.room:4: legend character 'a' is given twice"},
        {map + "legend . room_marker\ngrid\na\nend\n", "bad.room:4: a legend character is one"},
        {map + "legend b room_pice\ngrid\nb\nend\n", "bad.room:4: unknown object kind 'room_pice'"},
        {map + "legend b room_piece powr=1\ngrid\nb\nend\n", "bad.room:4: kind room_piece has no field 'powr'"},
        {map + "legend b room_piece at=center\ngrid\nb\nend\n", "bad.room:4: legend 'at' is corner or centre"},
        {map + "legend b room_piece cells=2\ngrid\nb\nend\n", "bad.room:4: legend 'cells' wants WxH"},
        {map + "grid\n" + std::string(11, 'a') + "\nend\n", "bad.room:2: the map's grid reaches beyond the room"},
        {"map x=0 cell=12\n", "bad.room:1: 'map' wants x=X y=Y cell=N"},
        {"map x=0 y=0 cell=0\n", "bad.room:1: map cell wants a whole number from 1"},
        {"\ninstance room_piece 0 0 powr=1\n", "bad.room:2: kind room_piece has no field 'powr'"},
        {"instance room_piece 0 0 count=2.5\n", "bad.room:1: field 'count' wants a whole number"},
        {"instance room_piece 0 0 lit=2\n", "bad.room:1: field 'lit' wants 0 or 1"},
        {"instance room_piece 0 0 power=abc\n", "bad.room:1: field 'power': 'abc' is not a plain decimal"},
        {"instance room_piece 0 0 sprite=spr_no_such_art\n", "bad.room:1: unknown sprite 'spr_no_such_art'"},
        {"background sprite=spr_no_such_art\n", "bad.room:1: unknown sprite 'spr_no_such_art'"},
        {"colour #0x1234\n", "bad.room:1: 'colour' wants #RRGGBB"},
    };
    for (const bad& b : cases) {
        eng::RoomDef r;
        std::string err;
        EXPECT_FALSE(eng::parse_room(b.text, "bad.room", r, err)) << b.text;
        EXPECT_EQ(err.rfind(b.says, 0), 0u) << "got: " << err << "\nwanted: " << b.says;
    }
}

void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

struct bad {
    std::string text, says;
};

// Numbers that would reach a cast, an allocation or a drawing loop unchecked are
// refused by the loader with the file and line; the largest sound values pass.
TEST_F(RoomFile, NumbersBeyondWhatARoomCanHoldRefuseTheRoom) {
    struct number_case {
        const char* line;
        const char* says;  // nullptr: the room loads
    };
    const number_case cases[] = {
        {"size 1e20 180", "'size' wants a whole width and height from 1 to 65536: 1e20 is beyond"},
        {"size 320.5 180", "'size' wants a whole width and height"},
        {"view 0 0 nan 180 640 360", "'view' wants X Y W H PORT_W PORT_H, W and H whole from 1 to 1920"},
        {"view 0 0 inf 180 640 360", "'inf' is not a plain decimal number"},
        {"view 0 0 320 180 1e10 360", "1e10 is beyond the limit"},
        {"view 0 0 320 1e9 640 360", "1e9 is beyond the limit"},
        {"view 0 0 320 4000 640 360", "4000 is not a whole number from 1 to 1920"},
        {"view 0x10 0 320 180 640 360", "'0x10' is not a plain decimal number"},
        {"view 0 0 1920 1920 7680 7680", nullptr},
        {"background sprite=spr_cubo_wall xscale=1e-5", "background 'spr_cubo_wall' would draw"},
        {"background sprite=spr_cubo_wall xscale=0.5 yscale=0.5", nullptr},
        {"background colour=#102030 hspeed=1e400", "'hspeed': 1e400 is beyond the limit"},
        {"instance room_piece 1e20 0", "'instance' wants KIND X Y: 1e20 is beyond the limit"},
        {"instance room_piece 0 0 power=nan", "field 'power': 'nan' is not a plain decimal number"},
        {"instance room_piece 0 0 power=-inf", "field 'power': '-inf' is not a plain decimal number"},
        {"instance room_piece 0 0 power=0x1p3", "field 'power': '0x1p3' is not a plain decimal number"},
        {"instance room_piece 0 0 power=1e20", "field 'power': 1e20 is beyond the limit"},
        {"instance room_piece 0 0 count=3e9", "field 'count': 3e9 is beyond the limit"},
        {"instance room_piece 0 0 power=-1e7 count=10000000", nullptr},
    };
    cubo_test::TempDir dir;
    write(dir.file("order.txt"), "Bad\n");
    for (const number_case& c : cases) {
        eng::reset_world();
        write(dir.file("Bad.room"), std::string("# one line under test\n") + c.line + "\n");
        testing::internal::CaptureStderr();
        const bool ok = eng::world().load_rooms(dir.path());
        const std::string said = testing::internal::GetCapturedStderr();
        if (!c.says) {
            EXPECT_TRUE(ok && said.empty()) << c.line << ": " << said;
            continue;
        }
        EXPECT_FALSE(ok || eng::world().room_exists("Bad")) << c.line;
        const std::string want = dir.file("Bad.room") + ":2: ";
        EXPECT_EQ(said.rfind(want, 0), 0u) << c.line << ": " << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << c.line << ": " << said;
        EXPECT_NE(said.find("; room refused\n"), std::string::npos) << said;
    }
}

// The folder's legend.txt gives the characters every map knows. A map's own
// line for one of them changes it where it stands, so the creation order stays
// the default's; a character of the map's own comes after every default one.
TEST_F(RoomFile, MapsUseTheDefaultLegendWithTheirOwnChangesAndAdditions) {
    cubo_test::TempDir dir;
    write(dir.file("order.txt"), "Plain\nChanged\n");
    write(dir.file("legend.txt"),
          "# first the pieces, then the markers\n"
          "legend a room_piece power=1\n"
          "\n"
          "legend b room_piece power=2\n"
          "legend M room_marker at=centre\n");
    const std::string grid = "grid\nMba\nc.b\nend\n";
    write(dir.file("Plain.room"), "size 36 24\nmap x=0 y=0 cell=12\nlegend c room_marker\n" + grid);
    write(dir.file("Changed.room"),
          "size 36 24\nmap x=0 y=0 cell=12\nlegend c room_piece count=3\nlegend b room_piece power=5 lit=1\n" + grid);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(eng::world().load_rooms(dir.path()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    const std::vector<placed> plain = {
        {"room_piece", 24, 0, 5, 3, "power=1"},
        {"room_piece", 12, 0, 5, 2, "power=2"},
        {"room_piece", 24, 12, 6, 3, "power=2"},
        {"room_marker", 6, 6, 5, 1, ""},
        {"room_marker", 0, 12, 6, 1, ""},
    };
    EXPECT_EQ(placements(*eng::world().room_def("Plain")), plain);
    const std::vector<placed> changed = {
        {"room_piece", 24, 0, 6, 3, "power=1"},
        {"room_piece", 12, 0, 6, 2, "power=5 lit=1"},  // b in its default place, as the map gives it
        {"room_piece", 24, 12, 7, 3, "power=5 lit=1"},
        {"room_marker", 6, 6, 6, 1, ""},
        {"room_piece", 0, 12, 7, 1, "count=3"},
    };
    EXPECT_EQ(placements(*eng::world().room_def("Changed")), changed);

    // A map's own line still stands once, and a character neither legend has is unknown.
    for (const bad& b : {bad{"map x=0 y=0 cell=12\nlegend b room_marker\nlegend b room_piece\ngrid\nb\nend\n",
                             "bad.room:3: legend character 'b' is given twice"},
                         bad{"map x=0 y=0 cell=12\ngrid\nabz\nend\n", "bad.room:3:3: unknown map character 'z'"}}) {
        eng::RoomDef r;
        std::string err;
        EXPECT_FALSE(eng::parse_room(b.text, "bad.room", r, err));
        EXPECT_EQ(err.rfind(b.says, 0), 0u) << "got: " << err << "\nwanted: " << b.says;
    }
}

// A default legend that cannot be read is refused whole with its line and
// problem; the rooms still load, each map with only its own characters, so a
// map that leans on the default is refused naming the character.
TEST_F(RoomFile, ABadDefaultLegendIsRefusedAndTheMapsKeepTheirOwn) {
    struct bad_default {
        const char* text;
        const char* says;
    };
    const bad_default cases[] = {
        {"legend a room_piece\nlegend a room_marker\n", "legend.txt:2: legend character 'a' is given twice"},
        {"legend a room_piece\n\nlegend b room_pice\n", "legend.txt:3: unknown object kind 'room_pice'"},
        {"legend a room_piece powr=1\n", "legend.txt:1: kind room_piece has no field 'powr'"},
        {"map x=0 y=0 cell=12\n", "legend.txt:1: a legend file holds legend lines only, not 'map'"},
        {"legend ab room_piece\n", "legend.txt:1: a legend character is one printable character"},
    };
    for (const bad_default& c : cases) {
        SCOPED_TRACE(c.text);
        eng::reset_world();
        cubo_test::TempDir dir;
        write(dir.file("order.txt"), "Leans\nOwn\n");
        write(dir.file("legend.txt"), c.text);
        write(dir.file("Leans.room"), "size 24 12\nmap x=0 y=0 cell=12\ngrid\n.a\nend\n");
        write(dir.file("Own.room"), "size 24 12\nmap x=0 y=0 cell=12\nlegend a room_marker\ngrid\n.a\nend\n");
        testing::internal::CaptureStderr();
        EXPECT_FALSE(eng::world().load_rooms(dir.path()));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind(dir.file(c.says), 0), 0u) << said;
        EXPECT_NE(said.find("default legend refused: the maps know only their own characters\n"), std::string::npos)
            << said;
        EXPECT_NE(said.find(dir.file("Leans.room") + ":4:2: unknown map character 'a'; room refused"), std::string::npos)
            << said;
        EXPECT_FALSE(eng::world().room_exists("Leans"));
        ASSERT_TRUE(eng::world().room_exists("Own"));
        EXPECT_EQ(placements(*eng::world().room_def("Own")), (std::vector<placed>{{"room_marker", 12, 0, 5, 2, ""}}));
        EXPECT_TRUE(eng::world().default_legend().empty());
    }
}

// order.txt is the room order; the folder's other rooms are reached by name and
// stand outside it: no room leads into them, and from them there is no next.
TEST_F(RoomFile, RoomsOutsideTheOrderAreReachedOnlyByName) {
    cubo_test::TempDir dir;
    write(dir.file("order.txt"), "First\nSecond\n");
    for (const char* name : {"First", "Second", "Aside"}) write(dir.file(std::string(name) + ".room"), "size 24 24\n");
    write(dir.file("Broken.room"), "size 24 24\nwobble\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(eng::world().load_rooms(dir.path()));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Broken.room:2: unknown line 'wobble'; room refused"), std::string::npos) << said;

    eng::World& w = eng::world();
    ASSERT_EQ(w.rooms().size(), 3u);
    EXPECT_TRUE(w.rooms()[0].in_order && w.rooms()[1].in_order);
    EXPECT_FALSE(w.room_def("Aside")->in_order);
    w.start();
    EXPECT_EQ(w.room_name(), "First");
    EXPECT_TRUE(w.goto_next_room());
    EXPECT_EQ(w.room_name(), "Second");
    EXPECT_FALSE(w.goto_next_room());
    EXPECT_TRUE(w.goto_room("Aside"));
    EXPECT_FALSE(w.goto_next_room());
    EXPECT_FALSE(w.goto_previous_room());
    EXPECT_EQ(w.room_name(), "Aside");

    // A room added later joins the order after the last one, passing over Aside.
    w.add_room(cubo_test::room("Third"));
    EXPECT_TRUE(w.goto_room("Second"));
    EXPECT_TRUE(w.goto_next_room());
    EXPECT_EQ(w.room_name(), "Third");
    EXPECT_TRUE(w.goto_previous_room());
    EXPECT_EQ(w.room_name(), "Second");
}

}  // namespace
