// The text box, step by step: opening, typing, the continue arrow, advancing,
// speeding up, the automatic advance, closing, and what the box draws.
#include <cmath>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "engine/drawing/draw.h"

// Runs text boxes through the engine's world step by step and checks on which step each change
// shows, so most expected values are step counts. A test sets a box up through a small function,
// steps the world or injects input, then reads the box's fields, the arrows that exist and the
// sounding voices. The counts rest on a typing speed of 0.5 characters a step, two steps for each
// character, and on 1.5 more for each speed-up. Loops over cases call SetUp again so that no box,
// arrow or voice of one case reaches the next.
ENGINE_KIND(dialog_test_box, dialog_box)

using dialog_test::BoxWorld;

namespace {

// Voices of a sound started in the step just run (the mixer has moved them on
// by one step since).
int started_this_step(const char* sound) {
    int n = 0;
    // The position bound is what separates a new voice from one started earlier and still
    // sounding, so this must be called straight after the step in question, before the world moves
    // on again.
    for (const auto& v : eng::audio::voices())
        if (v.sound == sound && v.position < 0.04) ++n;
    return n;
}

// Sets the line and the count together, since the box keeps the number of lines in a field of its
// own. With a count of 1, the first advance is also the one that closes the box.
void one_line(dialog_box& b, const std::string& line) {
    b.dialog_input = {line};
    b.number_of_dialog_lines = 1;
}

void ready_typing(dialog_box& b) { b.dialog_box_ready = 1; }

// A speed of -1 selects whole-line mode: the line appears at once instead of being typed, and the
// box also starts already open.
void ready_whole_line(dialog_box& b) {
    b.dialog_box_ready = 1;
    b.dialog_speed = -1;
}

// A Ref turns false once its box is destroyed. Tests that outlive a box must ask the Ref, because
// the plain pointer from its creation dangles by then.
bool gone(const eng::Ref<dialog_box>& r) { return !r; }

// Counts voices at whatever position they have reached, unlike started_this_step, so a sound begun
// a few steps ago still counts while its voice is listed.
int voices_of_sound(const char* sound) {
    int n = 0;
    for (const auto& v : eng::audio::voices()) n += v.sound == sound;
    return n;
}

}  // namespace

TEST_F(BoxWorld, ReferenceBoxFadesPopsAndBecomesReadyOnItsSteps) {
    dialog_box* b = make<dialog_PC>();
    EXPECT_EQ(b->image_alpha, 0);
    EXPECT_EQ(b->image_current_size, 0);

    std::vector<double> size, alpha, ready, read_till;
    for (int s = 1; s <= 120; ++s) {
        eng::world().step();
        // Values are stored after the step has run, so index i holds step i + 1: ready[30] is step
        // 31 and alpha[33] is step 34.
        size.push_back(b->image_current_size);
        alpha.push_back(b->image_alpha);
        ready.push_back(b->dialog_box_ready);
        read_till.push_back(b->dialog_read_till);
    }
    // Ready in its 31st begin step, typing from the step of that frame.
    EXPECT_EQ(ready[29], 0);
    EXPECT_EQ(ready[30], 1);
    EXPECT_EQ(read_till[29], 0);
    EXPECT_EQ(read_till[30], 0.5);
    // Full opacity in the 34th begin step.
    EXPECT_LT(alpha[32], 1);
    EXPECT_EQ(alpha[33], 1);
    // The pop: 20 steps of growth up to about 1.2499, past 1.25 in the 21st and
    // down to about 1.1668 in that same step, then settling just above 1.
    for (int s = 1; s < 20; ++s) EXPECT_GT(size[s], size[s - 1]) << "step " << s + 1;
    EXPECT_NEAR(size[19], 1.2499, 1e-4);
    EXPECT_LT(size[19], 1.25);
    EXPECT_NEAR(size[20], 1.1668, 1e-4);
    EXPECT_EQ(b->scaling, -1);
    // Equal neighbours are allowed because the size creeps ever more slowly towards its resting
    // value, which lies just above 1 and is not exactly 1.
    for (int s = 21; s < 120; ++s) EXPECT_LE(size[s], size[s - 1]);
    EXPECT_NEAR(size.back(), 1.0003, 1e-6);
    EXPECT_GT(size.back(), 1.0003 - 1e-9);
    EXPECT_NE(size.back(), 1);
}

