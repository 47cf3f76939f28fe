// The store of the game's state in the running game: its creation values, its
// place as the run's first instance, the play time, the room-start save and
// what the headless dump shows of it.
#include "core/checked.h"
#include "core/requests.h"
#include "core_test_game.h"
#include "engine/assets/audio.h"

using cubo_test::CoreGame;

// Boot enters the first room without running a step, so everything above the single step further
// down reads what creation alone left. What follows that step shows what the first begin step
// changed. Keep new checks on the side they belong to, because update_language goes from 1 to 0
// across it.
TEST_F(CoreGame, FirstStartWithoutFileKeepsCreationValuesAndFillsEnglish) {
    boot();
    ASSERT_EQ(eng::world().room_name(), "Intro_Screen");
    // front() on an empty list is undefined, so this has to be an ASSERT that ends the test, not
    // an EXPECT.
    ASSERT_FALSE(eng::world().list().empty());
    EXPECT_TRUE(eng::world().list().front()->is<CoreData>()) << "CoreData must be created first";
    CoreData& c = core();
    EXPECT_TRUE(c.persistent);
    EXPECT_EQ(c.alpha, 0);

    struct Value {
        const char* name;
        double value, creation;
    };
    // The table copies each field as a double when it is built. It is therefore a snapshot of the
    // creation state, and the later step can't alter what is compared here.
    const Value values[] = {
        {"Game_Platform", c.Game_Platform, 1}, {"MODE", c.MODE, 1}, {"Version_QZ", c.Version_QZ, 1},
        {"HD", c.HD, 1}, {"Activate_Perspective_Rules", c.Activate_Perspective_Rules, 0},
        {"special_level_achievement_system", c.special_level_achievement_system, 1},
        {"title_screen_number_of_option", c.title_screen_number_of_option, 3},
        {"number_of_translations", c.number_of_translations, 1},
        {"max_number_worlds", c.max_number_worlds, 7}, {"world_size", c.world_size, 10},
        {"max_number_levels", c.max_number_levels, 63},
        {"number_of_stars_per_level", c.number_of_stars_per_level, 3},
        {"max_number_worlds_mb", c.max_number_worlds_mb, 3}, {"world_size_mb", c.world_size_mb, 10},
        {"max_number_levels_mb", c.max_number_levels_mb, 23}, {"music_volume", c.music_volume, 10},
        {"sfx_volume", c.sfx_volume, 10}, {"screen_shake_ON", c.screen_shake_ON, 1},
        {"language", c.language, 0}, {"sound_off_on", c.sound_off_on, 1},
        {"update_volumes", c.update_volumes, 0}, {"update_language", c.update_language, 1},
        {"save_order", c.save_order, 0}, {"time_played", c.time_played, 0},
        {"current_world", c.current_world, 1}, {"number_levels_unlocked", c.number_levels_unlocked, 1},
        {"current_level", c.current_level, 0}, {"last_level_played", c.last_level_played, 1},
        {"current_world_mb", c.current_world_mb, 1},
        {"number_levels_unlocked_mb", c.number_levels_unlocked_mb, 1},
        {"current_level_mb", c.current_level_mb, 0}, {"last_level_played_mb", c.last_level_played_mb, 1},
        {"Debug", c.Debug, 0}, {"level_intro_dialog_read", c.level_intro_dialog_read, 0},
    };
    for (const Value& v : values) EXPECT_EQ(v.value, v.creation) << v.name;
    EXPECT_EQ(c.language_code, "ENG");
    EXPECT_EQ(c.cutscenes_played, std::vector<double>(8, 0.0));

    // The sizes are asserted before the loops index the arrays. The level number is the index
    // itself, so 63 levels need 64 entries, 0 to 63, and the mb set with 23 levels needs 24.
    ASSERT_EQ(c.level_moves_array_data.size(), 64u);
    ASSERT_EQ(c.level_moves_array_data_mb.size(), 24u);
    for (size_t l = 0; l <= 63; ++l) {
        EXPECT_EQ(c.level_stars_2d_array_data[l], std::vector<double>(3, 0.0));
        // A double holds this number exactly, since it lies below 2 to the power 53, so an exact
        // comparison is right.
        EXPECT_EQ(c.level_moves_array_data[l], 100000000000000.0);
        EXPECT_EQ(c.level_shots_array_data[l], 100000000000000.0);
        EXPECT_EQ(c.level_blocks_destroyed_array_data[l], 1000.0);
        EXPECT_EQ(c.level_timer_array_data[l] + c.level_tries_array_data[l], 0.0);
    }
    for (size_t l = 0; l <= 23; ++l) {
        EXPECT_EQ(c.level_moves_array_data_mb[l], 100000000000000.0);
        EXPECT_EQ(c.level_blocks_destroyed_array_data_mb[l], 1000.0);
    }
    // The gains are computed at creation; nothing is applied to a sound.
    EXPECT_DOUBLE_EQ(c.vol_snd_select, 0.175);
    // Creation uses the same formulas as a volume request: with both volumes at 10, the select
    // sound gets 0.0175 * 10 = 0.175 and this music 0.1 * 10 = 1.0.
    EXPECT_DOUBLE_EQ(c.vol_music_world_07, 1.0);

    // Before the first begin step: the creation's placeholders.
    EXPECT_EQ(c.opt_music_dlg, std::vector<std::string>{""});
    EXPECT_EQ(c.A_lvl_36_dialog_input, std::vector<std::string>(8, "..."));
    EXPECT_TRUE(c.pause_dlg.empty());
    EXPECT_TRUE(c.score_dlg_btns.empty());

    // update_language is created as 1, so this first step serves it. The placeholders checked
    // above become the English texts and the flag drops to 0.
    cubo_test::steps(1);
    EXPECT_EQ(c.update_language, 0);
    EXPECT_EQ(c.update_volumes, 0);
    EXPECT_EQ(c.language_code, "ENG");
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments. The next line has a single entry and needs none.
    EXPECT_EQ(c.pause_dlg, (std::vector<std::string>{"level ", "resume", "quit", "restart"}));
    EXPECT_EQ(c.opt_music_dlg, std::vector<std::string>{"music"});
    // The field already holds 0.175, but update_volumes was created as 0, so the step had no
    // request to pass it on and the sound keeps a gain of 1.
    EXPECT_EQ(eng::audio::gain(eng::assets::sound("snd_select")), 1.0) << "no gain is set";
    // save_order was 0 throughout, so neither the boot nor the step may leave a file behind.
    EXPECT_FALSE(save_exists());
}

