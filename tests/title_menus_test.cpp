// The title's menus: the list on the keyboard and mouse, the wheel behind its
// setting, the touch row, and the second game's logo.
#include "core/save_file.h"
#include "title/progression_percent.h"
#include "title/title_menu_list.h"
#include "title/touch_main_menu.h"
#include "title/vornik_logo.h"
#include "title/web_pages.h"
#include "title_fixture.h"

using cubo_test::TitleGame;
using eng::Key;

namespace {

// Null while no list is open, so a test asserts on it before reading the list's fields.
options_vertical_handler* list() { return eng::first<options_vertical_handler>(); }

// Entries are found by the number they stand for, since they are not made in that order. A list
// opened with three entries has 1, 3 and 4 but no 2, and asking for 2 there gives null; callers
// read the result unchecked, so they must ask only for a number their list has.
vertical_option* list_entry(int n) {
    vertical_option* found = nullptr;
    eng::for_each<vertical_option>([&](vertical_option& e) {
        if (static_cast<int>(e.choice()) == n) found = &e;
    });
    return found;
}

// The wheel numbers its entries differently from the list: here 1 plays, 2 quits, 3 is the options
// and 4 the second game, while in the list 2 is the second game and 4 quits. A number from one
// must not be carried over to the other.
rotating_options* wheel_entry(int n) {
    rotating_options* found = nullptr;
    eng::for_each<rotating_options>([&](rotating_options& e) {
        if (e.member().number == n) found = &e;
    });
    return found;
}

}  // namespace

// The wheel's tests build on this class too, as they need the same list to compare with.
class TitleList : public TitleGame {
protected:
    // The list opened on the keyboard; `ready` waits out its delay.
    void open(int entries = 3, bool ready = true) {
        start_on(0);
        // The options entry goes to its room by name, so the room has to exist before a test takes
        // that entry.
        add_options_room();
        // Set after the start, which may boot a new core, and before the tap that makes the list.
        // With 4 the second game's entry joins the list.
        core().title_screen_number_of_option = entries;
        ASSERT_NE(prompt(), nullptr);
        cubo_test::tap(Key::Enter);
        ASSERT_NE(list(), nullptr);
        // Twenty steps go past the 15 in which the list ignores its input, so the next press
        // counts.
        if (ready) cubo_test::steps(20);
    }
};

TEST_F(TitleList, IgnoresEverythingForItsFirst15Steps) {
    open(3, false);  // the step that opened it is its first
    // With the opening step this makes 13. Each tap runs one step, so the ignored Down falls on
    // the 14th, the ignored Space on the 15th and the accepted Down on the 16th. Any step added in
    // between shifts the last check off the boundary.
    cubo_test::steps(12);
    EXPECT_FALSE(sounds([] { cubo_test::tap(Key::Down); }));
    cubo_test::tap(Key::Space);
    ASSERT_EQ(eng::world().room_name(), "Title_Screen");
    EXPECT_EQ(list()->option, 1);
    EXPECT_TRUE(sounds([] { cubo_test::tap(Key::Down); })) << "the 16th step takes it";
    // One Down leads from 1 to 3, because a list of three has no entry 2.
    EXPECT_EQ(list()->option, 3);
}

