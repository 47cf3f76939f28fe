// The title screen: the prompt and what answers it on each input, its blink,
// the title music, the four small buttons and the pages they open.
#include "core/save_file.h"
#include "title/blink_cycle.h"
#include "title/title_buttons.h"
#include "title/title_menu_list.h"
#include "title/touch_main_menu.h"
#include "title/web_pages.h"
#include "title_fixture.h"

using cubo_test::TitleGame;

// The tap runs one step, so 10, 1 and 33 make 44 steps without a prompt and the next is the 45th.
// The early Enter, on step 11, is neither answered nor remembered.
TEST_F(TitleGame, PromptComesAtStep45AndNothingOpensBeforeIt) {
    boot_on(0);
    enter("Title_Screen");
    cubo_test::steps(10);
    cubo_test::tap(eng::Key::Enter);
    cubo_test::steps(33);
    EXPECT_FALSE(eng::exists<PressSpace>());
    EXPECT_FALSE(eng::exists<options_vertical_handler>());
    cubo_test::steps(1);
    ASSERT_EQ(eng::count<PressSpace>(), 1);
    const PressSpace* p = eng::first<PressSpace>();
    EXPECT_EQ(p->x, 165);
    EXPECT_EQ(p->y, 104);
    EXPECT_EQ(p->sprite->name, "spr_press_space");
    // Long enough to pass 45 steps twice more, so a timer that repeated would show a second
    // prompt.
    cubo_test::steps(100);
    EXPECT_EQ(eng::count<PressSpace>(), 1) << "one prompt a visit";
}

// Each row is one way to answer the prompt on one platform. The rows with the pointer on the store
// button show that an otherwise good key opens nothing while that button is selected.
TEST_F(TitleGame, PromptOpensTheMenuOfItsInputOnly) {
    enum class Opens { nothing, list, touch_row };
    enum class Input { enter, space, m, click_prompt, touch_elsewhere };
    struct Case {
        int platform;
        Input input;
        bool over_store;  // the pointer rests on the store button
        Opens opens;
    };
    const Case cases[] = {
        {0, Input::enter, false, Opens::list},
        {0, Input::space, false, Opens::list},
        {0, Input::click_prompt, false, Opens::list},
        {0, Input::m, false, Opens::nothing},
        {0, Input::enter, true, Opens::nothing},
        {1, Input::m, false, Opens::list},
        {1, Input::m, true, Opens::nothing},
        {1, Input::enter, false, Opens::nothing},
        {1, Input::space, false, Opens::nothing},
        {1, Input::click_prompt, false, Opens::nothing},
        {2, Input::touch_elsewhere, false, Opens::touch_row},
        {2, Input::enter, false, Opens::nothing},
        {2, Input::m, false, Opens::nothing},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "platform " << k.platform << ", input "
                                        << static_cast<int>(k.input) << (k.over_store ? ", over the store" : ""));
        // Besides being cheaper than a boot, the restart moves the pointer off the store button,
        // where an earlier row may have left it.
        start_on(k.platform);
        PressSpace* p = prompt();
        ASSERT_NE(p, nullptr);
        if (k.platform == 2) {
            EXPECT_EQ(p->x, 182);
            EXPECT_EQ(p->y, 99);
        }
        if (k.over_store) {
            eng::input::inject_mouse_move(160, 154);
            // The button learns of the pointer only when a step runs; without it the key below
            // would come before the button is selected.
            cubo_test::steps(1);
            ASSERT_EQ(first_named<title_button>("More_Games_Btn")->Selected, 1);
        }
        switch (k.input) {
        case Input::enter: cubo_test::tap(eng::Key::Enter); break;
        case Input::space: cubo_test::tap(eng::Key::Space); break;
        case Input::m: cubo_test::tap(eng::Key::M); break;
        case Input::click_prompt: cubo_test::click(p->x, p->y); break;
        case Input::touch_elsewhere: cubo_test::click(40, 40); break;
        }
        // The prompt goes exactly when a menu opens, so it must still stand in the rows that open
        // nothing.
        EXPECT_EQ(eng::exists<PressSpace>(), k.opens == Opens::nothing);
        EXPECT_EQ(eng::exists<options_vertical_handler>(), k.opens == Opens::list);
        EXPECT_FALSE(eng::exists<options_handler>()) << "the list's opener goes at once";
        EXPECT_EQ(eng::count<main_menu_options>(), k.opens == Opens::touch_row ? 5 : 0);
        if (k.opens == Opens::list) {
            const auto* list = eng::first<options_vertical_handler>();
            EXPECT_EQ(list->x, 158);
            EXPECT_EQ(list->y, 104);
        }
        if (k.opens == Opens::touch_row) {
            const double xs[] = {158, 189, 220, 251, 282};
            int n = 0;
            // Relies on the buttons being visited from left to right. They stand 31 apart, from
            // 158 to 282.
            eng::for_each<main_menu_options>([&](main_menu_options& b) {
                EXPECT_EQ(b.x, xs[n]) << b.kind_of().name;
                EXPECT_EQ(b.y, 102) << b.kind_of().name;
                ++n;
            });
        }
    }
}

