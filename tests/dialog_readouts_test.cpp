// The one-line uses of the text box: the debug read-outs and the counter pop-ups.
#include <string>
#include <vector>

#include "core/debug_readouts.h"
#include "dialog_fixture.h"
#include "engine/drawing/draw.h"
#include "level/counter_popups.h"
#include "level/level_records.h"
#include "levelselect/level_select.h"
#include "special/special_level_cubo.h"

using dialog_test::BoxWorld;

// ------------------------------------------------------------------ read-outs

TEST_F(BoxWorld, PlayMinutesAreCutNeverRounded) {
    struct Case { double steps, minutes; };
    // A minute is 1800 steps, and a part of one is dropped: 3599 / 1800 is just under 2 and still
    // gives 1, while 5400 gives exactly 3.
    for (const Case& c : {Case{0, 0}, Case{1799, 0}, Case{1800, 1}, Case{3599, 1},
                          Case{5400, 3}, Case{108000, 60}})
        EXPECT_EQ(play_minutes(c.steps), c.minutes) << c.steps;
}

TEST_F(BoxWorld, CheckReadoutShowsItsValueAndMinutesAtTheRoomsBottom) {
    core->current_level = 12;
    core->time_played = 5400;
    // The two core values are set first because the line is built during creation, before any
    // step. The (0, 0) given here is overridden: the read-out centres itself at 320 / 2 and sits
    // 24 above the bottom.
    auto* r = eng::create<CHECKcurrent_level>(0, 0);
    EXPECT_EQ(r->records_string, "VALUE: 12");
    EXPECT_EQ(r->dialog_input[0], "VALUE: 12 OverAll Time: 3 Minutes");
    EXPECT_EQ(r->x, 160);
    EXPECT_EQ(r->y, 180 - 24);
    EXPECT_EQ(r->text_valign, 0);
    EXPECT_EQ(r->text_color, eng::c_black);
    eng::world().step();
    // Creation fills only dialog_input; dialog_output follows in the first step, with the whole
    // line at once and no arrow to wait for.
    EXPECT_EQ(r->dialog_output, "VALUE: 12 OverAll Time: 3 Minutes");
    EXPECT_FALSE(eng::exists<btn_next_arrow>());

    auto* u = eng::create<CHECKnumber_levels_unlocked>(0, 0);
    EXPECT_EQ(u->dialog_input[0], "VALUE: 1 OverAll Time: 3 Minutes");
}

TEST_F(BoxWorld, CheckReadoutMinutesStandUntilAOrDAsksAgain) {
    // One step short of a full minute, so the five steps below carry the play time past 1800. A
    // line recomputed each step would then read 1 minute instead of 0.
    core->time_played = 1799;
    auto* r = eng::create<CHECKcurrent_level>(0, 0);
    cubo_test::steps(5);  // the play time goes on; the line stands
    EXPECT_EQ(r->dialog_output, "VALUE: 0 OverAll Time: 0 Minutes");
    core->current_level = 7;
    cubo_test::tap(eng::Key::D);
    EXPECT_EQ(r->dialog_input[0], "VALUE: 7 OverAll Time: 1 Minutes");
    // The request is used up within the step that saw the key, so one tap gives one refresh.
    EXPECT_EQ(r->recheck, 0);
    EXPECT_EQ(r->dialog_output, "VALUE: 0 OverAll Time: 0 Minutes");  // drawn from the next step
    eng::world().step();
    EXPECT_EQ(r->dialog_output, "VALUE: 7 OverAll Time: 1 Minutes");
}

TEST_F(BoxWorld, OneSpaceClosesEveryCheckReadout) {
    auto* a = eng::create<CHECKcurrent_level>(0, 0);
    auto* b = eng::create<CHECKcurrent_level>(0, 0);
    EXPECT_EQ(a->x, b->x);
    EXPECT_EQ(a->y, b->y);
    // The refs turn false once their boxes are destroyed; the raw pointers would dangle, so they
    // are read only while the boxes stand.
    eng::Ref<dialog_box> ra(a), rb(b);
    cubo_test::steps(40);
    cubo_test::tap(eng::Key::Space);
    // Taken after the first closing step and compared 59 steps later: closing lowers the opacity,
    // here by 0.045 from 1, but leaves the size alone.
    const double size = a->image_current_size;
    EXPECT_EQ(a->close_dialog_box, 1);
    EXPECT_EQ(b->close_dialog_box, 1);
    EXPECT_NEAR(a->image_alpha, 0.955, 1e-12);
    // The tap's own step was the first of the closing, so these bring it to 60 and the box must
    // still exist.
    cubo_test::steps(59);
    ASSERT_TRUE(ra);
    EXPECT_EQ(a->image_current_size, size);
    eng::world().step();  // the 61st end step of the closing
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
}

