// Presses on the options screen by input: the names select their row on
// every input, even while the screen refuses keys; the arrows and the keys act
// with keyboard and mouse only.
#include "options_fixture.h"

using cubo_test::OptionsScreen;
using eng::Key;

TEST_F(OptionsScreen, APressOnANameSelectsItsRowOnEveryInputEvenWhileBlocked) {
    for (int platform : {0, 1, 2}) {
        SCOPED_TRACE(platform);
        open(nullptr, platform);
        cubo_test::steps(20);  // the names have popped in; keys are still refused
        const double arrow_y = next_arrow().y;
        cubo_test::click(160, label(5).y);
        EXPECT_EQ(handler().current_option, 5);
        EXPECT_EQ(next_arrow().y, arrow_y + 4 * 36);
        EXPECT_EQ(previous_arrow().y_initial, 22 + 4 * 36);
        cubo_test::click(100, label(2).y);  // the selected row's name's far end
        EXPECT_EQ(handler().current_option, 2);
        EXPECT_EQ(next_arrow().y_initial, 22 + 36) << "up by 108 px";
        cubo_test::click(200, label(2).y);
        EXPECT_EQ(next_arrow().y_initial, 22 + 36) << "its own row: nothing changes";
        cubo_test::click(160, (label(2).y + label(3).y) / 2);
        EXPECT_EQ(handler().current_option, 2) << "between two rows: no row";
    }
}

TEST_F(OptionsScreen, KeysAndArrowPressesActWithKeyboardAndMouseOnly) {
    for (int platform : {0, 1, 2}) {
        SCOPED_TRACE(platform);
        open_ready(nullptr, platform);
        const bool keys = platform == 0;
        cubo_test::click(next_arrow().x, next_arrow().y);  // music at 10: no higher
        cubo_test::steps(3);
        cubo_test::click(previous_arrow().x, previous_arrow().y);
        cubo_test::steps(3);
        EXPECT_EQ(value(1).current_dialog_line, keys ? 9 : 10);
        EXPECT_EQ(core().music_volume, keys ? 9 : 10);
        // The letters do what the arrow keys do: down, less, less, down, off, up, more.
        for (Key k : {Key::S, Key::A, Key::A, Key::S, Key::Left, Key::W, Key::D}) press(k);
        EXPECT_EQ(handler().current_option, keys ? 2 : 1);
        EXPECT_EQ(value(2).current_dialog_line, keys ? 9 : 10);
        EXPECT_EQ(value(3).current_dialog_line, keys ? 0 : 1);
    }
}
