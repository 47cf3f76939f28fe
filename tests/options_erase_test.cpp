// The erase-data question: opening it, choosing and sizing the answers, the
// cancels and their closing times, Space while it closes, and the erase that
// leaves no file and starts the game once more with every default.
#include "core/requests.h"
#include "options_fixture.h"

using cubo_test::OptionsScreen;
using eng::Key;

namespace {

class EraseQuestion : public OptionsScreen {
protected:
    // The options screen ready, on row 5, with the question opened and the
    // next press taken.
    void ask(const std::function<void(CoreData&)>& saved = nullptr) {
        open_ready(saved);
        go_to_row(5);
        ASSERT_EQ(sound_of_tap(Key::Right), "snd_select");
        ASSERT_TRUE(options_menu_handler::question_open());
        cubo_test::steps(3);
    }
    static option_05_value_confirmation* question() {
        return eng::first<option_05_value_confirmation>();
    }
    static void expect_arrows(double previous, double next) {
        EXPECT_EQ(previous_arrow().image_alpha, previous);
        EXPECT_EQ(next_arrow().image_alpha, next);
    }
};

}  // namespace

TEST_F(EraseQuestion, OpensWithNoAnswerAndLeftAndRightChooseOne) {
    ask();
    EXPECT_EQ(eng::count<option_05_value_confirmation>(), 1);
    EXPECT_EQ(question()->x, 160);
    EXPECT_EQ(question()->y, 90);
    EXPECT_EQ(question()->dialog_input, (core::Texts{"Are you sure?"}));
    erase_answer* no = answer(-1);
    erase_answer* yes = answer(1);
    ASSERT_TRUE(no && yes);
    EXPECT_EQ(no->x, label(5).x);
    EXPECT_EQ(yes->y, label(5).y);
    EXPECT_EQ(no->dialog_output, "no");
    EXPECT_EQ(yes->dialog_output, "yes");
    EXPECT_EQ(value(5).dialog_output, "yes") << "the row reads yes while it is asked";
    EXPECT_EQ(handler().delete_, 0);
    expect_arrows(1, 1);

    EXPECT_EQ(sound_of_tap(Key::Space), "") << "no answer chosen: nothing";
    EXPECT_TRUE(options_menu_handler::question_open());
    // A press on the question or an answer does nothing either.
    cubo_test::click(160, 36);  // between two names
    cubo_test::click(no->x - 80, no->y);
    cubo_test::steps(1);
    EXPECT_EQ(handler().delete_, 0);

    EXPECT_EQ(sound_of_tap(Key::Left), "snd_select");
    EXPECT_EQ(handler().delete_, -1);
    EXPECT_EQ(no->image_current_size, kChosenAnswerSize);
    cubo_test::steps(3);
    EXPECT_EQ(no->image_current_size, kChosenAnswerSize) << "held there";
    expect_arrows(0.25, 1);
    EXPECT_EQ(sound_of_tap(Key::Left), "snd_no_select");
    cubo_test::steps(3);

    // "yes" jumps at once; "no" eases back to its own size over a few steps.
    EXPECT_EQ(sound_of_tap(Key::Right), "snd_select");
    EXPECT_EQ(yes->image_current_size, kChosenAnswerSize);
    EXPECT_EQ(handler().delete_, 1);
    expect_arrows(1, 0.25);
    double before = no->image_current_size;
    for (int s = 1; s <= 8; ++s) {
        cubo_test::steps(1);
        EXPECT_LT(no->image_current_size, before) << "step " << s;
        before = no->image_current_size;
    }
    EXPECT_LT(no->image_current_size, 1.05);
    EXPECT_GE(no->image_current_size, 1);
    EXPECT_EQ(sound_of_tap(Key::Right), "snd_no_select");
    EXPECT_EQ(handler().delete_, 1);

    // With keyboard and mouse the arrows choose too.
    cubo_test::steps(3);
    cubo_test::click(previous_arrow().x, previous_arrow().y);
    EXPECT_EQ(handler().delete_, -1);
}

TEST_F(EraseQuestion, ACancelClosesItInItsOwnTimeAndLeavesTheArrows) {
    for (Key cancel : {Key::Space, Key::Up, Key::Down}) {
        SCOPED_TRACE(eng::key_name(cancel));
        ask();
        press(Key::Left);  // "no": Space cancels on it
        erase_answer* no = answer(-1);
        EXPECT_EQ(sound_of_tap(cancel), "snd_no_select");
        const double alpha = no->image_alpha;
        EXPECT_EQ(value(5).dialog_output, "no");
        EXPECT_EQ(handler().current_option, 5);
        EXPECT_EQ(question()->close_dialog_box, 1);
        EXPECT_EQ(no->close_dialog_box, 1);
        cubo_test::steps(1);
        EXPECT_EQ(no->image_current_size, kChosenAnswerSize) << "keeps its size";
        EXPECT_NEAR(no->image_alpha, alpha - 0.03, 1e-12) << "fades from where it stood";

        // Up again while it fades: the cancel once more, the row still on "no".
        cubo_test::steps(3);
        EXPECT_EQ(sound_of_tap(Key::Up), "snd_no_select");
        EXPECT_EQ(handler().current_option, 5);
        EXPECT_EQ(value(5).dialog_output, "no");

        // The question goes in the 31st end step of its closing, the answers in
        // the 61st; the arrows stay.
        cubo_test::steps(30 - 6);
        EXPECT_TRUE(options_menu_handler::question_open());
        cubo_test::steps(1);
        EXPECT_FALSE(options_menu_handler::question_open());
        cubo_test::steps(29);
        EXPECT_EQ(eng::count<erase_answer>(), 2);
        cubo_test::steps(1);
        EXPECT_EQ(eng::count<erase_answer>(), 0);
        EXPECT_EQ(eng::count<btn_next_arrow>(), 1);
        EXPECT_EQ(eng::count<btn_previous_arrow>(), 1);
        expect_arrows(0.25, 1);
        EXPECT_EQ(value(5).current_dialog_line, 0);
    }
}

