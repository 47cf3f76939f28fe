// Numbers a hand-edited save can hold, shown and used as whole numbers: never
// an undefined conversion (the sanitizer build stops on one), and a text that
// says what the file holds.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/checked.h"
#include "core_test_game.h"
#include "levelselect/level_select.h"
#include "special/cutscene_dialog.h"

using namespace cubo_test;

namespace {

TEST(WholeNumbers, FitTheirTypeOrGiveNone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double v;
        std::optional<long long> as_int, as_long_long;
        std::optional<unsigned long long> as_size;
    };
    const Case cases[] = {
        {3.7, 3, 3, 3},
        {-3.7, -3, -3, std::nullopt},
        {-0.5, 0, 0, 0},
        {2147483647.9, 2147483647, 2147483647, 2147483647},
        {2147483648.0, std::nullopt, 2147483648LL, 2147483648LL},
        {-2147483648.0, std::numeric_limits<int>::min(), -2147483648LL, std::nullopt},
        {1e18, std::nullopt, 1000000000000000000LL, 1000000000000000000LL},
        {9223372036854775808.0, std::nullopt, std::nullopt, 9223372036854775808ULL},  // 2^63
        {-9223372036854775808.0, std::nullopt, std::numeric_limits<long long>::min(), std::nullopt},
        {18446744073709551616.0, std::nullopt, std::nullopt, std::nullopt},  // 2^64
        {1e300, std::nullopt, std::nullopt, std::nullopt},
        {nan, std::nullopt, std::nullopt, std::nullopt},
        {inf, std::nullopt, std::nullopt, std::nullopt},
        {-inf, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        const auto i = core::whole<int>(c.v);
        const auto ll = core::whole<long long>(c.v);
        const auto sz = core::whole<size_t>(c.v);
        EXPECT_EQ(i ? std::optional<long long>(*i) : std::nullopt, c.as_int);
        EXPECT_EQ(ll, c.as_long_long);
        EXPECT_EQ(sz ? std::optional<unsigned long long>(*sz) : std::nullopt, c.as_size);
    }
    EXPECT_EQ(core::whole_or<int>(nan, -1), -1);
    EXPECT_EQ(core::whole_text(1e19), "1e+19");
    EXPECT_EQ(core::whole_text(-7.9), "-7");
    EXPECT_EQ(core::whole_text(nan), "nan");
}

// Takes a room out of the game's rooms, as a game that lacks it.
void drop_room(const std::string& name) {
    std::vector<eng::RoomDef> kept;
    for (const eng::RoomDef& r : eng::world().rooms())
        if (r.name != name) kept.push_back(r);
    eng::world().clear_rooms();
    for (eng::RoomDef& r : kept) eng::world().add_room(std::move(r));
}

// The world cutscene's dialog and the level select's cursor, with the save's
// numbers pushed past every integer; the frames are drawn too, as in play,
// and confirming the level (a world's tenth, past the arrays) refuses it
// without reading past them or counting for ever.
TEST_F(CoreGame, HugeSavedNumbersAreShownAsTheyStand) {
    struct Case {
        const char* save;
        double cursor;     // the level select's highlighted level: the page's first, or the one played
        const char* dropped = nullptr;  // a room the game is run without
    };
    const Case cases[] = {
        {"current_world=1e18\n", 1e19},
        {"current_world=-1e300\nlast_level_played=5\nnumber_levels_unlocked=9\n", -1e301},
        {"current_world=1e299\nlast_level_played=1e300\nnumber_levels_unlocked=1e300\n", 1e300},
        {"current_world=1e16\nlast_level_played=1e17\nnumber_levels_unlocked=1e17\n", 1e17},
        {"current_world=3\nlast_level_played=29\nnumber_levels_unlocked=29\n", 29, "Level_29"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        write_save(std::string("[CoreData_Values]\n") + c.save);
        boot({{"--platform", "0"}});
        if (c.dropped) drop_room(c.dropped);
        auto* dialog = eng::create<cutscene_unlocked_level_dialog>(0, 0);
        // Its line names the level in play, which no save holds.
        EXPECT_EQ(dialog->line(), "LEVEL   IS NOW UNLOCKED");
        eng::world().draw_frame();
        eng::destroy(dialog);
        ASSERT_TRUE(eng::world().goto_room("Menu"));
        const level_select* menu = eng::first<level_select>();
        ASSERT_NE(menu, nullptr);
        EXPECT_DOUBLE_EQ(menu->level_selected, c.cursor);
        steps(2);
        eng::world().draw_frame();
        // A level with no room is not entered: the page stays.
        tap(eng::Key::Enter);
        steps(30);
        EXPECT_EQ(eng::world().room_name(), "Menu");
    }
}

}  // namespace
