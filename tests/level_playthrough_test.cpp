// One scripted play of a test level through the real step loop, from the
// room's start to the score board and on to the next room.
#include <fstream>
#include <sstream>

#include "flow_fixture.h"
#include "scoreboard/score_board_stage_complete.h"

using namespace cubo_test;

namespace {

TEST_F(FlowGame, ScriptPlaysFromTheRoomStartToTheBoardAndTheNextRoom) {
    std::ifstream in(std::string(CUBO_SOURCE_DIR) + "/tests/flow/finish_to_next_room.txt");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    // Test rooms stand outside the game's room order, so the level is played
    // from a copy placed in the order, right before a room to go on to.
    const eng::RoomDef* finish = eng::world().room_def("Test_Finish");
    ASSERT_NE(finish, nullptr);
    eng::RoomDef played = *finish;
    played.name = "Flow_Finish";
    played.in_order = true;
    eng::world().add_room(played);
    add_room("Flow_Next");
    enter("Flow_Finish");

    const auto script = eng::parse_script(text.str(), "finish_to_next_room.txt");
    bool board_seen = false, choices_seen = false;
    for (long s = 1; s <= 400; ++s) {
        eng::apply_script_step(script, s);
        eng::world().step();
        if (auto* b = eng::first<score_board_stage_complete>()) {
            board_seen = true;
            if (b->create_btns == 1) choices_seen = true;
        }
    }
    EXPECT_TRUE(board_seen);
    EXPECT_TRUE(choices_seen);
    // "next": the following room of the order, one level further on.
    EXPECT_EQ(eng::world().room_name(), "Flow_Next");
    EXPECT_EQ(core().current_level, 1);
    ASSERT_TRUE(save_exists());
    const std::string save = read_save();
    // Star 0 (the key) and star 2 (no wall broken) held; star 1 missed (1 move
    // over the target of 0 of a room with no level number).
    EXPECT_NE(save.find("level_stars_data00=1"), std::string::npos);
    EXPECT_NE(save.find("level_stars_data01=0"), std::string::npos);
    EXPECT_NE(save.find("level_stars_data02=1"), std::string::npos);
    EXPECT_NE(save.find("level0moves=1"), std::string::npos);
    EXPECT_NE(save.find("level0tries=1"), std::string::npos);
}

}  // namespace