// "yes" chosen, then Up: the question fades with "yes" still the answer.
// Space in that time, or after it has gone, erases nothing.
TEST_F(EraseQuestion, SpaceWhileItClosesErasesNothing) {
    ask([](CoreData& c) { c.number_levels_unlocked = 12; });
    press(Key::Right);
    press(Key::Up);
    ASSERT_EQ(handler().delete_, 1);
    for (int s = 0; s < 40; ++s) {
        cubo_test::tap(Key::Space);
        ASSERT_EQ(eng::world().room_name(), "Options") << "step " << s;
    }
    EXPECT_FALSE(options_menu_handler::question_open());
    EXPECT_TRUE(save_exists());
    EXPECT_EQ(core().number_levels_unlocked, 12);
}

TEST_F(EraseQuestion, AnsweringYesDeletesTheFileAndStartsTheGameOnceWithDefaults) {
    ask([](CoreData& c) {
        c.music_volume = 3;
        c.language = 1;
        c.screen_shake_ON = 0;
        c.number_levels_unlocked = 12;
        c.level_stars_2d_array_data[4][0] = 1;
        c.time_played = 9000;
    });
    ASSERT_TRUE(save_exists());
    int restarts = 0;
    const std::function<void()> start = eng::world().on_game_start;
    eng::world().on_game_start = [&] {
        ++restarts;
        if (start) start();
    };
    cubo_test::steps(3);
    const int files_written = eng::Ini::closes;
    // Space takes no notice of the short block Right has just set.
    cubo_test::tap(Key::Right);
    cubo_test::tap(Key::Space);

    EXPECT_FALSE(save_exists());
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(eng::world().room_name(), "Intro_Screen");
    ASSERT_EQ(eng::count<CoreData>(), 1);
    const CoreData& c = core();
    EXPECT_EQ(c.music_volume, 10) << "the rows stored theirs in the old CoreData only";
    EXPECT_EQ(c.language, 0);
    EXPECT_EQ(c.screen_shake_ON, 1);
    EXPECT_EQ(c.number_levels_unlocked, 1);
    EXPECT_EQ(c.level_stars_2d_array_data[4][0], 0);
    EXPECT_EQ(c.time_played, 0);

    cubo_test::steps(90);
    EXPECT_FALSE(save_exists());
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(eng::Ini::closes, files_written) << "nothing written since";
    eng::world().on_game_start = start;
}

TEST_F(EraseQuestion, ANameClickMovesTheSelectionAndLeavesTheQuestionStanding) {
    ask();
    press(Key::Right);  // "yes"
    cubo_test::click(160, label(2).y);
    EXPECT_EQ(handler().current_option, 2);
    EXPECT_EQ(next_arrow().y_initial, 22 + 36);
    EXPECT_TRUE(options_menu_handler::question_open());
    EXPECT_EQ(question()->close_dialog_box, 0);

    cubo_test::steps(3);
    EXPECT_EQ(sound_of_tap(Key::Left), "snd_select") << "row 2's value now";
    EXPECT_EQ(value(2).current_dialog_line, 9);
    cubo_test::steps(3);
    cubo_test::tap(Key::Space);
    EXPECT_EQ(eng::world().room_name(), "Options") << "Space acts on row 5 only";
    EXPECT_EQ(sound_of_tap(Key::Down), "snd_no_select") << "a cancel";
    EXPECT_EQ(handler().current_option, 2);
    EXPECT_EQ(question()->close_dialog_box, 1);
    EXPECT_EQ(value(5).dialog_output, "no");
}

// The answers stand in the places of the erase row's name and value: while
// one shows, fading in or out, the frame holds the answers' words alone, and
// once they have faded after a cancel the row's own words come back.
TEST_F(EraseQuestion, TheRowsWordsGiveTheAnswersTheirPlaces) {
    open_ready();
    go_to_row(5);
    cubo_test::draw_every_step();
    // Where the name runs on past "no", and past the value's "no" (its "yes"
    // is wider): bright text there is the row's own.
    const double name_x = label(5).x - 90, y = label(5).y;
    auto row_words_show = [&] {
        cubo_test::steps(1);
        const eng::Canvas& f = eng::world().frame();
        int bright = 0;
        for (double x = name_x + 16; x < name_x + 40; x += 0.5)
            for (double dy = -3; dy <= 3; dy += 0.5)
                if ((f.pixel_at(x, y + dy) & 0xFF) > 200) ++bright;
        return bright > 0;
    };
    ASSERT_TRUE(row_words_show());
    ASSERT_EQ(sound_of_tap(Key::Right), "snd_select");
    for (int s = 0; s < 40; ++s) EXPECT_FALSE(row_words_show()) << "fading in, step " << s;
    EXPECT_EQ(sound_of_tap(Key::Up), "snd_no_select");  // the cancel
    int shown_after = -1;
    for (int s = 0; s < 70 && shown_after < 0; ++s)
        if (row_words_show()) shown_after = s;
    EXPECT_GE(shown_after, 30) << "not while the answers fade out";
    EXPECT_LE(shown_after, 36);
}
