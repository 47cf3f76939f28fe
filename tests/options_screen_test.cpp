// The options screen: its rows and arrows, the blocks on its presses, each
// row's range, words and effect, the volumes reaching the mixer, the language
// changing every text, the presses on names and arrows by input, and leaving
// for the title with the settings saved once there.
#include <cmath>

#include "effects/camera_shake.h"
#include "options_fixture.h"

using cubo_test::OptionsScreen;
using eng::Key;

namespace {

double gain_of(const char* sound) { return eng::audio::gain(eng::assets::sound(sound)); }

}  // namespace

TEST_F(OptionsScreen, BuildsFiveRowsWithTheArrowsBesideTheFirst) {
    open();
    const char* names[] = {"music", "sound effects", "screen shake", "language", "erase data"};
    const char* shown[] = {"10", "10", "on", "english", "no"};
    cubo_test::steps(1);
    for (int row = 1; row <= 5; ++row) {
        SCOPED_TRACE(row);
        const double y = 18 + 36 * (row - 1);
        EXPECT_EQ(label(row).x, 160);
        EXPECT_EQ(label(row).y, y);
        EXPECT_EQ(value(row).x, 160);
        EXPECT_EQ(value(row).y, y);
        EXPECT_EQ(label(row).dialog_output, names[row - 1]);
        EXPECT_EQ(value(row).dialog_output, shown[row - 1]);
    }
    ASSERT_EQ(eng::count<btn_next_arrow>(), 1);
    ASSERT_EQ(eng::count<btn_previous_arrow>(), 1);
    // Beside row 1's texts, a little below its middle (the box is 200 x 48).
    EXPECT_EQ(next_arrow().x_initial, 160 + 98);
    EXPECT_EQ(previous_arrow().x_initial, 160 - 98);
    EXPECT_EQ(next_arrow().y_initial, 22);
    EXPECT_EQ(previous_arrow().y_initial, 22);

    cubo_test::steps(60);
    EXPECT_EQ(eng::count<btn_next_arrow>(), 1) << "the other rows make none while one stands";
    // Music at 10: it can go down, not up.
    EXPECT_EQ(previous_arrow().image_alpha, 1);
    EXPECT_EQ(next_arrow().image_alpha, 0.25);
}

TEST_F(OptionsScreen, RefusesEveryPressForItsFirst101Steps) {
    open();
    for (int step = 1; step <= 101; ++step) {
        for (Key k : {Key::Down, Key::Right, Key::S, Key::D})
            eng::input::inject_key(k, true);
        const std::string sound = sound_of([] { eng::world().step(); });
        for (Key k : {Key::Down, Key::Right, Key::S, Key::D})
            eng::input::inject_key(k, false);
        ASSERT_EQ(sound, "") << "step " << step;
        ASSERT_EQ(handler().current_option, 1) << "step " << step;
        ASSERT_EQ(value(1).current_dialog_line, 10) << "step " << step;
    }
    const double arrow_y = next_arrow().y;
    EXPECT_EQ(sound_of_tap(Key::Down), "snd_select") << "taken in the 102nd step";
    EXPECT_EQ(handler().current_option, 2);
    EXPECT_EQ(next_arrow().y, arrow_y + 36);
    EXPECT_EQ(previous_arrow().y_initial, 22 + 36);
}

TEST_F(OptionsScreen, EachMoveOrChangeRefusesTheNextThreeStepsButOneRowAStep) {
    open_ready();
    // W and Up in one step: the first taken sets the block that refuses the other.
    press(Key::Down);
    press(Key::Down);
    eng::input::inject_key(Key::W, true);
    eng::input::inject_key(Key::Up, true);
    cubo_test::steps(1);
    eng::input::inject_key(Key::W, false);
    eng::input::inject_key(Key::Up, false);
    EXPECT_EQ(handler().current_option, 2);

    // Each of the next three steps, every direction at once.
    const Key directions[] = {Key::Up, Key::Down, Key::Left, Key::Right};
    for (int wait = 1; wait <= 3; ++wait) {
        for (Key k : directions) eng::input::inject_key(k, true);
        EXPECT_EQ(sound_of([] { eng::world().step(); }), "") << "step " << wait;
        for (Key k : directions) eng::input::inject_key(k, false);
        EXPECT_EQ(handler().current_option, 2);
        EXPECT_EQ(value(2).current_dialog_line, 10);
    }
    EXPECT_EQ(sound_of_tap(Key::Left), "snd_select") << "4 steps after the move";
    EXPECT_EQ(value(2).current_dialog_line, 9);
}