// On the gamepad build the prompt rests at full strength, so the pointer makes no difference
// there. On the keyboard it goes from 0.25 to 1 and back, one step after each move.
TEST_F(TitleGame, PromptLightsUnderThePointerOnTheKeyboardOnly) {
    for (int platform : {0, 1}) {
        SCOPED_TRACE(platform);
        start_on(platform);
        PressSpace* p = prompt();
        const double rest = platform == 0 ? 0.25 : 1;
        EXPECT_EQ(p->alpha, rest);
        eng::input::inject_mouse_move(p->x, p->y);
        cubo_test::steps(1);
        EXPECT_EQ(p->alpha, 1);
        eng::input::inject_mouse_move(20, 20);
        cubo_test::steps(1);
        EXPECT_EQ(p->alpha, rest);
    }
}

// Needs no game: the function keeps its counter and phase in the caller's two variables and
// returns a speed only on the steps where it changes.
TEST(BlinkCycle, RepeatsFastSlowStillEvery240StepsAndWaitsForItsStart) {
    double i = 0, phase = 0;
    std::vector<std::pair<int, double>> changes;
    // The result is tested for being present and not for its value, so the change to speed 0 at
    // step 120 is recorded like the others.
    for (int step = 1; step <= 480; ++step)
        if (auto speed = title::blink_cycle(i, phase)) changes.emplace_back(step, *speed);
    // The second round is the first one moved by 240: 30, 120 and 240 become 270, 360 and 480.
    // Comparing two rounds shows that the counter starts over properly.
    const std::vector<std::pair<int, double>> want = {{30, 0.1}, {120, 0}, {240, 0.5},
                                                      {270, 0.1}, {360, 0}, {480, 0.5}};
    EXPECT_EQ(changes, want);

    // With the phase at -1 the steps are still counted but no change is ever reported, however
    // long it runs.
    double j = 0, waiting = -1;
    for (int step = 1; step <= 500; ++step) EXPECT_FALSE(title::blink_cycle(j, waiting));
    EXPECT_EQ(j, 500);
}

TEST_F(TitleGame, PromptBlinksInThePlayersLanguage) {
    // The language has to be in the save, since the prompt is checked as the title first makes it.
    boot_on(1, [](CoreData& c) { c.language = 1; });
    PressSpace* p = prompt();
    EXPECT_EQ(p->sprite->name, "spr_PT_press_start");
    EXPECT_EQ(p->language_code, "PT");
    EXPECT_EQ(p->frame_speed, 0.5);
    // The first change of the blink comes 30 steps on: the speed drops from 0.5 to 0.1 and the art
    // stays the same.
    cubo_test::steps(30);
    EXPECT_EQ(p->frame_speed, 0.1);
    EXPECT_EQ(p->sprite->name, "spr_PT_press_start");
}

TEST_F(TitleGame, EveryVisitStartsOneTitleTrackFromSilenceOverTheMenuTrack) {
    boot_on(0);
    const eng::Sound* title = eng::assets::sound("music_title_screen");
    const eng::Sound* menu = eng::assets::sound("music_main_menu");
    // The setting of 6 becomes a gain of 0.6. It takes effect only through the update flag and the
    // step after it, so the check that follows guards the numbers used below.
    core().music_volume = 6;
    core().update_volumes = 1;
    cubo_test::steps(1);
    ASSERT_DOUBLE_EQ(core().vol_music_title_screen, 0.6);
    // The second round matters most: a track left over from the first visit would show as two
    // voices or as a gain above 0.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        eng::audio::play(menu, true);  // the level select's, still playing
        enter("Title_Screen");
        EXPECT_EQ(eng::audio::voices_of(title), 1);
        EXPECT_EQ(eng::audio::gain(title), 0);
        cubo_test::steps(75);
        // Half of the fade: it climbs to 0.6 in 150 steps, 0.004 a step, so 75 steps give 0.3.
        EXPECT_NEAR(eng::audio::gain(title), 0.3, 1e-9);
        EXPECT_FALSE(eng::audio::is_playing(menu)) << "let go at step 30";
        cubo_test::steps(75);
        EXPECT_NEAR(eng::audio::gain(title), 0.6, 1e-9);
        // Leaving for the level select makes the next entry a new visit.
        enter("Menu");
    }
}

TEST_F(TitleGame, MenuTrackIsLetGoAfterItsFade) {
    boot_on(0);
    const eng::Sound* menu = eng::assets::sound("music_main_menu");
    eng::audio::play(menu, true);
    enter("Title_Screen");
    // The fade loses a thirtieth of the full gain each step, so after 29 steps one thirtieth is
    // left. The track is stopped on the 30th and does not play on in silence.
    cubo_test::steps(29);
    EXPECT_TRUE(eng::audio::is_playing(menu));
    EXPECT_NEAR(eng::audio::gain(menu), 1.0 / 30, 1e-9);
    cubo_test::steps(1);
    EXPECT_FALSE(eng::audio::is_playing(menu));
}