TEST_F(BoxWorld, ReferenceLineCompletesAndShowsItsArrowOnItsSteps) {
    // n code points: complete in step 30 + 2n, arrow in step 2n + 36. A "#"
    // counts as one character, and so does each accented letter.
    struct Case { std::string line; int n; };
    for (const Case& c : {Case{"a", 1}, Case{"Hello there", 11}, Case{"ab#cd", 5},
                          Case{"ação é", 6}}) {
        SetUp();
        dialog_box* b = make<dialog_PC>();
        one_line(*b, c.line);
        // -1 means not seen yet, so only the first step that meets each condition is kept. The
        // loop runs four steps past the latest expected one, enough to catch an arrow that comes
        // slightly late.
        int complete = -1, arrow = -1;
        for (int s = 1; s <= 2 * c.n + 40; ++s) {
            eng::world().step();
            if (complete < 0 && b->line_complete()) complete = s;
            if (arrow < 0 && eng::exists<btn_next_arrow>()) arrow = s;
        }
        // Typing begins in step 31 and takes two steps a character: "Hello there" has 11, so it
        // ends in step 52 and its arrow comes in step 58. The accented line has 6 code points but
        // 9 bytes in UTF-8; counting bytes would end it in step 48 instead of 42.
        EXPECT_EQ(complete, 30 + 2 * c.n) << c.line;
        EXPECT_EQ(arrow, 2 * c.n + 36) << c.line;
        EXPECT_EQ(b->dialog_output, c.line);
        btn_next_arrow* a = eng::first<btn_next_arrow>();
        ASSERT_NE(a, nullptr);
        // The swing centre is compared, not x, because the arrow has already begun to sway when it
        // is read.
        EXPECT_EQ(a->x_initial, b->x + b->btn_next_x_position);
        EXPECT_EQ(a->y_initial, b->y + b->btn_next_y_position);
    }
}

TEST_F(BoxWorld, ReadyBoxStandsAtFullSizeAndTypesFromItsFirstStep) {
    // Setting dialog_box_ready before the box starts skips both the fade and the pop, which is why
    // the other tests built this way count typing steps from 1 and not from 31.
    dialog_box* b = box(ready_typing);
    EXPECT_EQ(b->image_alpha, 1);
    EXPECT_EQ(b->image_current_size, 1);
    EXPECT_EQ(b->fading, 0);
    EXPECT_EQ(b->scaling, 0);
    eng::world().step();
    EXPECT_EQ(b->dialog_read_till, 0.5);
    EXPECT_EQ(b->image_alpha, 1);
    EXPECT_EQ(b->image_current_size, 1);
}

TEST_F(BoxWorld, WholeLineArrowComesAfterHalfItsDelay) {
    struct Case { double appear_in; int step; };
    // The countdown loses 2 a step and the arrow comes one step after the whole pairs are used up:
    // 5 gives 2 + 1 = 3, 0 gives 1, and 210 gives 105 + 1 = 106.
    for (const Case& c : {Case{5, 3}, Case{0, 1}, Case{210, 106}}) {
        SetUp();
        dialog_box* b = box([&](dialog_box& d) {
            ready_whole_line(d);
            one_line(d, "Whole at once.");
            d.btn_next_appear_in = c.appear_in;
        });
        EXPECT_EQ(steps_until([] { return eng::exists<btn_next_arrow>(); }), c.step)
            << "delay " << c.appear_in;
        EXPECT_EQ(b->dialog_output, "Whole at once.");
    }
}