TEST_F(CoreGame, PlatformFlagChoosesTheInputOfTheRun) {
    // Only 0, 1 and 2 are taken as given. A number outside them, such as 7, and text that is no
    // number, such as x, both end up as 1.
    const std::pair<std::string, double> cases[] = {{"0", 0}, {"2", 2}, {"1", 1}, {"7", 1},
                                                    {"x", 1}};
    for (const auto& [flag, want] : cases) {
        // Each pass boots the game anew within one test. core() has to be called again after it,
        // because a reference kept from the previous boot need not name the new store.
        boot({{"--platform", flag}});
        EXPECT_EQ(core().Game_Platform, want) << "--platform " << flag;
    }
}

TEST_F(CoreGame, PlayTimeCountsInEveryRoom) {
    boot();
    cubo_test::steps(4);
    ASSERT_TRUE(eng::world().goto_room("Title_Screen"));
    cubo_test::steps(3);
    ASSERT_TRUE(eng::world().goto_room("Menu"));
    cubo_test::steps(2);
    // 4 + 3 + 2 steps make 9: each step counts once in whichever room it runs, and the room
    // changes themselves add nothing.
    EXPECT_EQ(core().time_played, 9);
    EXPECT_EQ(eng::count<CoreData>(), 1);
}

TEST_F(CoreGame, EnteringTheFirstRoomAgainMakesNoSecondStore) {
    boot();
    // 77 is a mark. No step runs in this test, so the number can only change if the store is
    // replaced, and a new store would start at 0.
    core().time_played = 77;
    ASSERT_TRUE(eng::world().goto_room("Title_Screen"));
    // This is the critical entry, as the first room is where the boot got its store from.
    ASSERT_TRUE(eng::world().goto_room("Intro_Screen"));
    EXPECT_EQ(eng::count<CoreData>(), 1);
    EXPECT_EQ(core().time_played, 77);
}