// The presses are one continuous walk: each expected entry depends on where the press before it
// left the list, so a row cannot be moved or dropped alone. For example Down, S, D goes 1 to 3, 3
// to 4, and then stays at 4.
TEST_F(TitleList, StepsOverTheMissingEntryAndStopsAtTheEnds) {
    // Each press, the entry lit after it; every accepted press sounds, also
    // one that stays at an end.
    const std::pair<std::function<void()>, int> presses[] = {
        {[] { cubo_test::tap(Key::Down); }, 3},
        {[] { cubo_test::tap(Key::S); }, 4},
        {[] { cubo_test::tap(Key::D); }, 4},
        {[] { cubo_test::tap(Key::Up); }, 3},
        {[] { cubo_test::tap(Key::W); }, 1},
        {[] { cubo_test::tap(Key::A); }, 1},
        {[] { cubo_test::tap(Key::Right); }, 3},
        {[] { eng::input::inject_wheel(-1); cubo_test::steps(1); }, 4},
        {[] { eng::input::inject_wheel(1); cubo_test::steps(1); }, 3},
        {[] { cubo_test::tap(Key::Left); }, 1},
    };
    open();
    int n = 0;
    for (const auto& [press, lit] : presses) {
        SCOPED_TRACE(n++);
        // The helper stops the sound before it presses, so a sound left from the previous row
        // cannot pass for this one's.
        EXPECT_TRUE(sounds(press));
        EXPECT_EQ(list()->option, lit);
        // The number and the handle to the lit entry are kept side by side and must agree after
        // every move.
        EXPECT_EQ(list()->current_choice.get(), list_entry(lit));
        // The capture copies the value under its own name, since a structured binding cannot be
        // captured directly before C++20.
        eng::for_each<vertical_option>([lit = lit](vertical_option& e) {
            EXPECT_EQ(e.alpha, static_cast<int>(e.choice()) == lit ? 1 : 0.25);
        });
    }
    // Entry 2 is the one that brings the logo, and this list never lights it.
    EXPECT_FALSE(eng::exists<vornik_logo>());
}

// Downs map to entries 1, 3 and 4: none plays, one leads to the options, two end the game.
TEST_F(TitleList, EachEntryLeadsOnByKeyAndByAPressOnIt) {
    struct Case {
        int downs;
        bool by_click;
        const char* room;  // nullptr: the game ends
    };
    const Case cases[] = {
        {0, false, "Menu"}, {0, true, "Menu"}, {1, false, "Options"}, {1, true, "Options"},
        {2, false, nullptr}, {2, true, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.downs << " downs" << (k.by_click ? ", a click" : ""));
        // Each case needs a new start, as the one before has left the title or ended the game.
        // After an ended game the start is a full boot.
        open();
        for (int d = 0; d < k.downs; ++d) cubo_test::tap(Key::Down);
        // As the level select leaves them when it goes back, and a view of the player's.
        core().MODE = 2;
        // Both fields begin at the second game's values, so finding 1 in them later proves that
        // the entry wrote them and did not merely leave them alone.
        core().Version_QZ = 0;
        core().HD = 2;
        const vertical_option* lit = list()->current_choice.get();
        ASSERT_NE(lit, nullptr);
        // By key, the options are taken with Enter and the other two entries with Space, so both
        // keys are covered.
        if (k.by_click) cubo_test::click(lit->x, lit->y);
        else cubo_test::tap(k.downs == 1 ? Key::Enter : Key::Space);
        if (!k.room) {
            EXPECT_TRUE(eng::world().ended());
            // With the game ended there is no next room, and the checks below do not apply.
            continue;
        }
        EXPECT_EQ(eng::world().room_name(), k.room);
        EXPECT_EQ(core().MODE, 1);
        EXPECT_EQ(core().Version_QZ, 1);
        EXPECT_EQ(core().HD, 2) << "the view is left as it was";
    }
}

// A press on an entry neither takes it nor moves the light to it: 3 is pressed, and 1 stays lit.
TEST_F(TitleList, PressOnAnEntryThatIsNotLitDoesNothing) {
    open();
    const vertical_option* options = list_entry(3);
    cubo_test::click(options->x, options->y);
    EXPECT_EQ(eng::world().room_name(), "Title_Screen");
    EXPECT_EQ(list()->option, 1);
}