TEST_F(BoxWorld, AutomaticAdvanceWaitsItsIntervalAndPlaysNoClick) {
    dialog_box* b = box([](dialog_box& d) {
        ready_typing(d);
        d.dialog_input = {"abcd", "next"};
        d.number_of_dialog_lines = 2;
        d.close_dialog_box_automatic = 1;
        // The click sound is switched on so that the silence checked below comes from the
        // automatic advance and not from the switch.
        d.btn_next_play_click_sound = 1;
    });
    const int complete = steps_until([&] { return b->line_complete(); });
    EXPECT_EQ(complete, 8);
    int clicks = 0;
    const int moved = complete + steps_until([&] {
        // Added up in every step of the wait, since a look at the end alone would miss a click
        // played earlier.
        clicks += started_this_step("snd_btn_click");
        return b->current_dialog_line == 1;
    });
    EXPECT_EQ(moved, complete + 44);
    EXPECT_EQ(clicks, 0);
    // The last line closes the box the same way.
    const int line2 = steps_until([&] { return b->line_complete(); });
    // Counted from the step that completed the second line, as 44 was for the first. Here the wait
    // ends in closing because no line follows.
    EXPECT_EQ(steps_until([&] { return b->close_dialog_box == 1; }), 44);
    EXPECT_EQ(line2, 8);
}

TEST_F(BoxWorld, ClickSoundPlaysOnAnAdvanceByHand) {
    dialog_box* b = box([](dialog_box& d) {
        ready_whole_line(d);
        d.dialog_input = {"one", "two"};
        d.number_of_dialog_lines = 2;
        d.btn_next_play_click_sound = 1;
    });
    eng::world().step();
    cubo_test::tap(eng::Key::Space);
    EXPECT_EQ(b->current_dialog_line, 1);
    EXPECT_EQ(started_this_step("snd_btn_click"), 1);
}

TEST_F(BoxWorld, ClosingRunsItsTimeThenDestroysTheBox) {
    // Destroyed in end step T + 1 of the closing; opacity 0 in the 23rd.
    struct Case { double time; int destroyed; };
    for (const Case& c : {Case{60, 61}, Case{30, 31}, Case{0, 1}}) {
        SetUp();
        dialog_box* b = box([&](dialog_box& d) {
            ready_whole_line(d);
            d.closing_dialog_box_time = c.time;
        });
        eng::Ref<dialog_box> ref(b);
        eng::world().step();
        b->dialog_box_start_closing();
        std::vector<double> alpha;
        const int end = steps_until([&] {
            // The box is gone in the last call, so its opacity is read only while the Ref still
            // holds. alpha[0] is therefore the first closing step.
            if (ref) alpha.push_back(ref->image_alpha);
            return gone(ref);
        });
        EXPECT_EQ(end, c.destroyed) << "time " << c.time;
        if (c.time == 60) {
            // Opacity falls by 0.045 a step from 1: after 22 steps 0.01 is left, and the 23rd
            // would give -0.035, which is held at 0. The box stays alive, unseen, until its
            // closing time is over.
            EXPECT_GT(alpha[21], 0);
            EXPECT_EQ(alpha[22], 0);
            EXPECT_NEAR(alpha[0], 0.955, 1e-12);
        }
    }
}

TEST_F(BoxWorld, ReferenceClosingKeepsItsSizeAndStartsFromFullOpacity) {
    dialog_box* b = make<dialog_PC>();
    cubo_test::steps(5);  // fading in, mid-pop
    const double size = b->image_current_size;
    // Makes sure the box is still faint, so that the jump to 1 below is a real change. The
    // fade-out then runs from 1, giving 0.865 after three steps.
    ASSERT_LT(b->image_alpha, 0.2);
    b->dialog_box_start_closing();
    EXPECT_EQ(b->image_alpha, 1);
    cubo_test::steps(3);
    EXPECT_NEAR(b->image_alpha, 1 - 3 * 0.045, 1e-12);
    EXPECT_EQ(b->image_current_size, size);
}