// Every reach finds the one store: the booted game's first instance, and in a
// world with none (a test's bare room) one made at the first reach with the
// creation values, never a second.
TEST_F(CoreGame, EveryReachFindsTheOneStore) {
    boot();
    // Addresses are compared, not values, so an equal copy would not pass.
    EXPECT_EQ(&core_data(), eng::world().list().front());
    core_data().music_volume = 3;
    EXPECT_EQ(core().music_volume, 3);

    // The booted world and its store are left behind here. The count of 0 below shows that
    // entering a bare room makes no store; only the call to core_data() does.
    cubo_test::bare_world();
    eng::world().add_room(cubo_test::room("Bare"));
    ASSERT_TRUE(eng::world().goto_room("Bare"));
    EXPECT_EQ(eng::count<CoreData>(), 0);
    CoreData& made = core_data();
    EXPECT_EQ(&core_data(), &made);
    EXPECT_EQ(eng::count<CoreData>(), 1);
    // The booted store was set to 3 above, so reading 10 shows that nothing was carried over.
    EXPECT_EQ(made.music_volume, 10) << "the creation value, not the last run's";
    EXPECT_EQ(made.Game_Platform, static_cast<double>(rules::default_platform));
}

TEST_F(CoreGame, SaveOrderSavesOnceAtTheNextRoomStart) {
    boot();
    // This lets the start-up language request be served first, so the steps that follow run with
    // the save order as the only one pending.
    cubo_test::steps(1);
    core().save_order = 1;
    cubo_test::steps(2);
    EXPECT_FALSE(save_exists()) << "served at a room start, not in a step";

    ASSERT_TRUE(eng::world().goto_room("Title_Screen"));
    EXPECT_TRUE(save_exists());
    EXPECT_EQ(core().save_order, 0);
    // The request instance must be gone as well as the flag, or it could be served again later.
    EXPECT_EQ(eng::count<save_game_request>(), 0);

    // The check below only asks whether a file exists, so the first save has to be deleted or it
    // would hide the absence of a second one.
    std::filesystem::remove(save_path());
    ASSERT_TRUE(eng::world().goto_room("Menu"));
    cubo_test::steps(1);
    EXPECT_FALSE(save_exists()) << "the room start after that saves nothing";
}

// Leaves its room for the title and asks for a save in the same step, as the
// options screen does.
class core_test_room_leaver : public eng::Instance {
    ENGINE_KIND_DECL(core_test_room_leaver)
public:
    void on_step() override {
        // The order is raised before the room change is asked for, so it is already pending when
        // the next room starts, whether goto_room acts at once or at the end of the step.
        core_data().save_order = 1;
        eng::world().goto_room("Title_Screen");
    }
};
ENGINE_KIND(core_test_room_leaver, eng::Instance)

TEST_F(CoreGame, SaveOrderSetInTheLastStepOfARoomIsServedByTheNextRoom) {
    boot();
    ASSERT_TRUE(eng::world().goto_room("Menu"));
    // The instance is created after Menu is entered, so that Menu is the room it leaves.
    eng::create<core_test_room_leaver>(0, 0);
    // One step covers the whole chain: on_step raises the order, the room changes, and the start
    // of Title_Screen writes the file and clears the order.
    cubo_test::steps(1);
    ASSERT_EQ(eng::world().room_name(), "Title_Screen");
    ASSERT_TRUE(save_exists());
    EXPECT_EQ(core().save_order, 0);
    const std::string first = read_save();
    // The leaving step had been counted before the file was written, hence 1. The line end in the
    // search text keeps 10 or 17 from matching.
    EXPECT_NE(first.find("time_played=1\n"), std::string::npos) << "the values of that moment";

    // These steps move time_played on to 3, so a further save would write different text and the
    // comparison below would notice it.
    cubo_test::steps(2);
    ASSERT_TRUE(eng::world().goto_room("Menu"));
    EXPECT_EQ(read_save(), first) << "nothing more is saved";
}