// Uses its own boot instead of open(), which starts the keyboard build and answers the prompt with
// Enter.
TEST_F(TitleList, OnTheGamepadBuildNoKeyOrClickReachesIt) {
    boot_on(1);
    ASSERT_NE(prompt(), nullptr);
    cubo_test::tap(Key::M);
    ASSERT_NE(list(), nullptr);
    // Waits out the opening delay, so a refused key below is refused because of the build and not
    // because it came too early.
    cubo_test::steps(20);
    for (Key k : {Key::Down, Key::S, Key::Up, Key::Space, Key::Enter, Key::M})
        EXPECT_FALSE(sounds([k] { cubo_test::tap(k); }));
    cubo_test::click(list_entry(1)->x, list_entry(1)->y);
    EXPECT_EQ(list()->option, 1);
    EXPECT_EQ(eng::world().room_name(), "Title_Screen");
}

TEST_F(TitleList, WithFourEntriesTheSecondGameTakesItsPlaceAndDarkensTheList) {
    open(4, false);
    // Made in the order 1, 2, 4, 3, they settle top to bottom 1, 2, 3, 4.
    int settled[5] = {};
    // The check comes before the step, and the opening step has already run, so `step` equals the
    // list's age when an entry is first seen in place. A settled value of 13 means in place after
    // 13 steps of the list.
    for (int step = 1; step <= 30; ++step) {
        for (int n = 2; n <= 4; ++n)
            if (!settled[n] && list_entry(n)->move_into_place == 0) settled[n] = step;
        cubo_test::steps(1);
    }
    // Entry 3 is made after entry 4, yet it is in place one step earlier. Entry 1 is not timed,
    // only its resting place is checked.
    EXPECT_EQ(settled[2], 13);
    EXPECT_EQ(settled[3], 16);
    EXPECT_EQ(settled[4], 17);
    // Rows are 12 apart from 104 down, which puts entry 4 at 140.
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(list_entry(n)->y, 104 + 12 * (n - 1)) << n;

    // With four entries the same Down that led to 3 in the shorter list now stops at 2.
    cubo_test::tap(Key::Down);
    EXPECT_EQ(list()->option, 2);
    ASSERT_EQ(eng::count<vornik_logo>(), 1);
    // The logo exists as soon as the entry is lit; the depth and the dark art are looked at one
    // step later.
    cubo_test::steps(1);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(list_entry(n)->depth, -11) << n;
    EXPECT_EQ(list_entry(3)->sprite->name, "spr_rotating_option_3_black");
    EXPECT_EQ(list_entry(1)->sprite->name, "spr_rotating_option_1_black");

    // A view other than the classic one is set first, so the 0 expected below can only come from
    // taking this entry. The main game's entry, by contrast, leaves the view as it finds it.
    core().HD = 2;
    cubo_test::tap(Key::Space);
    EXPECT_EQ(eng::world().room_name(), "Menu");
    EXPECT_EQ(core().MODE, 2);
    EXPECT_EQ(core().Version_QZ, 0);
    EXPECT_EQ(core().HD, 0) << "the second game opens in the classic view";
}

// Leaving the entry does not remove its logo at once but sets it fading, so a quick return finds
// the old one still there and makes another beside it.
TEST_F(TitleList, ComingBackToTheSecondGameBringsASecondLogoWhileTheFirstFades) {
    open(4);
    cubo_test::tap(Key::Down);
    cubo_test::steps(10);
    vornik_logo* first = eng::first<vornik_logo>();
    ASSERT_NE(first, nullptr);
    // The tap's own step already adds to the fade: 11 steps at 0.025 make 0.275.
    EXPECT_DOUBLE_EQ(first->alpha, 0.275);
    EXPECT_EQ(first->x, 160);
    EXPECT_EQ(first->y, 80);
    cubo_test::tap(Key::Down);  // the fade-out starts from where the fade-in got
    // Down takes the first logo from 0.275 to 0.25 and Up takes it to 0.225, while the second is
    // made. Nine more steps bring it to 0.
    cubo_test::tap(Key::Up);
    ASSERT_EQ(eng::count<vornik_logo>(), 2);
    EXPECT_EQ(first->action, 2);
    // Two logos live here, and the search gives the older one. The pointer is read for the last
    // time on this line, before the loop below runs that logo out.
    EXPECT_EQ(eng::first<vornik_logo>(), first);
    const int gone = steps_until([] { return eng::count<vornik_logo>() == 1; });
    EXPECT_EQ(gone, 9) << "from 0.225, at 0.025 a step";
}