// A row changed by one press: the sound, what the row shows in the same step,
// and what CoreData holds meanwhile.
TEST_F(OptionsScreen, EachRowKeepsItsRangeSaysNoAtItsEndsAndChangesItsSetting) {
    struct Case {
        const char* name;
        std::function<void(CoreData&)> saved;
        int row;
        Key key;
        const char* sound;
        const char* shown;
        std::function<void(CoreData&)> check;
        int shakes;  // camera shakes standing after the press
    };
    const auto none = [](CoreData&) {};
    const Case cases[] = {
        {"music at the top", none, 1, Key::Right, "snd_no_select", "10",
         [](CoreData& c) {
             EXPECT_EQ(c.music_volume, 10);
             EXPECT_DOUBLE_EQ(gain_of("music_title_screen"), 1.0);
         }, 0},
        {"music at the bottom", [](CoreData& c) { c.music_volume = 0; }, 1, Key::Left,
         "snd_no_select", "0",
         [](CoreData& c) {
             EXPECT_EQ(c.music_volume, 0);
             EXPECT_DOUBLE_EQ(gain_of("music_title_screen"), 0.0);
         }, 0},
        {"music down", [](CoreData& c) { c.music_volume = 5; }, 1, Key::Left, "snd_select", "4",
         [](CoreData& c) {
             EXPECT_EQ(c.music_volume, 4);
             EXPECT_EQ(c.update_volumes, 1);
             EXPECT_DOUBLE_EQ(gain_of("music_title_screen"), 0.4);
         }, 0},
        {"effects at the bottom", [](CoreData& c) { c.sfx_volume = 0; }, 2, Key::Left,
         "snd_no_select", "0", [](CoreData& c) { EXPECT_EQ(c.sfx_volume, 0); }, 0},
        {"effects down", none, 2, Key::Left, "snd_select", "9",
         [](CoreData& c) { EXPECT_EQ(c.sfx_volume, 9); }, 0},
        {"shake already on", none, 3, Key::Right, "snd_no_select", "on",
         [](CoreData& c) { EXPECT_EQ(c.screen_shake_ON, 1); }, 1},
        {"shake turned off", none, 3, Key::Left, "snd_select", "off",
         [](CoreData& c) { EXPECT_EQ(c.screen_shake_ON, 1) << "stored as the room ends"; }, 0},
        // The shake that shows the setting follows the stored one, still off.
        {"shake turned on", [](CoreData& c) { c.screen_shake_ON = 0; }, 3, Key::Right,
         "snd_select", "on", [](CoreData& c) { EXPECT_EQ(c.screen_shake_ON, 0); }, 0},
        // CoreData brings the language back within range in its next begin step.
        {"the first language", none, 4, Key::Left, "snd_no_select", "english",
         [](CoreData& c) { EXPECT_EQ(c.language, -1); }, 0},
        {"the last language", [](CoreData& c) { c.language = 1; }, 4, Key::Right,
         "snd_no_select", "português", [](CoreData& c) { EXPECT_EQ(c.language, 2); }, 0},
        {"erase data, Left", none, 5, Key::Left, "snd_no_select", "no",
         [](CoreData&) { EXPECT_FALSE(options_menu_handler::question_open()); }, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        open_ready(k.saved);
        go_to_row(k.row);
        eng::destroy_all<camera_shake_hard>();
        EXPECT_EQ(sound_of_tap(k.key), k.sound);
        EXPECT_EQ(value(k.row).dialog_output, k.shown);
        EXPECT_EQ(eng::count<camera_shake_hard>(), k.shakes);
        k.check(core());
    }
}

TEST_F(OptionsScreen, EffectsVolumeReachesTheMixerInTheNextStepAfterThePressSound) {
    open_ready([](CoreData& c) { c.sfx_volume = 4; });
    go_to_row(2);
    const eng::Sound* select = eng::assets::sound("snd_select");
    cubo_test::tap(Key::Right);
    EXPECT_EQ(core().sfx_volume, 5);
    EXPECT_DOUBLE_EQ(eng::audio::gain(select), 0.0175 * 4) << "the press sounds as before it";
    cubo_test::steps(1);
    EXPECT_EQ(core().update_volumes, 0);
    EXPECT_DOUBLE_EQ(eng::audio::gain(select), 0.0175 * 5);
    EXPECT_DOUBLE_EQ(gain_of("snd_no_select"), 0.025 * 5);
    EXPECT_DOUBLE_EQ(gain_of("snd_slide"), 0.1 * 5);
    EXPECT_DOUBLE_EQ(gain_of("snd_laser_shot"), 0.00675 * 5);
    EXPECT_DOUBLE_EQ(core().vol_music_main_menu, 1.0) << "music gains follow the music level";
}

TEST_F(OptionsScreen, LanguageChangesEveryTextWithinTwoStepsAndIsSavedOnLeaving) {
    open_ready();
    go_to_row(4);
    eng::world().draw_frame();
    const eng::Canvas english = eng::world().frame();

    cubo_test::tap(Key::Right);
    cubo_test::steps(1);
    const char* names[] = {"música", "efeitos sonoros", "efeitos de câmara", "idioma",
                           "apagar dados"};
    auto expect_portuguese = [&] {
        for (int row = 1; row <= 5; ++row) EXPECT_EQ(label(row).dialog_output, names[row - 1]);
        EXPECT_EQ(value(3).dialog_output, "ligado");
        EXPECT_EQ(value(4).dialog_output, "português");
        EXPECT_EQ(value(5).dialog_output, "não");
        EXPECT_EQ(value(4).dialog_input, (core::Texts{"english", "português"}));
    };
    expect_portuguese();

    // Each label's words are drawn anew: row 1's name differs on the frame.
    eng::world().draw_frame();
    const eng::Canvas& portuguese = eng::world().frame();
    int changed = 0;
    const double s = portuguese.scale();
    for (int py = static_cast<int>(10 * s); py < static_cast<int>(26 * s); ++py)
        for (int px = static_cast<int>(70 * s); px < static_cast<int>(130 * s); ++px)
            changed += english.pixel(px, py) != portuguese.pixel(px, py);
    EXPECT_GT(changed, 20);

    // At the last language a further Right keeps every text as it stands.
    cubo_test::steps(2);
    EXPECT_EQ(sound_of_tap(Key::Right), "snd_no_select");
    cubo_test::steps(3);
    expect_portuguese();
    EXPECT_EQ(core().language, 1) << "one past the last, brought back by CoreData";

    press(Key::Down);
    press(Key::Down);
    EXPECT_EQ(eng::world().room_name(), "Title_Screen");
    EXPECT_EQ(saved_setting("language"), "1");
    EXPECT_EQ(saved_setting("language_code"), "PT");
}

// Above the first row or below the last the screen goes back to the title;
// the rows store their settings as the room ends, and the title's start saves
// them, once. Nothing is saved while the screen stands.
TEST_F(OptionsScreen, LeavingEitherEndStoresTheRowsAndSavesOnceAtTheTitle) {
    for (bool up : {true, false}) {
        SCOPED_TRACE(up ? "above row 1" : "below row 5");
        open_ready([](CoreData& c) { c.music_volume = 4; });
        std::filesystem::remove(save_path());
        press(Key::Left);  // music 3
        go_to_row(3);
        press(Key::Left);  // shake off
        go_to_row(up ? 1 : 5);
        EXPECT_EQ(core().screen_shake_ON, 1);
        EXPECT_FALSE(save_exists());

        const int saves = eng::Ini::closes;
        EXPECT_EQ(sound_of_tap(up ? Key::Up : Key::Down), "");
        EXPECT_EQ(eng::world().room_name(), "Title_Screen");
        EXPECT_EQ(core().save_order, 0);
        EXPECT_EQ(core().music_volume, 3);
        EXPECT_EQ(core().screen_shake_ON, 0);
        EXPECT_EQ(saved_setting("music_volume"), "3");
        EXPECT_EQ(saved_setting("sfx_volume"), "10");
        EXPECT_EQ(saved_setting("screen_shake"), "0");
        EXPECT_EQ(saved_setting("language"), "0");
        cubo_test::steps(60);
        EXPECT_EQ(eng::Ini::closes, saves + 1) << "one save, at the title's start";
    }
}

// A hand-edited save with settings out of their ranges: each row shows the
// nearer end from its first step, and leaving stores that end.
TEST_F(OptionsScreen, StoredSettingsOutOfRangeShowAndAreStoredAtTheNearerEnd) {
    open([](CoreData& c) {
        c.music_volume = 15;
        c.sfx_volume = -3;
        c.screen_shake_ON = 7;
    });
    ASSERT_EQ(core().music_volume, 15) << "the save brought them as they were";
    cubo_test::steps(1);
    EXPECT_EQ(value(1).dialog_output, "10");
    EXPECT_EQ(value(2).dialog_output, "0");
    EXPECT_EQ(value(3).dialog_output, "off");
    cubo_test::steps(101);
    press(Key::Up);
    ASSERT_EQ(eng::world().room_name(), "Title_Screen");
    EXPECT_EQ(core().music_volume, 10);
    EXPECT_EQ(core().sfx_volume, 0);
    EXPECT_EQ(core().screen_shake_ON, 0);
    EXPECT_EQ(saved_setting("music_volume"), "10");
    EXPECT_EQ(saved_setting("sfx_volume"), "0");
    EXPECT_EQ(saved_setting("screen_shake"), "0");
}
