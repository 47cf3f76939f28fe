// The goal and its cube count, driven through the real game: every way an
// attempt ends in the test rooms, the pulse, the looks, the special levels'
// formation and the sparks.
#include <string>
#include <vector>

#include "flow_fixture.h"
#include "level_map.h"
#include "level/copycat.h"
#include "level/cubo_goal.h"
#include "level/cubo_player.h"
#include "scoreboard/score_board_stage_complete.h"
#include "special/special_level_cubo.h"

using namespace cubo_test;

namespace {

// The result is dereferenced unchecked, so a goal must exist in the current room. A loop that may
// outlive the goal has to test for one first.
cubo_goal& goal() { return *eng::first<cubo_goal>(); }

// ---------------------------------------------------------------- the test rooms

struct path_case {
    const char* room;
    bool finished;  // true: the board is built; false: the room restarts
};

class EndOfAttempt : public FlowGame, public ::testing::WithParamInterface<path_case> {};

// The wait ends on whichever comes first, a new level_records instance or the score board. Asking
// afterwards whether the board exists tells the two endings apart.
TEST_P(EndOfAttempt, RightFromTheStartEndsTheAttemptAsTheRoomIsBuilt) {
    const path_case& c = GetParam();
    enter(c.room);
    // A restart keeps the room's name, so only the changed id of the records shows that the room
    // was built again.
    const int first_try = records().id;
    tap(eng::Key::Right);
    const int n = step_until(
        [&] {
            return eng::first<level_records>()->id != first_try ||
                   eng::exists<score_board_stage_complete>();
        },
        700);
    ASSERT_GT(n, 0) << c.room << ": the attempt never ended";
    EXPECT_EQ(eng::exists<score_board_stage_complete>(), c.finished) << c.room;
    EXPECT_EQ(eng::world().room_name(), c.room);
    // A finished attempt leaves one try counted, while a restart has already counted the second.
    EXPECT_EQ(core().level_tries_array_data[0], c.finished ? 1 : 2) << c.room;
}

INSTANTIATE_TEST_SUITE_P(Rooms, EndOfAttempt,
                         ::testing::Values(path_case{"Test_Finish", true},
                                           path_case{"Test_Crash", false},
                                           path_case{"Test_Leave", false},
                                           path_case{"Test_Countdown", false},
                                           path_case{"Test_Early", false},
                                           path_case{"Test_Early_Rescue", true},
                                           path_case{"Test_Copycats", true}),
                         [](const ::testing::TestParamInfo<path_case>& i) {
                             // The test framework needs these names to be unique and free of
                             // spaces or punctuation, so a room added to the list must have such a
                             // name and appear once.
                             return std::string(i.param.room);
                         });

// The player and the yellow copycat crash while the red copycat slides into
// the goal. Two cubes never came in, so the red one's arrival finishes
// nothing: the lost attempt restarts and no star is won.
TEST_F(FlowGame, ACopycatInAfterACrashFinishesNothing) {
    core().current_level = 3;
    core().level_intro_dialog_read = 1;
    enter_map("CrashWhileIn", {"##########", "#Y.P.....#", "#R.....G.#", "##########"});
    const int first_try = records().id;
    tap(eng::Key::Left);  // yellow stops at once, the player runs into it, red goes right
    double count_when_red_in = -1;
    bool finished = false;
    const int n = step_until([&] {
        // Checked first, so that nothing below is read from the restarted room.
        if (eng::first<level_records>()->id != first_try) return true;
        // -1 means not sampled yet. The count is taken once, on the first step without the red
        // copycat: three cubes less one gives 2. If it never went in, the -1 would stay and fail
        // the check.
        if (count_when_red_in < 0 && !eng::exists(kind("cubo_inverted_copycat")))
            count_when_red_in = goal().cubo_count;
        // Once true it stays true, so a finish shown for a single step is still caught after the
        // loop.
        finished = finished || finisher().show_level_score == 1 ||
                   eng::exists<score_board_stage_complete>();
        return false;
    });
    ASSERT_GT(n, 0) << "the attempt never restarted";
    EXPECT_EQ(count_when_red_in, 2);
    EXPECT_FALSE(finished);
    EXPECT_EQ(core().level_stars_2d_array_data[3], (std::vector<double>{0, 0, 0}));
}

TEST_F(FlowGame, CopycatsComeInFirstAndThePlayerFinishes) {
    enter("Test_Copycats");
    EXPECT_EQ(goal().cubo_count, 3);
    tap(eng::Key::Right);
    // Only changes are recorded after this starting 3. Two cubes counted in one step would give 3,
    // 1, 0 and fail, so the expected list also proves that they are counted one by one.
    std::vector<double> counts{3};
    bool finished_before_player = false;
    for (int i = 0; i < 60 && eng::exists<cubo_goal>(); ++i) {
        if (goal().cubo_count != counts.back()) counts.push_back(goal().cubo_count);
        // With the player still in the room the finish must not be set, even though copycats are
        // already in.
        if (eng::exists<cubo_player>() && finisher().show_level_score == 1) finished_before_player = true;
        steps(1);
    }
    EXPECT_EQ(counts, (std::vector<double>{3, 2, 1, 0}));
    EXPECT_FALSE(finished_before_player);
    EXPECT_EQ(finisher().show_level_score, 1);
    // A fade alone is allowed here; only one whose level_quit is 1 contradicts the finish.
    EXPECT_FALSE(eng::exists<fade_in>() && eng::first<fade_in>()->level_quit == 1);
}

TEST_F(FlowGame, PlayerInTooEarlyLosesTheAttempt) {
    enter("Test_Early");
    tap(eng::Key::Right);
    ASSERT_GT(step_until([] { return !eng::exists<cubo_player>(); }, 60), 0);
    // The player's own arrival is counted, so the 1 left over is the copycat still on its way.
    EXPECT_EQ(goal().cubo_count, 1);
    EXPECT_TRUE(eng::exists<fade_in>());
    EXPECT_TRUE((count_of("cubo_copycat") > 0));
    EXPECT_EQ(finisher().show_level_score, 0);
}

TEST_F(FlowGame, CopycatArrivingBeforeTheFadeIsDarkTurnsTheLossIntoAFinish) {
    enter("Test_Early_Rescue");
    tap(eng::Key::Right);
    ASSERT_GT(step_until([] { return !eng::exists<cubo_player>(); }, 60), 0);
    EXPECT_TRUE(eng::exists<fade_in>());
    EXPECT_EQ(finisher().show_level_score, 0);
    ASSERT_GT(step_until([] { return !(count_of("cubo_copycat") > 0); }, 40), 0);
    // Pins the timing that the case depends on: the fade has begun, but its timer is still below
    // 46 when the copycat gets in.
    EXPECT_LT(eng::first<fade_in>()->fade_in_timer, 46);
    EXPECT_EQ(finisher().show_level_score, 1);
    EXPECT_EQ(goal().cubo_count, 0);
}

// ---------------------------------------------------------------- the goal's own life

TEST_F(FlowGame, ArrivalPulseShowsItsSizesThenRests) {
    enter("Test_Finish");
    // Puts the goal at the start of a pulse by hand, with no cube arriving.
    goal().size = 2;
    goal().resize = 1;
    std::vector<double> sizes;
    for (int i = 0; i < 9; ++i) {
        steps(1);
        sizes.push_back(goal().size);
    }
    // The size falls by 0.25 a step from 2 to 1.25, then the next step shows 0.8 and not 1. From
    // there it climbs by 0.05 to 1 and stays.
    const std::vector<double> want{1.75, 1.5, 1.25, 0.8, 0.85, 0.9, 0.95, 1, 1};
    ASSERT_EQ(sizes.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(sizes[i], want[i], 1e-9) << "step " << i + 1;
    // In the HD look the scale is a sixth of the size; the classic look uses the size itself.
    EXPECT_NEAR(goal().xscale, goal().size / 6, 1e-12);
}

TEST_F(FlowGame, GoalBalloonsOnTheSixthStepOfTheLevelsEnd) {
    enter("Test_Finish");
    finisher().show_level_score = 1;
    steps(1);  // the finisher makes the fade, and the goal (after it) counts down once
    ASSERT_TRUE(eng::exists<fade_in>());
    EXPECT_EQ(goal().countdown_for_end_animation, 4);
    // The count goes from 4 to 0 in these four steps without starting the animation. The step
    // after them, the sixth in all, starts it.
    steps(4);
    EXPECT_EQ(goal().level_end_animation, 0);
    steps(1);
    EXPECT_EQ(goal().level_end_animation, 1);
    const double size = goal().size;
    steps(1);
    EXPECT_DOUBLE_EQ(goal().size, size + 3);
}

TEST_F(FlowGame, ViewSwitchToClassicAndClamping) {
    enter("Test_Finish");
    auto* shadow = eng::first<cubo_goal_shadow>();
    steps(1);
    EXPECT_EQ(shadow->sprite->name, "spr_cubo_goal_shadow_HD");
    // Goal and shadow each hold their own HD and Resize, so both are set on both.
    goal().HD = 0;
    goal().Resize = 1;
    shadow->HD = 0;
    shadow->Resize = 1;
    steps(1);
    EXPECT_EQ(goal().sprite->name, "spr_cubo_goal");
    EXPECT_NEAR(goal().xscale, goal().size, 1e-12);
    EXPECT_EQ(shadow->sprite->name, "spr_cubo_goal");
    // The negative scale mirrors the classic shadow horizontally, so it can share the goal's
    // sprite.
    EXPECT_EQ(shadow->xscale, -2);
    EXPECT_EQ(shadow->yscale, 2);
    // One value beyond each end of the range: 5 comes back as 2 on the goal, and -3 as 0 on the
    // shadow.
    goal().HD = 5;
    goal().Resize = 1;
    shadow->HD = -3;
    shadow->Resize = 1;
    steps(1);
    EXPECT_EQ(goal().HD, 2);
    EXPECT_EQ(goal().sprite->name, "spr_cubo_goal_HD");
    EXPECT_EQ(shadow->HD, 0);
}

// The first two fields are set in the save data, the last two are what the goal must then show.
struct look_case {
    double mode, level;
    double behaviour;
    const char* sprite;
};

TEST_F(FlowGame, SpecialLookOnlyOnTheMainGamesTenthLevels) {
    const std::vector<look_case> cases = {
        {1, 10, 2, "spr_cubo_goal_special_level_HD"},
        {1, 60, 2, "spr_cubo_goal_special_level_HD"},
        {1, 11, 1, "spr_cubo_goal_HD"},
        {2, 10, 1, "spr_cubo_goal_HD"},  // MODE 2 has no special level
    };
    for (const look_case& c : cases) {
        // Mode and level are set before the room is entered, because the look is checked straight
        // afterwards with no step between.
        core().MODE = c.mode;
        core().current_level = c.level;
        enter("Test_Finish");
        EXPECT_EQ(goal().behaviour, c.behaviour) << c.level;
        EXPECT_EQ(goal().sprite->name, c.sprite) << c.level;
        auto* shadow = eng::first<cubo_goal_shadow>();
        EXPECT_EQ(shadow->behaviour, c.behaviour);
        // The special shadow glows in front of the goal, the ordinary one stands behind.
        EXPECT_EQ(shadow->depth < goal().depth, c.behaviour == 2) << c.level;
    }
}

TEST_F(FlowGame, SpecialShadowGlowsWithAPeriodOfNinetySixSteps) {
    core().current_level = 20;
    enter("Test_Finish");
    auto* shadow = eng::first<cubo_goal_shadow>();
    // Holds the steps at which glow flips from -1 to 1. That happens once a cycle, so the gap
    // between two entries is a whole period.
    std::vector<int> turns;
    double last_glow = shadow->glow;
    // Each starts at the opposite end, so the first samples replace them.
    double lo = 1, hi = 0;
    for (int s = 1; s <= 300; ++s) {
        steps(1);
        lo = std::min(lo, shadow->alpha);
        hi = std::max(hi, shadow->alpha);
        if (shadow->glow == 1 && last_glow == -1) turns.push_back(s);
        last_glow = shadow->glow;
    }
    // Guards the indexing below; 300 steps span three periods of 96, enough for two turns.
    ASSERT_GE(turns.size(), 2u);
    EXPECT_EQ(turns[1] - turns[0], 96);
    // The bounds leave about 0.01 of slack around 0 to 0.5.
    EXPECT_GT(lo, -0.011);
    EXPECT_LT(hi, 0.51);
}

TEST_F(FlowGame, SpecialCubeStopsOnTheGoalOnlyWithItsFormationFull) {
    core().current_level = 30;
    add_room("Flow_Special",
             "instance cubo_goal 96 96\ninstance special_level_cubo 90 90\n");
    // Seven live slots is one short of full, eight is full; the room is entered afresh for each.
    for (int live = 7; live <= 8; ++live) {
        enter("Flow_Special");
        auto* cube = eng::first<special_level_cubo>();
        EXPECT_EQ(goal().cubo_count, 1);
        int made = 0;
        for (int k = 1; k <= 9; ++k) {
            // Slot 5 is the middle of the keypad, where the cube itself sits.
            if (k == 5) continue;
            // The slots are made at 0, 0, so their later places show that the cube moved them.
            auto* slot = eng::create<special_level_attacherB>(0, 0);
            // made counts the slots created, not k. With live at 7 it reaches 7 at k = 9, so only
            // that slot stays inactive; with 8 all are active.
            slot->activated = made++ < live ? 1 : 0;
            cube->attached_cubos[k] = slot->id;
        }
        cube->Move = 1;
        // Gives the cube a speed to lose: when the formation is full it must end at 0, with the
        // cube at 90, 90.
        cube->set_velocity(3, 0);
        steps(1);
        if (live == 7) {
            EXPECT_EQ(cube->level_finished, 0);
            EXPECT_EQ(finisher().show_level_score, 0);
            EXPECT_EQ(cube->Move, 1);
            continue;
        }
        EXPECT_EQ(cube->level_finished, 1);
        EXPECT_EQ(finisher().show_level_score, 1);
        EXPECT_EQ(cube->Move, 0);
        EXPECT_EQ(cube->speed(), 0);
        EXPECT_EQ(goal().cubo_count, 1);  // the special cube's arrival leaves the count alone
        // On the goal's cell, with the slots around it in keypad order.
        EXPECT_EQ(cube->x, 90);
        EXPECT_EQ(cube->y, 90);
        for (int k = 1; k <= 9; ++k) {
            if (k == 5) continue;
            eng::Instance* slot = eng::world().find(cube->attached_cubos[k]);
            // Columns and rows are 12 apart around the cube: slot 1 lands at 78, 78, slot 6 at
            // 102, 90 and slot 9 at 102, 102.
            EXPECT_EQ(slot->x, 90 + ((k - 1) % 3 - 1) * 12) << "slot " << k;
            EXPECT_EQ(slot->y, 90 + ((k - 1) / 3 - 1) * 12) << "slot " << k;
        }
    }
}

TEST_F(FlowGame, SparksLiveByTheirAlphaOrUntilTheyReachTheGoal) {
    struct spark_case {
        const char* kind;
        const char* room;
        double dx, dy;  // from the goal (Test_Finish's stands at 90, 18)
        int life;
    };
    // A room without a goal, where a spark can end only by its alpha.
    add_room("Flow_Empty");
    for (const spark_case& c : {spark_case{"cubo_goal_particle", "Flow_Empty", 0, 0, 51},
                                spark_case{"cubo_goal_shadow_particle", "Flow_Empty", 0, 0, 20},
                                spark_case{"cubo_goal_particle", "Test_Finish", 2, -2, 1},
                                spark_case{"cubo_goal_shadow_particle", "Test_Finish", 8, 0, 7}}) {
        enter(c.room);
        eng::Instance* p = eng::world().create(*eng::find_kind(c.kind), 90 + c.dx, 18 + c.dy);
        // The spark is followed by id, since the pointer must not be used once the instance is
        // gone.
        const int id = p->id;
        // The number of steps waited is the spark's life: 8 to the side of the goal, the shadow
        // spark lasts 7 steps instead of its full 20.
        EXPECT_EQ(step_until([&] { return eng::world().find(id) == nullptr; }), c.life) << c.kind;
    }
}

}  // namespace