TEST_F(TitleList, EntriesShowTheWordsOfThePlayersLanguage) {
    // The language goes through a save and a boot, so the entries are made with it already loaded.
    boot_on(0, [](CoreData& c) { c.language = 1; });
    core().title_screen_number_of_option = 4;
    ASSERT_NE(prompt(), nullptr);
    cubo_test::tap(Key::Enter);
    cubo_test::steps(20);
    // The unused first item lets the entry number serve as the index. Entry 2 reports PT like the
    // others, though its art's name carries no language.
    const char* plain[] = {"", "spr_PT_play_game_white", "spr_vornik_white", "spr_PT_options_white",
                           "spr_PT_quit_white"};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(list_entry(n)->sprite->name, plain[n]);
        EXPECT_EQ(list_entry(n)->look.language_code, "PT");
    }
    // Lighting entry 2 darkens the whole list, so all four names change and not only the lit one.
    cubo_test::tap(Key::Down);
    cubo_test::steps(30);  // the lit entry takes its dark art at its blink's first change
    const char* dark[] = {"", "spr_kelvra_black", "spr_PT_play_game_black", "spr_PT_options_black",
                          "spr_PT_quit_black"};
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(list_entry(n)->sprite->name, dark[n]);
}

// ------------------------------------------------------------------ the wheel

class TitleWheel : public TitleList {
protected:
    // Works for the keyboard and gamepad builds only: any platform but 0 is answered with M, which
    // the touch prompt does not take.
    void open_wheel(int platform = 0) {
        // This setting is static and outlives a restart, so TearDown puts it back to 0; otherwise
        // later tests would get the wheel in place of the list.
        options_handler::build_setting = 1;
        start_on(platform);
        add_options_room();
        ASSERT_NE(prompt(), nullptr);
        cubo_test::tap(platform == 0 ? Key::Enter : Key::M);
        ASSERT_NE(wheel(), nullptr);
        cubo_test::steps(20);
    }
    static options_handler* wheel() { return eng::first<options_handler>(); }
};

TEST_F(TitleWheel, DormantOnTheBuildsSettingAndStandingWhenTurnedOn) {
    // Runs before the setting is changed, so it shows what the prompt opens by default.
    open(3);
    EXPECT_FALSE(eng::exists<options_handler>());
    EXPECT_FALSE(eng::exists<rotating_options>());

    open_wheel();
    EXPECT_FALSE(eng::exists<options_vertical_handler>());
    EXPECT_EQ(eng::count<rotating_options>(), 4);
    // The lit entry stands 18 to the right of this centre, at 158, which is also the list's own x.
    EXPECT_EQ(wheel()->x, 140);
    EXPECT_EQ(wheel()->y, 104);
    // The lit entry stands where the list's first one would.
    EXPECT_NEAR(wheel_entry(1)->x, 158, 1e-9);
    EXPECT_NEAR(wheel_entry(1)->y, 104, 1e-9);
    EXPECT_EQ(wheel_entry(1)->alpha, 1);
    EXPECT_EQ(wheel_entry(4)->alpha, 0.25);
    EXPECT_EQ(wheel_entry(2)->alpha, 0);
}

