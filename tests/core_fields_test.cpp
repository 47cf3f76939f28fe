// CoreData's one table of fields: whatever a row states reaches the field
// list of the dump, the creation and the save file, and only what it states.
#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "core/game_progress.h"
#include "core_test_game.h"
#include "engine/rooms/room_parse.h"

using cubo_test::CoreGame;

namespace {

// A value for every entry of a field, far from any creation value: n is the
// field's row, so no two fields share one.
struct Scribble {
    double n = 0;
    void operator()(std::string_view, double& v, const core::Saved&, auto) { v = 5000 + ++n; }
    void operator()(std::string_view, std::string& v, const core::Saved&, auto) {
        v = "scribble " + std::to_string(++n);
    }
    void operator()(std::string_view, core::Records& v, const core::Saved&, auto) {
        ++n;
        for (size_t i = 0; i < v.size(); ++i) v[i] = 5000 + n * 100 + static_cast<double>(i);
    }
    void operator()(std::string_view, core::Stars& v, const core::Saved&, auto) {
        ++n;
        for (size_t i = 0; i < v.size(); ++i)
            for (size_t k = 0; k < v[i].size(); ++k) v[i][k] = n * 1000 + i * 10 + k;
    }
    void operator()(std::string_view, core::Texts& v, const core::Saved&, auto) {
        v = {"scribble " + std::to_string(++n)};
    }
};

// Where each row's field stands in `other`, by name. A row has one type, so a
// field found under its own name in a copy of the store has that type too.
// (Looking rows up by walking the table again inside a walk would instantiate
// the table's visitor once per pair of rows, and the file would take minutes
// to compile.)
std::map<std::string, const void*, std::less<>> fields_of(CoreData& other) {
    std::map<std::string, const void*, std::less<>> at;
    other.each_field([&](std::string_view n, auto& field, const core::Saved&, auto) {
        at.emplace(std::string(n), &field);
    });
    return at;
}

template <class T>
const T& same_row(const std::map<std::string, const void*, std::less<>>& fields,
                  std::string_view name) {
    return *static_cast<const T*>(fields.find(name)->second);
}

// What a load gives a field: the scribbled value where the save file keeps it
// (for a list, its first `entries`), the creation's value elsewhere.
template <class T>
T after_load(const T& created, const T& scribbled, const core::Saved& s) {
    if (!s.is_saved()) return created;
    T want = scribbled;
    if constexpr (std::is_same_v<T, core::Records> || std::is_same_v<T, core::Stars>)
        for (size_t i = static_cast<size_t>(s.entries); s.entries && i < want.size(); ++i)
            want[i] = created[i];
    return want;
}

}  // namespace

TEST_F(CoreGame, EveryRowReachesTheDumpTheCreationAndTheSaveFile) {
    boot();  // no step yet: the fields stand as the creation left them
    CoreData& c = core();
    CoreData created = c;
    c.each_field(Scribble{});
    CoreData scribbled = c;
    const auto created_at = fields_of(created);
    const auto scribbled_at = fields_of(scribbled);

    // The dump lists every row, in the table's order.
    const std::string dump = eng::instance_json(c);
    size_t at = 0;
    int rows = 0;
    c.each_field([&](std::string_view name, auto&, const core::Saved&, auto) {
        const size_t found = dump.find("\"" + std::string(name) + "\": ", at);
        EXPECT_NE(found, std::string::npos) << name << " is missing or out of order";
        if (found != std::string::npos) at = found;
        ++rows;
    });
    EXPECT_GT(rows, 100);

    // The save file keeps what a row marks saved; the creation puts back every
    // row; the load then brings back the saved part and touches nothing else.
    ASSERT_TRUE(save_game(c, "table_check"));
    c.set_creation_values();
    c.each_field([&](std::string_view name, auto& field, const core::Saved&, auto) {
        using T = std::decay_t<decltype(field)>;
        EXPECT_EQ(field, same_row<T>(created_at, name)) << name;
    });
    load_game(c, "table_check");
    EXPECT_EQ(c.update_volumes, 1) << "the load asks for its volumes";
    c.update_volumes = created.update_volumes;
    c.each_field([&](std::string_view name, auto& field, const core::Saved& saved, auto) {
        using T = std::decay_t<decltype(field)>;
        EXPECT_EQ(field, after_load(same_row<T>(created_at, name), same_row<T>(scribbled_at, name),
                                    saved))
            << name << (saved.is_saved() ? " is saved" : " is not saved");
    });
}

// Each game's record is that game's own fields, those the dump and the save
// file name: the main game's plain names, the second game's with "_mb". The
// game in play picks the record by MODE.
TEST_F(CoreGame, EachGamesRecordIsMadeOfItsOwnFields) {
    boot();
    CoreData& c = core();
    const auto at = fields_of(c);
    const std::pair<double, std::string> games[] = {{1, ""}, {2, "_mb"}, {0, ""}};
    for (const auto& [mode, suffix] : games) {
        const core::Progress p = core::progress(c, mode);
        const std::pair<std::string, const void*> members[] = {
            {"max_number_worlds", &p.max_number_worlds},
            {"world_size", &p.world_size},
            {"max_number_levels", &p.max_number_levels},
            {"current_world", &p.current_world},
            {"number_levels_unlocked", &p.number_levels_unlocked},
            {"current_level", &p.current_level},
            {"last_level_played", &p.last_level_played},
            {"level_stars_2d_array_data", &p.level_stars_2d_array_data},
            {"level_timer_array_data", &p.level_timer_array_data},
            {"level_tries_array_data", &p.level_tries_array_data},
            {"level_moves_array_data", &p.level_moves_array_data},
            {"level_shots_array_data", &p.level_shots_array_data},
            {"level_blocks_destroyed_array_data", &p.level_blocks_destroyed_array_data},
        };
        for (const auto& [name, field] : members) {
            const auto found = at.find(name + suffix);
            ASSERT_NE(found, at.end()) << name + suffix;
            EXPECT_EQ(field, found->second) << "MODE " << mode << ": " << name;
        }
    }
    c.MODE = 2;
    EXPECT_EQ(&core::progress(c).level_moves_array_data, &c.level_moves_array_data_mb);
    EXPECT_EQ(&core::progress(std::as_const(c)).current_level, &c.current_level_mb);
    c.MODE = 1;
    EXPECT_EQ(&core::progress(c).level_moves_array_data, &c.level_moves_array_data);
}
