// Text-box styles: each states only what differs from the style it builds on,
// and each gives its uses the box they expect: when it is ready, whether it
// shows its line whole, whether an arrow comes, how it starts and how long it
// takes to close.
#include <set>
#include <string>

#include "core/dialog_styles.h"
#include "dialog_fixture.h"

using dialog_test::BoxWorld;

TEST_F(BoxWorld, EveryStyleStatesOnlyWhatDiffersFromItsBase) {
    std::set<std::string> names;
    for (const dialog_style* s : dialog_style::all()) {
        EXPECT_TRUE(names.insert(s->name).second) << s->name << " is named twice";
        if (!s->base) {
            EXPECT_EQ(std::string(s->name), "plain");
            EXPECT_TRUE(s->changes.empty());
            continue;
        }
        // A fresh box under the base style, where a use takes its own.
        box([&](dialog_box& b) {
            b.use_style(*s->base);
            for (size_t i = 0; i < s->changes.size(); ++i)
                EXPECT_FALSE(s->changes[i].holds(b))
                    << s->name << ": setting " << i << " restates " << s->base->name;
        });
    }
    EXPECT_GE(names.size(), 9u);
}

TEST_F(BoxWorld, EachStyleGivesTheBoxItsUsesExpect) {
    // ready: the step in which it is ready; whole: the line shows whole in
    // that step; full: full opacity and size from the creation; gone: end
    // steps from dialog_box_start_closing to its destruction.
    struct Case {
        const dialog_style* style;
        int ready;
        bool whole, arrow, full;
        int gone;
    };
    using namespace dialog_styles;
    const Case cases[] = {
        {&plain, 31, false, true, false, 61},
        {&variant, 31, false, true, false, 61},
        {&whole_line, 1, true, false, false, 61},
        {&label, 1, true, false, false, 61},
        {&option_text, 1, true, false, false, 61},
        {&shown_at_once, 1, true, false, true, 61},
        {&counter_popup, 1, true, false, true, 31},
        {&button, 1, true, false, false, 61},
        {&narration, 31, false, false, false, 61},
        {&story, 91, false, true, false, 31},
    };
    for (const Case& c : cases) {
        SetUp();
        dialog_box* b = box([&](dialog_box& d) {
            d.use_style(*c.style);
            d.dialog_input = {"ab"};
            d.number_of_dialog_lines = 1;
        });
        const std::string name = c.style->name;
        EXPECT_EQ(b->image_alpha == 1 && b->image_current_size == 1, c.full) << name;
        EXPECT_EQ(steps_until([&] { return b->dialog_box_ready == 1; }), c.ready) << name;
        EXPECT_EQ(b->dialog_output == "ab", c.whole) << name;
        // "ab" typed at half a character a step has its arrow in 9 steps.
        const int arrow = steps_until([] { return eng::exists<btn_next_arrow>(); }, 12);
        EXPECT_EQ(arrow > 0, c.arrow) << name;
        ASSERT_EQ(b->close_dialog_box, 0) << name << " closed by itself too soon";
        eng::Ref<dialog_box> ref(b);
        b->dialog_box_start_closing();
        EXPECT_EQ(steps_until([&] { return !ref; }), c.gone) << name;
    }
}