TEST_F(BoxWorld, VariantPopsThenShrinksAsItClosesAndStartsOver) {
    dialog_box* b = make<dialog_HTML5>();
    // The place is copied now because the box no longer exists when its successor is compared with
    // it.
    const double x = b->x, y = b->y;
    eng::Ref<dialog_box> ref(b);
    cubo_test::steps(60);
    EXPECT_NEAR(b->image_current_size, 1.0003, 1e-5);
    b->dialog_box_start_closing();
    EXPECT_EQ(b->scaling, 1);
    std::vector<double> size;
    const int end = steps_until([&] {
        if (ref) size.push_back(ref->image_current_size);
        return gone(ref);
    });
    EXPECT_EQ(end, 61);
    // The second pop starts from about 1, not from 0, so it passes 1.25 in its 17th step where the
    // opening needed 21.
    EXPECT_LE(size[15], 1.25);
    EXPECT_GT(size[16], 1.25);
    // Past the peak each step keeps about two thirds of the size, so the box shrinks fast at first
    // and then levels off near 0.0003 without reaching 0.
    EXPECT_NEAR(size[20] / size[19], 2.0 / 3, 0.01);
    EXPECT_NEAR(size[58], 0.0003, 1e-5);
    // A new variant opens at the same place.
    dialog_HTML5* again = eng::first<dialog_HTML5>();
    // The old box is already destroyed, so the first one found is the new one. It has not been
    // stepped yet, hence its size of 0.
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->x, x);
    EXPECT_EQ(again->y, y);
    EXPECT_EQ(again->close_dialog_box, 0);
    EXPECT_EQ(again->image_current_size, 0);
}

TEST_F(BoxWorld, SpacePressSpeedsUpFirstThenAdvances) {
    // At 0.5 a step, a line that lacks at most 1.5 characters advances at once.
    struct Case { int steps_before; bool advances; };
    // The press adds 1.5 before completeness is tested. After 13 steps 6.5 + 1.5 = 8 fills the
    // eight letters and the same press advances; after 12 steps 6 + 1.5 = 7.5 falls short, so the
    // press only speeds up.
    for (const Case& c : {Case{13, true}, Case{12, false}}) {
        SetUp();
        dialog_box* b = box([](dialog_box& d) {
            ready_typing(d);
            d.dialog_input = {"abcdefgh", "second"};
            d.number_of_dialog_lines = 2;
        });
        cubo_test::steps(c.steps_before);
        cubo_test::tap(eng::Key::Space);
        EXPECT_EQ(b->current_dialog_line, c.advances ? 1 : 0) << c.steps_before;
    }
    // In whole-line mode the speed-up takes 3 off, and the press still advances.
    SetUp();
    dialog_box* w = box([](dialog_box& d) {
        ready_whole_line(d);
        d.dialog_input = {"abcdefgh", "second"};
        d.number_of_dialog_lines = 2;
    });
    eng::world().step();
    cubo_test::tap(eng::Key::Enter);
    // The speed-up is three times the speed, here -3, yet a whole-line box counts as complete
    // whatever its count says, so the press is not lost.
    EXPECT_EQ(w->current_dialog_line, 1);
}

TEST_F(BoxWorld, HeldKeysEachAddASpeedUpEvenWhileOpening) {
    dialog_box* b = make<dialog_PC>();
    one_line(*b, "Hi");
    eng::input::inject_key(eng::Key::Space, true);
    eng::world().step();
    // The box is not ready, so typing adds nothing and the whole 1.5 comes from the held key. The
    // line has two characters and is still incomplete, so this press cannot advance it.
    EXPECT_EQ(b->dialog_read_till, 1.5);
    EXPECT_EQ(b->current_dialog_line, 0);
    eng::world().step();
    EXPECT_TRUE(b->line_complete());  // complete while still opening
    eng::input::inject_key(eng::Key::Enter, true);
    eng::world().step();
    // Space alone brought the count to 3 in two steps, and this step adds 1.5 for each key. The
    // count is not cut off at the line's length of 2.
    EXPECT_EQ(b->dialog_read_till, 6);  // Space and Enter held: two speed-ups
    eng::input::inject_key(eng::Key::Space, false);
    eng::input::inject_key(eng::Key::Enter, false);
    EXPECT_EQ(b->dialog_box_ready, 0);
}