TEST_F(TitleWheel, DownTurnsAQuarterOver15StepsToTheSecondGame) {
    open_wheel();
    EXPECT_TRUE(sounds([] { cubo_test::tap(Key::Down); }));
    // The choice changes with the press, long before the turn ends. Down goes to the next lower
    // number and wraps from 1 to 4; Up goes the other way.
    EXPECT_EQ(wheel()->option, 4);
    EXPECT_EQ(eng::count<vornik_logo>(), 1);
    std::vector<double> turned = {wheel()->current_rotation_value};
    // The tap gave the first value and these 14 steps give the rest, 15 in all. The refused Up
    // takes a step like any other, so it leaves no gap in the sequence.
    for (int s = 0; s < 14; ++s) {
        // A turn asked for while it turns is refused; nothing sounds.
        if (s == 5) EXPECT_FALSE(sounds([] { cubo_test::tap(Key::Up); }));
        else cubo_test::steps(1);
        turned.push_back(wheel()->current_rotation_value);
    }
    // The turn slows as it goes: the first step covers 19 degrees, the next 15, then 12, and the
    // last three 1 each.
    const std::vector<double> want = {19, 34, 46, 55, 63, 69, 74, 78, 81, 83, 85, 87, 88, 89, 90};
    EXPECT_EQ(turned, want);
    // At 90 the turn still counts as running; the flag falls one step later, and only then can
    // another turn begin.
    EXPECT_EQ(wheel()->animate_rotating_options, 1);
    cubo_test::steps(1);
    EXPECT_EQ(wheel()->animate_rotating_options, 0);
    EXPECT_NEAR(wheel_entry(4)->x, 158, 1e-9);
    EXPECT_NEAR(wheel_entry(4)->y, 104, 1e-9);
    EXPECT_EQ(eng::first<progression_percent>()->color_mode, 1);

    cubo_test::tap(Key::Up);
    EXPECT_EQ(wheel()->option, 1);
    // The logo starts to leave with the press, while the figure's colour is checked after the turn
    // back is over.
    EXPECT_EQ(eng::first<vornik_logo>()->action, 2);
    cubo_test::steps(16);
    EXPECT_EQ(eng::first<progression_percent>()->color_mode, 0);
}

TEST_F(TitleWheel, SpaceWhileTurningTakesTheLitEntry) {
    open_wheel();
    cubo_test::tap(Key::Down);
    cubo_test::steps(3);
    // Makes sure the wheel is still turning when Space comes, which is the case under test.
    ASSERT_EQ(wheel()->animate_rotating_options, 1);
    cubo_test::tap(Key::Space);
    EXPECT_EQ(eng::world().room_name(), "Menu");
    EXPECT_EQ(core().MODE, 2);
    EXPECT_EQ(core().HD, 0);
}

// Four of the refused keys, W, S, A and D, and the sideways arrows do move the keyboard list, but
// here they neither turn the wheel nor sound.
TEST_F(TitleWheel, OnTheGamepadBuildOnlyItsOwnKeysTurnIt) {
    open_wheel(1);
    for (Key k : {Key::W, Key::S, Key::A, Key::D, Key::Left, Key::Right})
        EXPECT_FALSE(sounds([k] { cubo_test::tap(k); })) << eng::key_name(k);
    EXPECT_EQ(wheel()->option, 1);
    cubo_test::tap(Key::Up);  // the entry with the next higher number: quit
    EXPECT_EQ(wheel()->option, 2);
    // A press during a turn is refused, so the first turn has to finish before the second Up can
    // count.
    cubo_test::steps(16);
    cubo_test::tap(Key::Up);
    EXPECT_EQ(wheel()->option, 3);
    cubo_test::steps(16);
    cubo_test::tap(Key::M);
    EXPECT_EQ(eng::world().room_name(), "Options");
}

// ------------------------------------------------------------------ the touch row

