// Every shipped level played by the pad on the gamepad build, as most players
// play: the stored solution's key presses turned into pad presses (the
// arrows on the D-pad, Space on A), with the pad plugged in at the run's first
// step, from the opening lines to the board's confirmation. All three stars
// must come, and the board's choice must lead out of the level.
#include <fstream>
#include <string>

#include "core/core_data.h"
#include "engine/runner.h"
#include "pad_fixture.h"

using namespace cubo_test;

namespace {

class PadLevel : public ::testing::TestWithParam<int> {
protected:
    TempDir dir;
};

TEST_P(PadLevel, ThreeStarsByPadFromTheRunsFirstStep) {
    const int n = GetParam();
    const std::string room = "Level_" + std::to_string(n);
    const auto keys = eng::read_script(std::string(CUBO_SOURCE_DIR) + "/tests/solutions/" + room + ".txt");
    ASSERT_FALSE(keys.empty());
    const std::string pads = dir.file(room + ".pad.txt");
    std::ofstream(pads) << "1 pad_connect 0\n" << pad_script_from_keys(keys);

    eng::RunOptions o;
    o.headless = true;
    o.save_dir = dir.path();
    o.input_file = pads;
    o.steps = keys.back().step + 600;
    o.game_flags = {{"--platform", "1"}, {"--level", std::to_string(n)}};
    ASSERT_EQ(eng::run(o), 0);

    const CoreData& core = *eng::first<CoreData>();
    EXPECT_EQ(core.Game_Platform, 1);
    for (int star = 0; star < 3; ++star)
        EXPECT_EQ(core.level_stars_2d_array_data[n][star], 1) << "star " << star;
    EXPECT_EQ(core.level_tries_array_data[n], 1) << "an attempt was lost";
    EXPECT_NE(eng::world().room_name(), room) << "the board's choice was not taken";
}

INSTANTIATE_TEST_SUITE_P(World1, PadLevel, ::testing::Range(1, 10),
                         [](const auto& info) { return "Level_" + std::to_string(info.param); });

}  // namespace