TEST_F(BoxWorld, EmptyLineIsCompleteFromTheStart) {
    dialog_box* b = make<dialog_PC>();
    b->dialog_input = {"", "after"};
    eng::world().step();
    cubo_test::tap(eng::Key::Space);  // still opening
    EXPECT_EQ(b->current_dialog_line, 1);

    SetUp();
    dialog_box* a = box([](dialog_box& d) {
        d.dialog_input = {"", "after"};
        d.close_dialog_box_automatic = 1;
    });
    // The wait runs while the box is still opening: the line counts as complete from step 1, so
    // the interval covers steps 1 to 45. Were it to start only when the box is ready, in step 31,
    // the advance would come much later.
    EXPECT_EQ(steps_until([&] { return a->current_dialog_line == 1; }), 45);
    EXPECT_EQ(a->dialog_box_ready, 1);
}

TEST_F(BoxWorld, SpaceReachesEveryBoxAClickOnlyTheOneUnderThePointer) {
    auto two_lines = [](dialog_box& d) {
        ready_whole_line(d);
        d.dialog_input = {"first", "second"};
        d.number_of_dialog_lines = 2;
    };
    dialog_box* top = box(two_lines, 160, 40);
    dialog_box* bottom = box(two_lines, 160, 130);
    eng::world().step();
    cubo_test::tap(eng::Key::Space);
    EXPECT_EQ(top->current_dialog_line, 1);
    EXPECT_EQ(bottom->current_dialog_line, 1);

    cubo_test::steps(3);  // each line shows whole; the top box shows the arrow
    const btn_next_arrow* before = eng::first<btn_next_arrow>();
    ASSERT_NE(before, nullptr);
    // The id is copied before the click, which destroys this arrow. Comparing pointers afterwards
    // would prove nothing, since a new arrow may take the same address.
    const int arrow_id = before->id;
    cubo_test::click(150, 130);
    EXPECT_EQ(bottom->close_dialog_box, 1);
    EXPECT_EQ(top->close_dialog_box, 0);
    // The closing box took the top box's arrow; the top box, whose countdown
    // had run out, shows a new one in the same step.
    ASSERT_EQ(eng::count<btn_next_arrow>(), 1);
    EXPECT_NE(eng::first<btn_next_arrow>()->id, arrow_id);
}

TEST_F(BoxWorld, AWaitingBoxShowsNoArrowUntilTheStandingOneGoes) {
    auto two_lines = [](dialog_box& d) {
        ready_typing(d);
        d.dialog_input = {"ab", "cd"};
        d.number_of_dialog_lines = 2;
    };
    dialog_box* a = box(two_lines, 160, 40);
    dialog_box* b = box(two_lines, 160, 130);
    // Both lines are complete in step 4 and both countdowns run out together, but only one arrow
    // may stand at a time, so the first box shows its own and the second waits at 0.
    EXPECT_EQ(steps_until([] { return eng::exists<btn_next_arrow>(); }), 10);
    EXPECT_EQ(b->btn_next_appearance_countdown, 0);  // waits where it stood
    cubo_test::steps(5);
    EXPECT_EQ(eng::count<btn_next_arrow>(), 1);
    EXPECT_EQ(b->btn_next_appearance_countdown, 0);
    a->dialog_box_advance();  // takes every arrow, the one it showed included
    EXPECT_FALSE(eng::exists<btn_next_arrow>());
    eng::world().step();
    EXPECT_EQ(eng::count<btn_next_arrow>(), 1);
    // -1 marks that this box has shown its arrow. The other box cannot be its owner, as it has
    // just begun typing its second line.
    EXPECT_EQ(b->btn_next_appearance_countdown, -1);
}