TEST_F(CoreGame, DumpListsEveryFieldByName) {
    boot();
    cubo_test::steps(1);
    const std::string dump = eng::dump_json();
    const char* names[] = {
        "Game_Platform", "MODE", "Version_QZ", "HD", "Activate_Perspective_Rules",
        "special_level_achievement_system", "title_screen_number_of_option",
        "number_of_translations", "max_number_worlds", "world_size", "max_number_levels",
        "number_of_stars_per_level", "max_number_worlds_mb", "world_size_mb",
        "max_number_levels_mb", "music_volume", "sfx_volume", "screen_shake_ON", "language",
        "language_code", "sound_off_on", "update_volumes", "update_language", "save_order",
        "vol_snd_select", "vol_snd_no_select", "vol_snd_other_select", "vol_snd_slide",
        "vol_snd_laser_shot", "vol_snd_explosion", "vol_music_title_screen",
        "vol_music_main_menu", "vol_music_world_01", "vol_music_world_02", "vol_music_world_03",
        "vol_music_world_04", "vol_music_world_05", "vol_music_world_06", "vol_music_world_07",
        "time_played", "level_intro_dialog_read", "message_box_display", "cutscenes_played",
        "current_world", "number_levels_unlocked", "current_level", "last_level_played",
        "current_world_mb", "number_levels_unlocked_mb", "current_level_mb",
        "last_level_played_mb", "level_stars_2d_array_data", "level_timer_array_data",
        "level_tries_array_data", "level_moves_array_data", "level_shots_array_data",
        "level_blocks_destroyed_array_data", "level_stars_2d_array_data_mb",
        "level_timer_array_data_mb", "level_tries_array_data_mb", "level_moves_array_data_mb",
        "level_shots_array_data_mb", "level_blocks_destroyed_array_data_mb",
        "intro_DAR_dialog", "intro_presents_dialog", "menu_back_btn_dialog", "menu_record_dlg",
        "menu_level_unlocked_dlg", "pause_dlg", "score_dlg_title", "score_dlg_btns",
        "opt_music_dlg", "opt_sfx_dlg", "opt_screen_shake_dlg", "opt_screen_shake_value_dlg",
        "opt_language_dlg", "opt_language_value_dlg", "opt_data_dlg", "opt_data_value_dlg",
        "opt_data_value_question_dlg", "opt_data_value_confirmation_dlg",
        "A_lvl_01_dialog_input", "A_lvl_04_dialog_input", "A_lvl_07_dialog_input",
        "A_lvl_09_dialog_input", "A_lvl_10_dialog_input", "A_lvl_11_dialog_input",
        "A_lvl_13_dialog_input", "A_lvl_16_dialog_input", "A_lvl_19_dialog_input",
        "A_lvl_20_dialog_input", "A_lvl_21_dialog_input", "A_lvl_24_dialog_input",
        "A_lvl_26_dialog_input", "A_lvl_29_dialog_input", "A_lvl_30_dialog_input",
        "A_lvl_31_dialog_input", "A_lvl_32_dialog_input", "A_lvl_33_dialog_input",
        "A_lvl_36_dialog_input", "A_lvl_39_dialog_input", "A_lvl_40_dialog_input",
        "A_lvl_41_dialog_input", "A_lvl_43_dialog_input", "A_lvl_46_dialog_input",
        "A_lvl_49_dialog_input", "A_lvl_50_dialog_input", "A_lvl_51_dialog_input",
        "A_lvl_59_dialog_input", "A_lvl_60_dialog_input", "B_lvl_01_dialog_input",
        "B_lvl_04_dialog_input", "Debug", "activate_debug_mode_variable"};
    // The quotes are part of the search, so world_size is not found merely because world_size_mb
    // is there. Only the names are looked up; the values are not compared.
    for (const char* n : names)
        EXPECT_NE(dump.find("\"" + std::string(n) + "\""), std::string::npos) << n;
}

// These helpers take indexes as doubles, so the cases cover what a double can hold beyond a valid
// index. No game is booted, as they work on plain vectors.
TEST(CoreChecked, IndexUseOfAnyValueStaysInRange) {
    const std::vector<std::string> shake{"off", "on"};
    // A fraction is refused, not rounded: 0.5 gives the fallback and not "off". NaN and 1e300
    // matter because converting them to an integer type is undefined, so they must be caught
    // before any conversion.
    const std::pair<double, std::string> reads[] = {
        {0, "off"}, {1, "on"}, {2, "?"}, {-1, "?"}, {0.5, "?"}, {1e300, "?"},
        {-1e300, "?"}, {std::nan(""), "?"}, {100000000000000.0, "?"}};
    for (const auto& [i, want] : reads) EXPECT_EQ(core::at_or(shake, i, "?"), want) << i;

    std::vector<std::vector<double>> stars(64, std::vector<double>(3, 0.0));
    // The last valid cell is row 63, column 2. The two calls after it go one past the end, first
    // in the row and then in the column, and must report false.
    EXPECT_TRUE(core::set_at(stars, 63, 2, 1));
    EXPECT_FALSE(core::set_at(stars, 64, 0, 1));
    EXPECT_FALSE(core::set_at(stars, 5, 3, 1));
    // The result 1 differs from both the initial 0 and the fallback -1, so it proves that the
    // write landed in this cell.
    EXPECT_EQ(core::at_or(stars, 63, 2, -1), 1);
    EXPECT_EQ(core::at_or(stars, 1e20, 0, -1), -1);
}
