// Each mechanism's test room is played from its stored input script through
// the real game: the level ends in the step the script was made for, with the
// moves it counts, the mechanism in the state the play leaves it in, and the
// score board built.
#include <functional>
#include <string>

#include "core/core_data.h"
#include "level/cubo_player.h"
#include "level/level_finisher.h"
#include "level/level_records.h"
#include "mechanisms/controlable_wall.h"
#include "mechanisms/cubo_transporter_D.h"
#include "mechanisms/door.h"
#include "mechanisms/mirror.h"
#include "mechanisms/portal.h"
#include "mechanisms/sliding_blocks.h"
#include "mechanisms/speed_arrow.h"
#include "mechanisms/wall_switch.h"
#include "scoreboard/score_board_stage_complete.h"
#include "test_world.h"
#include "tools/level_checker.h"
#include "walls/cubo_wall_master.h"

using namespace cubo_test;

namespace {

struct Replay {
    std::string room;
    long finish_step;  // the step in which the last cube enters the goal
    double moves;
    // What the play leaves of the mechanism when the level ends.
    std::function<void()> end_state;
};

std::ostream& operator<<(std::ostream& o, const Replay& r) { return o << r.room; }

class MechanismRoom : public ::testing::TestWithParam<Replay> {
protected:
    TempDir dir;
};

TEST_P(MechanismRoom, ReplaysToItsEndState) {
    const Replay& r = GetParam();
    boot_game(dir.path(), "", {{"--platform", "0"}});
    // Shots need four open levels.
    core_data().number_levels_unlocked = 4;
    ASSERT_TRUE(eng::world().goto_room(r.room));
    const auto script = eng::read_script(std::string(CUBO_SOURCE_DIR) + "/tests/mechanisms/" + r.room + ".txt");
    ASSERT_FALSE(script.empty());
    long finished = -1;
    bool board = false;
    for (long s = 1; s <= r.finish_step + 150; ++s) {
        eng::apply_script_step(script, s);
        eng::world().step();
        ASSERT_EQ(eng::world().room_name(), r.room) << "left the room at step " << s;
        const level_finisher* f = eng::first<level_finisher>();
        if (finished < 0 && f && f->show_level_score == 1) {
            finished = s;
            EXPECT_EQ(eng::first<level_records>()->player_number_moves, r.moves);
            r.end_state();
        }
        board = board || eng::exists<score_board_stage_complete>();
    }
    EXPECT_EQ(finished, r.finish_step);
    EXPECT_TRUE(board);
}

const Replay kReplays[] = {
    {"Test_Transporters", 203, 2,
     [] {
         // Left running on along the top row, the static pad where it was.
         EXPECT_EQ(first_of<cubo_transporter_D>("cubo_transporter_R")->hspeed, 1);
         EXPECT_EQ(first_of("cubo_transporter")->y, 48);
     }},
    {"Test_Switches", 138, 5,
     [] {
         EXPECT_EQ(eng::count<wall_switch>(), 0);
         EXPECT_EQ(first_of<cubo_transporter_D>("cubo_transporter_switch_activated")->activate, 1);
     }},
    {"Test_Arrows", 123, 4,
     [] {
         EXPECT_EQ(eng::count<wall_switch>(), 0);
         EXPECT_EQ(eng::first<speed_arrow>()->velocity_direction, 1);  // turned round to push right
     }},
    {"Test_Blocks", 94, 2,
     [] {
         // Against the worn wall, which lost a hit point to the stop's probe.
         EXPECT_EQ(first_of("movable_wall_small")->x, 124);
         EXPECT_EQ(first_of<cubo_wall_master>("cubo_wall_03")->hp, 2);
         EXPECT_EQ(eng::first<level_records>()->player_number_shots, 1);
     }},
    {"Test_Steerable_Wall", 141, 3,
     [] {
         const auto* w = eng::first<controlable_wall>();
         EXPECT_EQ(w->x, 100);
         EXPECT_EQ(w->controlable, 0);
         EXPECT_EQ(eng::first<level_records>()->player_number_shots, 1);  // none on the release
     }},
    {"Test_Mirror", 103, 2,
     [] {
         EXPECT_EQ(first_of("movable_wall_small")->y, 60);  // sent down by the turned shot
         EXPECT_GT(eng::first<mirror_sizeA>()->projectile_angle, 180);
     }},
    {"Test_Portals", 20, 1,
     [] {
         // Counting down: the exit has gone already, the entry holds the ghost.
         EXPECT_EQ(eng::count<portal>(), 1);
         EXPECT_GT(first_of<portal>("portalA")->destroy_self, 0);
         EXPECT_EQ(eng::count<cubo_player>(), 1);
     }},
    {"Test_Platforms", 50, 2,
     [] { EXPECT_EQ(eng::count(kind("CUBO_PlataformLR2")), 1); }},
    {"Test_Door", 143, 5,
     [] {
         EXPECT_EQ(eng::count<door>(), 0);
         EXPECT_EQ(eng::count<door_key>(), 0);
     }},
};

INSTANTIATE_TEST_SUITE_P(Mechanisms, MechanismRoom, ::testing::ValuesIn(kReplays),
                         [](const auto& info) { return info.param.room; });

// The level checker plays rooms with mechanisms through the real game as it
// plays the levels: in each of these rooms the move keys alone finish, the
// mechanism doing its part (the pads carry, the switch shows the hidden pad
// or turns the arrow round, the portal sends the cube on, the key opens the
// door), and the finish it reports plays to the board from its script.
// Rooms that need the shot or steering are left out: the checker has no
// action for them.
struct Search {
    std::string room;
    double fewest;
};

std::ostream& operator<<(std::ostream& o, const Search& r) { return o << r.room; }

class MechanismRoomSearch : public ::testing::TestWithParam<Search> {};

TEST_P(MechanismRoomSearch, TheCheckerFindsTheFewestMoves) {
    const Search& c = GetParam();
    level_check::CheckOptions o;
    o.rest_presses_only = true;
    o.views = false;  // each mechanism's own road, in the view the room opens in
    o.max_states = 20000;
    const level_check::LevelReport r = level_check::check_room(c.room, o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.fewest.found);
    EXPECT_EQ(r.fewest.moves, c.fewest);
    const long last = std::stol(r.fewest.script.back());
    const level_check::Replay got = level_check::replay_script(0, c.room, r.fewest.script, last + 300, {});
    EXPECT_TRUE(got.board) << "the script never reached the board";
    EXPECT_EQ(got.moves, c.fewest);
}

const Search kSearches[] = {
#ifndef __SANITIZE_ADDRESS__
    // The moving pads make some 3,500 states: minutes under the sanitizer.
    {"Test_Transporters", 2},
#endif
    {"Test_Switches", 5}, {"Test_Arrows", 3}, {"Test_Portals", 1}, {"Test_Door", 3},
};

INSTANTIATE_TEST_SUITE_P(Mechanisms, MechanismRoomSearch, ::testing::ValuesIn(kSearches),
                         [](const auto& info) { return info.param.room; });

}  // namespace