TEST_F(BoxWorld, HeldLeftButtonSpeedsUpOnlyTheBoxUnderThePointer) {
    auto long_line = [](dialog_box& d) {
        ready_typing(d);
        one_line(d, "abcdefghijklmnopqrstuvwxyz");
    };
    dialog_box* under = box(long_line, 160, 40);
    dialog_box* other = box(long_line, 160, 130);
    eng::world().step();
    eng::input::inject_mouse_move(160, 40);
    eng::input::inject_mouse_button(true);
    cubo_test::steps(2);  // the press step is also a held step
    eng::input::inject_mouse_button(false);
    // One plain step gives 0.5, then two held steps give 1.5 for the button and 0.5 for typing
    // each: 4.5. The other box only types, three steps at 0.5. The long line keeps the press from
    // completing and advancing it.
    EXPECT_EQ(under->dialog_read_till, 0.5 + 2 * (1.5 + 0.5));
    EXPECT_EQ(other->dialog_read_till, 1.5);
}

TEST_F(BoxWorld, APressOnTheArrowAloneLeavesItsBoxAlone) {
    // The variant's arrow stands beyond the box's right edge.
    dialog_box* v = make<dialog_HTML5>(160, 90);
    ASSERT_GT(steps_until([] { return eng::exists<btn_next_arrow>(); }), 0);
    const btn_next_arrow* a = eng::first<btn_next_arrow>();
    // Checks that the arrow's centre lies outside the box sprite; otherwise the click below would
    // also hit the box and advance it.
    ASSERT_GT(a->x, v->x + v->dlg_text_box_spr->w / 2);
    cubo_test::click(a->x, a->y);
    EXPECT_EQ(v->current_dialog_line, 0);
    EXPECT_TRUE(eng::exists<btn_next_arrow>());
    cubo_test::click(v->x, v->y);
    EXPECT_EQ(v->current_dialog_line, 1);
}

TEST_F(BoxWorld, SoundSwitchesPlayTheirSoundsOnceEach) {
    // The reference plays its entry sound when it is made; a use plays the
    // arrow's and the closing's sounds only when it switches them on.
    make<dialog_PC>();
    EXPECT_EQ(voices_of_sound("snd_dialog_entry"), 1);
    // The value serves both as the switch and as the number of voices expected, 0 or 1.
    for (double on : {0.0, 1.0}) {
        SetUp();
        dialog_box* b = box([&](dialog_box& d) {
            ready_whole_line(d);
            d.btn_next_appear_in = 0;
            d.btn_next_play_entry_sound = on;
            d.dlg_play_close_sound = on;
        });
        EXPECT_EQ(voices_of_sound("snd_dialog_entry"), 0);  // not part of the component
        eng::world().step();
        ASSERT_TRUE(eng::exists<btn_next_arrow>());
        EXPECT_EQ(started_this_step("snd_btn_next_entry"), on) << on;
        cubo_test::tap(eng::Key::Space);
        cubo_test::tap(eng::Key::Space);
        // Confirms that the presses really reached the closing, without which a missing close
        // sound would mean nothing.
        ASSERT_EQ(b->close_dialog_box, 1);
        EXPECT_EQ(voices_of_sound("snd_dialog_close"), on) << on;
        for (const auto& v : eng::audio::voices())
            if (v.sound == "snd_btn_next_entry" || v.sound == "snd_dialog_close") {
                EXPECT_FALSE(v.loop);
            }
    }
}

