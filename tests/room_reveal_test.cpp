// The room-entry reveal: covered for 45 steps, the panels split apart at 45
// (not in the level select), the overlay gone after step 95.
#include "flow_fixture.h"
#include "level/fade_out.h"

using namespace cubo_test;

namespace {

struct reveal_case {
    const char* room;
    // True where a pair of panels is expected at step 45, false where none may appear.
    bool panels;
};

TEST_F(FlowGame, RevealInALevelRoomAndInTheLevelSelect) {
    for (const reveal_case& c : {reveal_case{"Test_Finish", true}, reveal_case{"Menu", false}}) {
        enter(c.room);
        fade_out* f = eng::first<fade_out>();
        ASSERT_NE(f, nullptr) << c.room;
        steps(44);
        EXPECT_EQ(f->alpha, 1) << c.room;
        EXPECT_EQ(eng::count<Opening_Panels>(), 0) << c.room;
        steps(1);  // step 45: still opaque, the panels appear
        EXPECT_EQ(f->alpha, 1);
        EXPECT_EQ(eng::count<Opening_Panels>(), c.panels ? 2 : 0) << c.room;
        steps(1);
        EXPECT_DOUBLE_EQ(f->alpha, 0.98);
        // At 0.02 a step from step 46 on, alpha needs 50 steps to fall from 1 to 0, which ends at
        // step 95.
        steps(48);  // step 94
        EXPECT_TRUE(eng::exists<fade_out>()) << c.room;
        steps(1);  // step 95: gone
        EXPECT_FALSE(eng::exists<fade_out>()) << c.room;
    }
}

TEST_F(FlowGame, PanelsGatherSpeedAndLeaveTheRoom) {
    enter("Test_Finish");
    steps(45);
    Opening_Panels* upper = nullptr;
    Opening_Panels* lower = nullptr;
    // The panels start one pixel either side of y 90, so this must run before they move far. Two
    // on the same side would leave one pointer null and fail the assert below.
    eng::for_each<Opening_Panels>([&](Opening_Panels& p) { (p.y < 90 ? upper : lower) = &p; });
    ASSERT_TRUE(upper && lower);
    const double up0 = upper->y, down0 = lower->y;
    EXPECT_EQ(up0, 89);
    EXPECT_EQ(down0, 91);
    const int n = 10;
    steps(n);
    // The speed grows by 0.4 each step: 0.4 + 0.8 + ... + 4.0 = 22 pixels after 10 steps, which is
    // 0.2 * 10 * 11.
    EXPECT_NEAR(up0 - upper->y, 0.2 * n * (n + 1), 1e-9);
    EXPECT_NEAR(lower->y - down0, 0.2 * n * (n + 1), 1e-9);
    // Neither pointer may be used after this, as both panels are gone.
    steps(60);
    EXPECT_EQ(eng::count<Opening_Panels>(), 0);
}

TEST_F(FlowGame, RestartShowsTheRevealAgain) {
    enter("Test_Finish");
    steps(100);
    EXPECT_FALSE(eng::exists<fade_out>());
    eng::world().restart_room();
    // No step runs after the restart, so the new overlay must already exist with its timer and
    // alpha at their starting values.
    ASSERT_TRUE(eng::exists<fade_out>());
    EXPECT_EQ(eng::first<fade_out>()->fade_in_timer, 0);
    EXPECT_EQ(eng::first<fade_out>()->alpha, 1);
}

}  // namespace