class TitleTouch : public TitleGame {
protected:
    // Progress to be loaded needs a real save and boot; without it the cheaper restart will do.
    void open_row(const std::function<void(CoreData&)>& saved = nullptr) {
        if (saved) boot_on(2, saved);
        else start_on(2);
        ASSERT_NE(prompt(), nullptr);
        // A touch away from the prompt answers it as well on this build.
        cubo_test::click(40, 40);
        ASSERT_EQ(eng::count<main_menu_options>(), 5);
        cubo_test::steps(1);  // the row's first pop: its buttons take presses from here
    }
    // Looks the button up by its kind's name, numbered 1 to 5, and gives null when the row is not
    // there.
    static main_menu_options* button(int n) {
        return first_named<main_menu_options>("main_menu_options_0" + std::to_string(n));
    }
    // Reads the position at the moment of the press, so it also finds a button that is still
    // popping in. The row must exist.
    static void press(int n) { cubo_test::click(button(n)->x, button(n)->y); }
};

TEST_F(TitleTouch, GameButtonsActAtOnceEvenWhilePoppingIn) {
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        open_row();
        core().HD = 2;
        // Guards the premise: if the pop-in were over by now, the test would pass without showing
        // anything.
        ASSERT_LT(button(n)->image_current_size, 1) << "still popping in";
        press(n);
        EXPECT_EQ(eng::world().room_name(), "Menu");
        EXPECT_EQ(core().MODE, n);
        EXPECT_EQ(core().Version_QZ, n == 1 ? 1 : 0);
        EXPECT_EQ(core().HD, n == 1 ? 2 : 0);
    }
}

TEST_F(TitleTouch, StoreButtonOpensItsPageAtEveryPressAndQuitEnds) {
    open_row();
    cubo_test::steps(40);
    // The record of opened pages may already hold entries, so only the growth is compared.
    const size_t before = eng::opened_urls().size();
    press(4);
    press(4);
    ASSERT_EQ(eng::opened_urls().size(), before + 2);
    EXPECT_EQ(eng::opened_urls().back(), title::store_page());
    EXPECT_EQ(eng::count<main_menu_options>(), 5) << "the row stays";
    press(5);
    EXPECT_TRUE(eng::world().ended());
}

TEST_F(TitleTouch, EraseButtonErasesAtOnceAndStartsOverFromTheIntro) {
    open_row([](CoreData& c) {
        c.number_levels_unlocked = 30;
        c.sound_off_on = 0;
    });
    // Proves that the progress was loaded, so the 1 found after the erase is a real change.
    ASSERT_EQ(core().number_levels_unlocked, 30);
    ASSERT_TRUE(save_exists());
    // If this order outlived the erase, the intro's room start would write the file again.
    core().save_order = 1;  // a save owed to the next room start
    press(3);
    EXPECT_FALSE(save_exists());
    EXPECT_EQ(eng::world().room_name(), "Intro_Screen");
    // Starting over must replace the core and not add a second one beside it.
    EXPECT_EQ(eng::count<CoreData>(), 1);
    EXPECT_EQ(core().number_levels_unlocked, 1);
    EXPECT_EQ(core().time_played, 0);
    EXPECT_EQ(core().save_order, 0);
    EXPECT_NE(first_named<dialog_box>("intro_dialog_narration"), nullptr);
    // Gives a late save time to show itself before the file is looked for again.
    cubo_test::steps(30);
    EXPECT_FALSE(save_exists()) << "nothing saved brings the erased file back";
}

TEST_F(TitleTouch, OffTouchTheEraseButtonStillErasesButTheOthersDoNothing) {
    // Only the touch prompt makes the row; made by hand elsewhere, its buttons
    // other than the erase keep to their input.
    boot_on(0);
    enter("Title_Screen");
    create_touch_main_menu();
    cubo_test::steps(30);
    // Four presses in a row must leave the title standing; the erase comes last because it leaves
    // the room.
    for (int n : {1, 2, 4, 5}) cubo_test::click(button(n)->x, button(n)->y);
    EXPECT_EQ(eng::world().room_name(), "Title_Screen");
    EXPECT_FALSE(eng::world().ended());
    cubo_test::click(button(3)->x, button(3)->y);
    EXPECT_EQ(eng::world().room_name(), "Intro_Screen");
}