TEST_F(BoxWorld, BoxClosedFromOutsideGoesOnTyping) {
    dialog_box* b = box([](dialog_box& d) {
        ready_typing(d);
        one_line(d, "abcdefghij");
    });
    cubo_test::steps(4);
    // Writes the flag directly instead of calling dialog_box_start_closing, so the box counts as
    // closing while its typing continues: eight steps in all give four letters.
    b->close_dialog_box = 1;
    cubo_test::steps(4);
    EXPECT_EQ(b->dialog_output, "abcd");
    cubo_test::tap(eng::Key::Space);
    EXPECT_EQ(b->close_dialog_box, 1);  // nothing reopens or re-closes it
}

TEST_F(BoxWorld, TypingSoundSkipsSpacesAndTheLastCharacter) {
    dialog_box* b = box([](dialog_box& d) {
        ready_typing(d);
        one_line(d, "a b#c");
        d.play_typing_snd = 1;
    });
    std::vector<int> sounded;
    for (int s = 1; s <= 12; ++s) {
        eng::world().step();
        // Characters come two steps apart, so a voice must count in its own step only; if it still
        // counted one step later, 3, 7 and 9 would be listed too.
        if (started_this_step("snd_dialog_typing")) sounded.push_back(s);
    }
    // "a" at step 2, the space at 4 is silent, "b" at 6, "#" at 8, "c" (last) silent.
    EXPECT_EQ(sounded, (std::vector<int>{2, 6, 8}));
    EXPECT_EQ(b->dialog_output, "a b#c");
}

TEST_F(BoxWorld, ALineChangedFromOutsideShowsFromTheNextStep) {
    auto lines = [](dialog_box& d) {
        d.dialog_input = {"zero", "one value", "two"};
        d.number_of_dialog_lines = 3;
    };
    dialog_box* whole = box([&](dialog_box& d) { lines(d); ready_whole_line(d); });
    dialog_box* typing = box([&](dialog_box& d) { lines(d); ready_typing(d); });
    cubo_test::steps(6);
    whole->current_dialog_line = 1;
    typing->current_dialog_line = 1;
    eng::world().step();
    EXPECT_EQ(whole->dialog_output, "one value");
    // Changing the index from outside does not restart the count: seven steps at 0.5 give 3.5, and
    // three whole characters of the new line show at once.
    EXPECT_EQ(typing->dialog_output, "one");  // the count stands at 3.5
    // An index written outside the lines held is read as the nearest line.
    whole->current_dialog_line = 7;
    eng::world().step();
    EXPECT_EQ(whole->dialog_output, "two");
    // Raises the stated count above the three lines held. The index is still 7, and reading stays
    // bounded by the lines that exist, not by this number.
    whole->number_of_dialog_lines = 5;
    eng::world().step();
    EXPECT_EQ(whole->dialog_output, "two");
    whole->current_dialog_line = -1;
    eng::world().step();
    EXPECT_EQ(whole->dialog_output, "zero");
}

