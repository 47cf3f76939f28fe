// The level checker's lines of fire against the game's own shots: for every
// wall the lines say an aim strikes, and every flight they give it, a click
// at that aim in the real game takes a hit point from that wall in that many
// steps; and clicks at aims picked across the whole view strike only walls
// the lines know, at flights they know.
#include <gtest/gtest.h>

#include <map>

#include "core/core_data.h"
#include "engine/io/input.h"
#include "engine/world/snapshot.h"
#include "engine/world/world.h"
#include "level/cubo_player.h"
#include "level/player_bullet.h"
#include "level/slide.h"
#include "levelselect/command_line_level.h"
#include "test_world.h"
#include "tools/level_checker.h"
#include "tools/shot_lines.h"

using namespace cubo_test;

namespace {

struct Strike {
    int wall = 0;     // 0: none
    int flight = -1;  // steps after the firing step
};

std::map<int, double> wall_hps() {
    std::map<int, double> out;
    eng::for_each(wall_kind, [&](eng::Instance& w) { out[w.id] = *eng::field_of<double>(w, "hp"); });
    return out;
}

// Clicks at the aim in the next step and plays on until the shot is gone.
Strike fire_at(int ax, int ay) {
    eng::World& w = eng::world();
    const std::map<int, double> before = wall_hps();
    eng::input::inject_mouse_move(ax, ay);
    eng::input::inject_mouse_button(true);
    const long fired = static_cast<long>(w.steps()) + 1;
    w.step();
    eng::input::inject_mouse_button(false);
    for (int n = 0; n < 80; ++n) {
        const std::map<int, double> now = wall_hps();
        for (const auto& [id, hp] : before)
            if (!now.count(id) || now.at(id) < hp) return {id, static_cast<int>(w.steps() - fired)};
        if (!eng::exists<Player_Bullet_LD>()) return {};
        w.step();
    }
    return {};
}

class ShotLines : public ::testing::TestWithParam<int> {
protected:
    TempDir dir;

    void SetUp() override {
        boot_game(dir.path(), "", {{"--platform", "0"}});
        eng::first<CoreData>()->number_levels_unlocked = 63;
        eng::first<CoreData>()->screen_shake_ON = 0;
        ASSERT_TRUE(enter_level_from_command_line(std::to_string(GetParam()), "1"));
        ASSERT_TRUE(level_check::read_opening_text(600));
        for (int n = 0; n < 30; ++n) eng::world().step();
    }
};

TEST_P(ShotLines, AgreeWithTheGamesShots) {
    const eng::Instance* player = eng::first<cubo_player>();
    ASSERT_NE(player, nullptr);
    const std::vector<level_check::ShotLine> lines = level_check::shot_lines(*player);
    ASSERT_FALSE(lines.empty());
    const eng::Snapshot here = eng::Snapshot::take_without_pixels();
    std::map<int, uint64_t> known;
    for (const level_check::ShotLine& line : lines) {
        known[line.wall] = line.flights;
        for (int flight = 0; flight <= level_check::kLongestFlight; ++flight) {
            std::array<int, 2> aim;
            if (!line.aim_for(flight, aim)) continue;
            SCOPED_TRACE("aim " + std::to_string(aim[0]) + "," + std::to_string(aim[1]));
            here.restore();
            const Strike s = fire_at(aim[0], aim[1]);
            EXPECT_EQ(s.wall, line.wall);
            EXPECT_EQ(s.flight, flight);
        }
    }
    // Aims across the view, a few pixels apart: nothing the lines leave out.
    for (int ay = 1; ay < 180; ay += 7) {
        for (int ax = 2; ax < 320; ax += 9) {
            here.restore();
            const Strike s = fire_at(ax, ay);
            if (s.wall == 0) continue;
            SCOPED_TRACE("aim " + std::to_string(ax) + "," + std::to_string(ay));
            ASSERT_TRUE(known.count(s.wall)) << "a wall the lines miss";
            EXPECT_TRUE(known[s.wall] >> s.flight & 1) << "a flight the lines miss: " << s.flight;
        }
    }
}

// Level 5 has walls at every distance and of every hit point; level 9 stands
// half a cell off the grid.
INSTANTIATE_TEST_SUITE_P(Levels, ShotLines, ::testing::Values(5, 9),
                         [](const auto& info) { return "Level_" + std::to_string(info.param); });

}  // namespace