TEST_F(BoxWorld, CheckReadoutHidesOnTheHighestOpenLevelOfTheLevelSelect) {
    auto* r = eng::create<CHECKnumber_levels_unlocked>(0, 0);
    eng::world().step();
    EXPECT_TRUE(r->visible);  // no level select: shown
    // Four levels are open and the fourth is selected, so the two match and the read-out hides;
    // selecting level 3 below brings it back.
    core->number_levels_unlocked = 4;
    auto* select = eng::create<level_select>(0, 0);
    select->level_selected = 4;
    eng::world().step();
    EXPECT_FALSE(r->visible);
    // Hidden, it still answers its keys.
    cubo_test::tap(eng::Key::A);
    EXPECT_EQ(r->dialog_input[0], "VALUE: 4 OverAll Time: 0 Minutes");
    select->level_selected = 3;
    eng::world().step();
    EXPECT_TRUE(r->visible);
}

TEST_F(BoxWorld, VariableReaderFollowsTheLevelWhileDebugIsOn) {
    // Debug is looked at on creation, where 0 makes the reader remove itself. Once it stands,
    // turning Debug off only swaps its text.
    core->Debug = 0;
    eng::create<variable_reader>(40, 20);
    EXPECT_FALSE(eng::exists<variable_reader>());

    core->Debug = 1;
    auto* v = eng::create<variable_reader>(40, 20);
    EXPECT_EQ(v->x, 40);  // it stays where its room puts it
    eng::world().step();
    EXPECT_EQ(v->dialog_output, "0");
    core->current_level = 23;
    eng::world().step();
    EXPECT_EQ(v->dialog_output, "23");
    core->Debug = 0;
    eng::world().step();
    EXPECT_EQ(v->dialog_output, "Checking!!!");
    cubo_test::tap(eng::Key::Space);  // it takes no input
    EXPECT_EQ(v->close_dialog_box, 0);
}

TEST_F(BoxWorld, PlayerPositionReadoutShowsTheFormationCubeAtOnce) {
    // The cube has to exist first, since the read-out takes its x, 84, while being created.
    eng::create<special_level_cubo>(84, 60);
    auto* p = eng::create<CHECK_PLAYER_POSITION>(0, 0);
    EXPECT_EQ(p->dialog_input[0], "84");
    EXPECT_EQ(p->image_alpha, 1);
    EXPECT_EQ(p->image_current_size, 1);
    EXPECT_EQ(p->show_dialog_box, 1);
    eng::world().step();
    EXPECT_EQ(p->dialog_output, "84");
    // With the cube gone, a refresh shows an empty line.
    eng::destroy(eng::first<special_level_cubo>());
    // The tap only renews dialog_input; the step after it carries the empty line into
    // dialog_output.
    cubo_test::tap(eng::Key::A);
    eng::world().step();
    EXPECT_EQ(p->dialog_output, "");
}

TEST_F(BoxWorld, CheckReadoutsKeepTheirFontWhereOtherUsesTakeTheCurrentOne) {
    // Each case is the only box drawn; another font is selected before the frame.
    eng::create<level_records>(0, 0);
    // Without this the variable_reader case would destroy itself on creation and leave nothing to
    // draw.
    core->Debug = 1;
    struct Case { const char* kind; int font_after_draw; };
    for (const Case& c : {Case{"CHECKcurrent_level", 4}, Case{"CHECKnumber_levels_unlocked", 4},
                          Case{"variable_reader", 9}, Case{"counter_moves_dialog", 9},
                          Case{"blocks_destroyed_dialog", 9}}) {
        eng::Instance* i = eng::world().create(*eng::find_kind(c.kind), 160, 90);
        eng::world().step();
        // Font 9 acts as a marker: if it is still selected after the frame, the box drew with the
        // current font, while 4 means the box selected its own.
        eng::draw::set_font(9);
        eng::world().draw_frame();
        EXPECT_EQ(eng::draw::font(), c.font_after_draw) << c.kind;
        eng::destroy(i);
        // Lets the destruction finish, so that the next case is again the only box drawn.
        eng::world().step();
    }
}

// ------------------------------------------------------------------ pop-ups