TEST_F(BoxWorld, LayoutFollowsTheBoxSpriteAndThePortrait) {
    dialog_box* ref = make<dialog_PC>();
    const double W = ref->dlg_text_box_spr->w, H = ref->dlg_text_box_spr->h;
    // The borders are shares of the sprite: 0.1 of its width and 0.05 of its height. A sprite 200
    // wide would give a line width of 180 and an arrow at 100 + 10 - 12 = 98 from the centre.
    EXPECT_DOUBLE_EQ(ref->line_width, W * 0.9);
    EXPECT_DOUBLE_EQ(ref->x_offset, 0);
    EXPECT_DOUBLE_EQ(ref->y_offset, -H / 2 + H * 0.05 / 2);
    EXPECT_DOUBLE_EQ(ref->btn_next_x_position, W / 2 + W * 0.1 / 2 - 12);
    EXPECT_DOUBLE_EQ(ref->btn_next_y_position, H / 2 - 2.5 * H * 0.05 - 3);

    dialog_box* var = make<dialog_HTML5>();
    const double w = var->dlg_character_spr->w;
    const double xb = W * 0.06;
    // The portrait's width and its border come off the line. With W = 200 and w = 40, xb is 12,
    // the line width is 188 - 40 - 6 = 142 and the text starts at -100 + 40 + 12 = -48.
    EXPECT_DOUBLE_EQ(var->line_width, W * (1 - 0.06) - w - xb / 2);
    EXPECT_DOUBLE_EQ(var->x_offset, -W / 2 + w + xb);
    EXPECT_DOUBLE_EQ(var->btn_next_x_position, W / 2 + W * 0.06 / 2);

    // Centred text moves away from the portrait by half its width plus a quarter border, left for
    // align 1 and right for -1. An align of 5 matches neither side and leaves centred text at 0.
    struct Case { double halign, align, x_offset; };
    for (const Case& c : {Case{1, 1, W / 2 - w - xb}, Case{0, 1, -w / 2 - xb / 4},
                          Case{0, -1, w / 2 + xb / 4}, Case{-1, 0, -W / 2 + xb / 2},
                          Case{0, 5, 0}}) {
        dialog_box* b = box([&](dialog_box& d) {
            d.horizontal_border_size_percentage = 0.06;
            d.dialog_img = 1;
            d.dialog_img_align = c.align;
            d.text_halign = c.halign;
        });
        EXPECT_DOUBLE_EQ(b->x_offset, c.x_offset) << c.halign << " " << c.align;
    }
}

TEST_F(BoxWorld, TextIsDrawnOnlyOnceTyped) {
    dialog_box* b = box([](dialog_box& d) {
        ready_typing(d);
        one_line(d, "MMMMMMMM");
        // The box sprite is hidden so that its own light pixels are not counted as text.
        d.show_dialog_box = 0;
    });
    cubo_test::draw_every_step();
    auto white_pixels = [&] {
        const eng::Canvas& f = eng::world().frame();
        int n = 0;
        for (int py = 0; py < f.ph(); ++py)
            for (int px = 0; px < f.pw(); ++px) {
                const uint32_t c = f.pixel(px, py);
                if (((c >> 16) & 255) > 200 && ((c >> 8) & 255) > 200 && (c & 255) > 200) ++n;
            }
        return n;
    };
    eng::world().draw_frame();
    EXPECT_EQ(white_pixels(), 0);
    cubo_test::steps(4);  // "MM"
    const int two = white_pixels();
    // A floor well above 0 keeps the comparison below meaningful, since 3 * two would otherwise be
    // met by almost no text.
    EXPECT_GT(two, 10);
    cubo_test::steps(12);  // all eight
    // Sixteen steps type all eight letters, four times the earlier two. Asking for more than three
    // times leaves room for differences at the letters' edges.
    EXPECT_GT(white_pixels(), 3 * two);
    b->image_alpha = 0;
    eng::world().step();
    EXPECT_EQ(white_pixels(), 0);
}

TEST(DialogRoom, TheTestRoomShowsBothReferenceBoxesAndTakesSpace) {
    cubo_test::TempDir dir;
    cubo_test::boot_game(dir.path(), "Dialog_Test");
    dialog_PC* pc = eng::first<dialog_PC>();
    dialog_HTML5* variant = eng::first<dialog_HTML5>();
    ASSERT_NE(pc, nullptr);
    ASSERT_NE(variant, nullptr);
    // Read before the script runs, because it measures the line in play and that line changes once
    // the box advances.
    const double n = pc->current_line_length();
    // The reference's first line is complete in step 30 + 2n; Space then moves on.
    cubo_test::run_script("300 key Space\n", 301);
    EXPECT_EQ(pc->current_dialog_line, 1);
    // Shows that the first line, complete in step 30 + 2n, was finished before the press at 300. A
    // line of 135 characters or more would fail here, as Space would then no longer be sure to
    // find it complete.
    EXPECT_LT(30 + 2 * n, 300);
    EXPECT_EQ(variant->current_dialog_line, 1);  // it moved on by itself
    EXPECT_EQ(variant->close_dialog_box, 0);
}
