// The mechanisms that answer only the player's shot answer the pad's too, so
// their rooms are played by pad on the gamepad build: each room's stored
// input with the pointer's place as the reticle's, Space as A and the arrows
// on the D-pad, to the score board with the mechanism's end state. The pad's
// shots are not counted.
#include <functional>
#include <string>

#include "core/core_data.h"
#include "input/aim_cursor.h"
#include "level/level_finisher.h"
#include "level/level_records.h"
#include "mechanisms/controlable_wall.h"
#include "mechanisms/mirror.h"
#include "pad_fixture.h"
#include "scoreboard/score_board_stage_complete.h"

using namespace cubo_test;

namespace {

struct PadReplay {
    std::string room;
    std::function<void()> end_state;
};
std::ostream& operator<<(std::ostream& o, const PadReplay& r) { return o << r.room; }

class PadMechanism : public PadGame, public ::testing::WithParamInterface<PadReplay> {};

TEST_P(PadMechanism, PlaysToItsEndStateByPad) {
    const PadReplay& r = GetParam();
    core().number_levels_unlocked = 4;
    ASSERT_TRUE(eng::world().goto_room(r.room));
    const auto keys = eng::read_script(std::string(CUBO_SOURCE_DIR) + "/tests/mechanisms/" + r.room + ".txt");
    ASSERT_FALSE(keys.empty());
    const auto pads = eng::parse_script(pad_script_from_keys(keys), r.room + " by pad");
    bool finished = false, board = false;
    for (long s = 1; s <= keys.back().step + 150; ++s) {
        // The pointer's place is where the reticle is aimed.
        for (const eng::ScriptEvent& e : keys)
            if (e.step == s && e.words[1] == "mouse_move")
                if (auto* c = eng::first<gamepad_host_level_cursor>()) {
                    c->x = std::stod(e.words[2]);
                    c->y = std::stod(e.words[3]);
                }
        eng::apply_script_step(pads, s);
        eng::world().step();
        ASSERT_EQ(eng::world().room_name(), r.room) << "left the room at step " << s;
        const level_finisher* f = eng::first<level_finisher>();
        if (!finished && f && f->show_level_score == 1) {
            finished = true;
            r.end_state();
            EXPECT_EQ(eng::first<level_records>()->player_number_shots, 0);
        }
        board = board || eng::exists<score_board_stage_complete>();
    }
    EXPECT_TRUE(finished);
    EXPECT_TRUE(board);
}

const PadReplay kPadReplays[] = {
    {"Test_Mirror",
     [] {
         EXPECT_EQ(first_of("movable_wall_small")->y, 60) << "sent down by the turned pad shot";
         EXPECT_GT(eng::first<mirror_sizeA>()->projectile_angle, 180);
     }},
    {"Test_Blocks", [] { EXPECT_EQ(first_of("movable_wall_small")->x, 124) << "launched by its switch"; }},
    {"Test_Steerable_Wall",
     [] {
         const auto* w = eng::first<controlable_wall>();
         EXPECT_EQ(w->x, 100) << "steered right by the D-pad";
         EXPECT_EQ(w->controlable, 0) << "let go by A";
     }},
};

INSTANTIATE_TEST_SUITE_P(Mechanisms, PadMechanism, ::testing::ValuesIn(kPadReplays),
                         [](const auto& info) { return info.param.room; });

}  // namespace