// The buttons exist on every platform; those not offered are placed beyond the room's edge, where
// no press can reach them.
TEST_F(TitleGame, OnlyTheStoreButtonStandsInTheRoomAndOnlyOffTouch) {
    const char* buttons[] = {"Sound_Toggle", "FaceBook_Btn", "Twitter_Btn", "More_Games_Btn"};
    for (int platform : {0, 1, 2}) {
        start_on(platform);
        enter("Title_Screen");
        const double W = eng::world().room_width(), H = eng::world().room_height();
        for (const char* name : buttons) {
            SCOPED_TRACE(testing::Message() << name << " on platform " << platform);
            const eng::Rect b = first_named(name)->bbox();
            // Inside and outside both mean wholly so. A button lying across the edge is neither,
            // and fails whichever of the two is expected.
            const bool inside = b.left >= 0 && b.top >= 0 && b.right <= W && b.bottom <= H;
            const bool outside = b.right <= 0 || b.bottom <= 0 || b.left >= W || b.top >= H;
            const bool reachable = std::string(name) == "More_Games_Btn" && platform != 2;
            EXPECT_TRUE(reachable ? inside : outside);
        }
    }
}

// Frame 0 shows sound on and frame 3 shows it off.
TEST_F(TitleGame, SoundSwitchSetsTheMasterGainAndSavesEveryPress) {
    boot_on(0);
    enter("Title_Screen");
    auto* toggle = first_named<title_button>("Sound_Toggle");
    EXPECT_EQ(toggle->frame, 0);
    for (double want : {0.0, 1.0}) {
        SCOPED_TRACE(want);
        // The file is removed before each press, so finding it afterwards proves that this very
        // press saved.
        std::filesystem::remove(save_path());
        cubo_test::click(toggle->x, toggle->y);
        EXPECT_EQ(core().sound_off_on, want);
        EXPECT_EQ(eng::audio::master(), want);
        ASSERT_TRUE(save_exists());
        // The cast to int gives the text \"0\" or \"1\" instead of a run of decimals, and the line
        // end keeps a longer number from matching.
        EXPECT_NE(read_save().find("sound_off_on=" + std::to_string(int(want)) + "\n"), std::string::npos);
        // The gain and the save follow the press itself; the picture is checked a step later.
        cubo_test::steps(1);
        EXPECT_EQ(toggle->frame, want == 1 ? 0 : 3);
    }
}

// The same silent save is loaded both times and only Version_QZ differs. The button shows frame 3
// in both, while the master gain is 0 only when Version_QZ is 0.
TEST_F(TitleGame, SavedSilenceMutesOnlyTheSecondGamesTitle) {
    for (double qz : {1.0, 0.0}) {
        SCOPED_TRACE(qz);
        boot_on(0, [](CoreData& c) { c.sound_off_on = 0; });
        // Set after the boot and before the title is entered, since the gain is checked right on
        // entry.
        core().Version_QZ = qz;
        enter("Title_Screen");
        EXPECT_EQ(eng::audio::master(), qz == 1 ? 1 : 0);
        EXPECT_EQ(first_named("Sound_Toggle")->frame, 3);
    }
}

TEST_F(TitleGame, PageButtonsOnlyNoteTheirPagesWhenHeadless) {
    boot_on(0);
    enter("Title_Screen");
    const size_t before = eng::opened_urls().size();
    // The store is pressed twice because each press must be noted, even for a page opened just
    // before.
    for (const char* name : {"FaceBook_Btn", "Twitter_Btn", "More_Games_Btn", "More_Games_Btn"}) {
        const eng::Instance* b = first_named(name);
        cubo_test::click(b->x, b->y);
    }
    const std::vector<std::string> want = {std::string(title::facebook_page()),
                                           std::string(title::twitter_page()),
                                           std::string(title::store_page()),
                                           std::string(title::store_page())};
    // Stops the test if the count is off, as the copy below starts at the old size and relies on
    // the new entries being there.
    ASSERT_EQ(eng::opened_urls().size(), before + 4);
    EXPECT_EQ(std::vector<std::string>(eng::opened_urls().begin() + before, eng::opened_urls().end()), want);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the address begins with the scheme.
    for (const std::string& url : want) EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    EXPECT_EQ(eng::world().room_name(), "Title_Screen");
}

// The address must begin with https. The row starting with -a contains a good address further on
// and is still refused, as is the empty one.
TEST(WebPages, OnlyHttpsAddressesAreOpened) {
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"http://example.com/", false},
        {"file:///etc/passwd", false},
        {"-a https://example.com/", false},
        {"https://example.com/cubo", true},
    };
    for (const auto& [address, opened] : cases) {
        // Counted anew for each row, so a refused address must leave the record as it was and an
        // accepted one must add exactly one entry.
        const size_t before = eng::opened_urls().size();
        title::open_page(address);
        EXPECT_EQ(eng::opened_urls().size(), before + (opened ? 1 : 0)) << address;
    }
}