TEST_F(BoxWorld, PopupShowsItsCounterThenFadesAndGoes) {
    // The pop-ups read their numbers from this object when created, so it comes first and its
    // counters are set before them.
    auto* records = eng::create<level_records>(0, 0);
    records->player_number_moves = 7;
    records->player_number_blocks_destroyed = -993;
    auto* moves = eng::create<counter_moves_dialog>(60, 30);
    auto* blocks = eng::create<blocks_destroyed_dialog>(90, 30);
    records->player_number_moves = 8;  // a standing pop-up keeps its number
    EXPECT_EQ(moves->dialog_input[0], "7");
    EXPECT_EQ(blocks->dialog_input[0], "-993");
    EXPECT_DOUBLE_EQ(moves->x_offset, 0.5);
    EXPECT_DOUBLE_EQ(moves->y_offset, -2);
    EXPECT_EQ(moves->depth, -180);  // views 1 and 2: in front of the walls and cubes

    eng::Ref<dialog_box> ref(moves);
    std::vector<double> alpha;
    int gone_at = -1;
    // Stores the opacity after each step the pop-up survives, so alpha[s] belongs to step s + 1
    // and the last entry is alpha[43], from step 44.
    for (int s = 1; s <= 50 && gone_at < 0; ++s) {
        eng::world().step();
        if (!ref) gone_at = s;
        else alpha.push_back(ref->image_alpha);
    }
    // Closing begins in step 15 and takes 31 end steps, counting that one: 15 + 30 = 45.
    EXPECT_EQ(gone_at, 45);
    for (int s = 0; s < 14; ++s) EXPECT_EQ(alpha[s], 1) << "step " << s + 1;
    EXPECT_NEAR(alpha[14], 0.955, 1e-12);
    EXPECT_NEAR(alpha[15], 0.91, 1e-12);
    // Step 36 is the 22nd fade step: 1 - 22 * 0.045 = 0.01. The next would fall below zero and is
    // held at 0, where it stays until the pop-up goes.
    EXPECT_NEAR(alpha[35], 0.01, 1e-9);
    EXPECT_EQ(alpha[36], 0);
    EXPECT_EQ(alpha[43], 0);
}

TEST_F(BoxWorld, PopupsShowOnlyInTheMainGameAndAsTheSpecialLevelsAllow) {
    eng::create<level_records>(0, 0);
    struct Case { double mode, level, system; bool shows; };
    // Under systems 2 and 3 level 20 shows nothing, yet level 21 does under system 2, and system 1
    // shows level 20 as well. Mode 2 shows none.
    for (const Case& c : {Case{2, 0, 1, false}, Case{1, 20, 2, false}, Case{1, 20, 3, false},
                          Case{1, 20, 1, true}, Case{1, 21, 2, true}}) {
        core->MODE = c.mode;
        core->current_level = c.level;
        core->special_level_achievement_system = c.system;
        eng::create<counter_moves_dialog>(10, 10);
        eng::create<blocks_destroyed_dialog>(20, 10);
        // No step has run since the creation, so a pop-up that may not show has already removed
        // itself by now.
        EXPECT_EQ(eng::count<counter_moves_dialog>(), c.shows ? 1 : 0)
            << c.mode << " " << c.level << " " << c.system;
        EXPECT_EQ(eng::count<blocks_destroyed_dialog>(), c.shows ? 1 : 0);
        // Clears both kinds through their shared base, so the next case counts from zero.
        eng::for_each<dialog_box>([](dialog_box& p) {
            if (dynamic_cast<counter_popup*>(&p)) eng::destroy(&p);
        });
    }
    core->MODE = 1;
    // The last case left level 21 under system 2, which lets the pop-up stand; with HD at 0 its
    // depth is 0 rather than -180.
    core->HD = 0;
    EXPECT_EQ(eng::create<counter_moves_dialog>(10, 10)->depth, 0);
}

TEST_F(BoxWorld, PopupTakesNoInputAndItsClosingTakesOtherBoxesArrows) {
    eng::create<level_records>(0, 0);
    auto* pop = eng::create<counter_moves_dialog>(160, 90);
    cubo_test::tap(eng::Key::Space);
    cubo_test::click(160, 90);
    EXPECT_EQ(pop->close_dialog_box, 0);  // its line was complete: an advance would close it
    eng::create<btn_next_arrow>(30, 30);  // another box's arrow
    // The tap and the click took one step each, so these twelve end at step 14, the last before
    // the pop-up closes by itself.
    cubo_test::steps(12);
    EXPECT_EQ(pop->close_dialog_box, 0);
    eng::world().step();  // its 15th step
    EXPECT_EQ(pop->close_dialog_box, 1);
    // Starting to close removes the arrow even though this pop-up never made one.
    EXPECT_FALSE(eng::exists<btn_next_arrow>());
}
