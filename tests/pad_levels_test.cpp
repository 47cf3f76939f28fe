// Every shipped level played by the pad on the gamepad build, as most players
// play: the stored solution's key presses turned into pad presses (the
// arrows on the D-pad, Space on A), from the opening lines to the board's
// confirmation. All three stars must come, and the board's choice must lead
// out of the level.
#include <algorithm>
#include <string>

#include "core/core_data.h"
#include "levelselect/command_line_level.h"
#include "pad_fixture.h"
#include "pause/level_opening_dialog.h"

using namespace cubo_test;

namespace {

class PadLevel : public PadGame, public ::testing::WithParamInterface<int> {};

// The pad is plugged in at launch, so its handler is older than the level's
// pieces, as in a game started with it. Its opening lines hold the pad's own
// hints and run to other lengths than the keyboard's, so A reads each line as
// soon as it is whole, and the rest of the solution keeps its timing from the
// last of those presses.
TEST_P(PadLevel, ThreeStarsByPad) {
    const int n = GetParam();
    const std::string room = "Level_" + std::to_string(n);
    const auto keys = eng::read_script(std::string(CUBO_SOURCE_DIR) + "/tests/solutions/" + room + ".txt");
    ASSERT_FALSE(keys.empty());
    // The presses on the opening lines: every one before the first move
    // (none for a level with no lines).
    auto first_move = std::find_if(keys.begin(), keys.end(), [](const eng::ScriptEvent& e) {
        return e.words.size() > 2 && e.words[2] != "Space" && e.words[2] != "Enter";
    });
    ASSERT_NE(first_move, keys.end());
    const long last_reading_press = first_move == keys.begin() ? 0 : std::prev(first_move)->step;

    ASSERT_EQ(core().Game_Platform, 1);
    ASSERT_TRUE(enter_level_from_command_line(std::to_string(n), "1"));
    ASSERT_EQ(eng::world().room_name(), room);
    long s = 0, last_a = 0;
    while (eng::exists<level_opening_dialog>() && s < 1200) {
        const level_opening_dialog* d = eng::first<level_opening_dialog>();
        const bool whole = d->close_dialog_box == 0 && d->line_complete();
        ++s;
        if (whole) {
            press(PadButton::A);
            last_a = s;
        } else {
            eng::world().step();
        }
    }
    // A level without lines on the pad plays the whole script as it stands.
    const long from = last_a > 0 ? first_move->step : 1, shift = last_a > 0 ? last_a - last_reading_press : 0;
    const auto pads = eng::parse_script(pad_script_from_keys(keys, from, shift), room + " by pad");
    for (++s; s <= keys.back().step + shift + 600; ++s) {
        eng::apply_script_step(pads, s);
        eng::world().step();
    }
    for (int star = 0; star < 3; ++star)
        EXPECT_EQ(core().level_stars_2d_array_data[n][star], 1) << "star " << star;
    EXPECT_EQ(core().level_tries_array_data[n], 1) << "an attempt was lost";
    EXPECT_NE(eng::world().room_name(), room) << "the board's choice was not taken";
}

INSTANTIATE_TEST_SUITE_P(World1, PadLevel, ::testing::Range(1, 10),
                         [](const auto& info) { return "Level_" + std::to_string(info.param); });
// The special levels, their formation moved by the pad.
INSTANTIATE_TEST_SUITE_P(Special, PadLevel, ::testing::Values(10, 20, 30, 40, 50, 60),
                         [](const auto& info) { return "Level_" + std::to_string(info.param); });

}  // namespace
