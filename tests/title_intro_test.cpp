// The intro: its timeline in both languages, what may skip it and what may not.
#include "engine/drawing/draw.h"
#include "title/intro_dialog.h"
#include "title_fixture.h"

using cubo_test::TitleGame;

namespace {

bool in_intro() { return eng::world().room_name() == "Intro_Screen"; }

}  // namespace

// Space is held all along and Enter, Space and clicks are tapped now and then:
// on the gamepad build none of them skips, and no text can be hurried.
TEST_F(TitleGame, IntroKeepsItsTimelineInEitherLanguage) {
    struct Case {
        double language;
        const char* opening;  // the narration's first words
        size_t length;        // in characters
        int credits;          // the step the credits come
        int last;             // the step that ends the intro
    };
    const Case cases[] = {
        {0, "The world", 84, 422, 739},
        {1, "O mundo", 79, 412, 731},
        // A hand-edited language past the two: the narration, made before the
        // store brings the language in range, reads English; the presents line,
        // made after, reads Portuguese.
        {7, "The world", 84, 422, 741},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.language);
        boot_on(1, [&](CoreData& c) { c.language = k.language; });
        auto* narration = first_named<dialog_box>("intro_dialog_narration");
        ASSERT_NE(narration, nullptr);
        const std::string line = narration->dialog_input.at(0);
        EXPECT_EQ(line.rfind(k.opening, 0), 0u) << line;
        EXPECT_EQ(eng::text::length(line), k.length) << line;
        if (k.language == 1) {
            EXPECT_GT(line.size(), k.length) << "its accents take two bytes each";
        }

        eng::input::inject_key(eng::Key::Space, true);
        int step = 0, credits = -1;
        while (in_intro() && step < 2000) {
            const bool tap = step % 37 == 5;
            eng::input::inject_key(eng::Key::Enter, tap);
            eng::input::inject_mouse_move(160, 80);
            eng::input::inject_mouse_button(tap);
            eng::world().step();
            ++step;
            if (step == 122) {
                EXPECT_EQ(narration->image_alpha, 1) << "opaque from its first character";
                EXPECT_EQ(eng::text::length(narration->dialog_output), 1u);
            }
            auto* credit = first_named<dialog_box>("intro_dialog_DAR");
            if (credit && credits < 0) {
                credits = step;
                EXPECT_EQ(credit->dialog_input.at(0), "DARVEL TELBO");
            }
            if (credit && step == credits + 1) {
                EXPECT_DOUBLE_EQ(credit->image_alpha, 0.03);
            }
        }
        eng::input::reset();
        EXPECT_EQ(credits, k.credits);
        EXPECT_EQ(step, k.last);
        EXPECT_EQ(eng::world().room_name(), "Title_Screen");
    }
}

TEST_F(TitleGame, IntroSkipsToTheTitleOnlyWhileTheNarrationStands) {
    enum class Input { enter, m, space, touch };
    struct Case {
        int platform;
        Input input;
        int step;  // the step of the press
        bool skips;
    };
    const Case cases[] = {
        {0, Input::enter, 10, true},    // before anything is typed
        {0, Input::enter, 400, true},   // the narration fading out
        {0, Input::enter, 430, false},  // the credits have come
        {0, Input::m, 10, false},
        {0, Input::space, 200, false},
        {0, Input::touch, 10, false},
        {1, Input::m, 10, true},
        {1, Input::m, 430, false},
        {1, Input::enter, 10, false},
        {1, Input::touch, 10, false},
        {2, Input::touch, 10, true},
        {2, Input::touch, 430, false},
        {2, Input::enter, 10, false},
        {2, Input::m, 10, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "platform " << k.platform << ", input "
                                        << static_cast<int>(k.input) << " at step " << k.step);
        start_on(k.platform);
        cubo_test::steps(k.step - 1);
        ASSERT_TRUE(in_intro());
        const std::string typed = first_named<dialog_box>("intro_dialog_narration")
                                      ? first_named<dialog_box>("intro_dialog_narration")->dialog_output
                                      : "";
        switch (k.input) {
        case Input::enter: cubo_test::tap(eng::Key::Enter); break;
        case Input::m: cubo_test::tap(eng::Key::M); break;
        case Input::space: cubo_test::tap(eng::Key::Space); break;
        case Input::touch: cubo_test::click(40, 150); break;
        }
        EXPECT_EQ(eng::world().room_name(), k.skips ? "Title_Screen" : "Intro_Screen");
        if (k.skips || k.step > 300) continue;
        // Nothing moved the narration on either.
        auto* narration = first_named<dialog_box>("intro_dialog_narration");
        ASSERT_NE(narration, nullptr);
        EXPECT_EQ(narration->current_dialog_line, 0);
        EXPECT_LE(eng::text::length(narration->dialog_output), eng::text::length(typed) + 1);
    }
}
