// The save file: its 724 keys, the exact round trip, the reader's defaults,
// the language and volumes a load brings, and damaged or hand-edited files.
#include <set>

#include "core/checked.h"
#include "core/texts.h"
#include "core_test_game.h"
#include "engine/assets/audio.h"

using cubo_test::CoreGame;

namespace {

// The keys as the save format names them, built from its rules.
std::vector<SaveKey> expected_keys() {
    // The order of the pushes matters as much as the names, because the test compares this list
    // with save_keys() index by index. The main section comes in two parts, with the whole second
    // game between them.
    const std::string m = "CoreData_Values", mb = "CoreData_Values_mb";
    std::vector<SaveKey> k;
    for (const char* n : {"music_volume", "sfx_volume", "screen_shake", "language",
                          "language_code", "time_played", "sound_off_on",
                          "number_levels_unlocked", "current_world", "last_level_played"})
        k.push_back({m, n});
    // Only flags 0 to 6 have a key. The list holds an eighth flag, number 7, which the save leaves
    // out.
    for (int c = 0; c <= 6; ++c) k.push_back({m, "cutscene_" + std::to_string(c) + "_played"});
    for (const char* n : {"number_levels_unlocked_mb", "current_world_mb", "last_level_played_mb"})
        k.push_back({mb, n});
    // Adds eight keys for each level from 0 to `last`, both included: three stars, then five
    // records. Level and star number are joined without a separator, so level 23, star 1 of the
    // second game is `level_stars_data231_mb`. The star is always the last single digit, so no two
    // pairs give the same key.
    auto levels = [&](const std::string& sec, const std::string& sfx, int last) {
        for (int l = 0; l <= last; ++l) {
            const std::string L = std::to_string(l);
            for (int s = 0; s < 3; ++s)
                k.push_back({sec, "level_stars_data" + L + std::to_string(s) + sfx});
            for (const char* w : {"timer", "tries", "moves", "shots", "blocks_destroyed"})
                k.push_back({sec, "level" + L + w + sfx});
        }
    };
    // The second game's 24 levels come before the main game's 64.
    levels(mb, "_mb", 23);
    levels(m, "", 63);
    return k;
}

// Section -> key -> raw value, from the file's text.
std::map<std::string, std::map<std::string, std::string>> parse(const std::string& text) {
    std::map<std::string, std::map<std::string, std::string>> out;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        // A header's name is what stands between the brackets: in `[CoreData_Values]` the closing
        // one is at index 16, so 15 characters are taken from index 1. Other lines are split at
        // their first equals sign, and the value keeps its quotes if it has any. Lines with
        // neither are skipped, and a key that comes twice in a section keeps its last value.
        if (line.size() > 1 && line.front() == '[') section = line.substr(1, line.find(']') - 1);
        else if (auto eq = line.find('='); eq != std::string::npos)
            out[section][line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

// Gives every saved field a value of its own, far from the creation values.
void give_every_saved_field_a_value(CoreData& c) {
    c.music_volume = 3;
    c.sfx_volume = 7;
    c.screen_shake_ON = 0;
    c.language = 1;
    c.language_code = "PT";
    // Fifteen digits, still below 2^53, so a double holds it exactly and any digit lost in the
    // text would show.
    c.time_played = 123456789012345;
    c.sound_off_on = 0;
    c.number_levels_unlocked = 42;
    c.current_world = 5;
    c.last_level_played = 41;
    // Odd flags are set, so flag 7 becomes 1 as well although the file does not keep it.
    for (size_t k = 0; k < 8; ++k) c.cutscenes_played[k] = k % 2 ? 1 : 0;
    c.number_levels_unlocked_mb = 17;
    c.current_world_mb = 2;
    c.last_level_played_mb = 16;
    // Level 63 is the last one the main game saves. The formulas mix the large 100000000000000
    // with negative scores: level 3 gets 100000000000000 moves, level 1 gets -1000 + 1 = -999.
    for (size_t l = 0; l <= 63; ++l) {
        for (size_t s = 0; s < 3; ++s) c.level_stars_2d_array_data[l][s] = (l + s) % 2;
        c.level_timer_array_data[l] = 90000 + l;
        c.level_tries_array_data[l] = l * 3;
        c.level_moves_array_data[l] = l % 3 == 0 ? 100000000000000 : -1000.0 + l;
        // The cast comes before the minus because `l` is unsigned: negating it directly would wrap
        // round to a huge positive number. The same holds for the other negated levels below.
        c.level_shots_array_data[l] = l % 2 ? 100000000000000 - l : -(double)l;
        c.level_blocks_destroyed_array_data[l] = l % 4 == 0 ? 1000 : l - 999.0;
    }
    for (size_t l = 0; l <= 23; ++l) {
        // The extra 1 makes each star the opposite of the main game's star for the same level, so
        // a mix-up of the two lists cannot pass unnoticed.
        for (size_t s = 0; s < 3; ++s) c.level_stars_2d_array_data_mb[l][s] = (l + s + 1) % 2;
        c.level_timer_array_data_mb[l] = 5000 + l;
        c.level_tries_array_data_mb[l] = l + 1;
        c.level_moves_array_data_mb[l] = l % 2 ? 100000000000000 : -2000.0 - l;
        c.level_shots_array_data_mb[l] = 7 + l;
        c.level_blocks_destroyed_array_data_mb[l] = l % 2 ? 1000 : -(double)l;
    }
}

// A macro, so that a failure is reported at the test's own line and names the field. The lists are
// compared whole, not just up to the last saved level. The cutscene flags are absent because flag
// 7 does not survive a round trip; a caller compares flags 0 to 6 itself.
#define EXPECT_SAVED_FIELDS_EQ(a, b)                                                       \
    do {                                                                                   \
        EXPECT_EQ(a.music_volume, b.music_volume);                                         \
        EXPECT_EQ(a.sfx_volume, b.sfx_volume);                                             \
        EXPECT_EQ(a.screen_shake_ON, b.screen_shake_ON);                                   \
        EXPECT_EQ(a.language, b.language);                                                 \
        EXPECT_EQ(a.language_code, b.language_code);                                       \
        EXPECT_EQ(a.time_played, b.time_played);                                           \
        EXPECT_EQ(a.sound_off_on, b.sound_off_on);                                         \
        EXPECT_EQ(a.number_levels_unlocked, b.number_levels_unlocked);                     \
        EXPECT_EQ(a.current_world, b.current_world);                                       \
        EXPECT_EQ(a.last_level_played, b.last_level_played);                               \
        EXPECT_EQ(a.number_levels_unlocked_mb, b.number_levels_unlocked_mb);               \
        EXPECT_EQ(a.current_world_mb, b.current_world_mb);                                 \
        EXPECT_EQ(a.last_level_played_mb, b.last_level_played_mb);                         \
        EXPECT_EQ(a.level_stars_2d_array_data, b.level_stars_2d_array_data);               \
        EXPECT_EQ(a.level_timer_array_data, b.level_timer_array_data);                     \
        EXPECT_EQ(a.level_tries_array_data, b.level_tries_array_data);                     \
        EXPECT_EQ(a.level_moves_array_data, b.level_moves_array_data);                     \
        EXPECT_EQ(a.level_shots_array_data, b.level_shots_array_data);                     \
        EXPECT_EQ(a.level_blocks_destroyed_array_data, b.level_blocks_destroyed_array_data); \
        EXPECT_EQ(a.level_stars_2d_array_data_mb, b.level_stars_2d_array_data_mb);         \
        EXPECT_EQ(a.level_timer_array_data_mb, b.level_timer_array_data_mb);               \
        EXPECT_EQ(a.level_tries_array_data_mb, b.level_tries_array_data_mb);               \
        EXPECT_EQ(a.level_moves_array_data_mb, b.level_moves_array_data_mb);               \
        EXPECT_EQ(a.level_shots_array_data_mb, b.level_shots_array_data_mb);               \
        EXPECT_EQ(a.level_blocks_destroyed_array_data_mb,                                  \
                  b.level_blocks_destroyed_array_data_mb);                                 \
    } while (0)

}  // namespace

TEST_F(CoreGame, SaveWritesExactlyThe724KeysInTheirOrder) {
    boot();
    const auto want = expected_keys();
    // Ten settings, 7 cutscene flags and 3 fields of the second game make 20; 24 levels of 8 keys
    // add 192 and 64 levels of 8 keys add 512, which gives 724.
    ASSERT_EQ(want.size(), 724u);
    const auto got = save_keys();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].section, want[i].section) << i;
        EXPECT_EQ(got[i].key, want[i].key) << i;
    }

    // The counters run on through the whole program, so only the difference across the save tells
    // anything. Equal differences show that the file opened was closed again.
    const int opens = eng::Ini::opens, closes = eng::Ini::closes;
    ASSERT_TRUE(save_game(kSaveFileName));
    EXPECT_EQ(eng::Ini::opens - opens, 1);
    EXPECT_EQ(eng::Ini::closes - closes, 1);

    const std::string text = read_save();
    auto file = parse(text);
    ASSERT_EQ(file.size(), 2u);
    // 10 + 7 + 64 * 8 = 529 for the main game, and 3 + 24 * 8 = 195 for the second. With these
    // totals fixed, finding each expected key below also rules out any extra one.
    EXPECT_EQ(file["CoreData_Values"].size(), 529u);
    EXPECT_EQ(file["CoreData_Values_mb"].size(), 195u);
    for (const auto& k : want) EXPECT_EQ(file[k.section].count(k.key), 1u) << k.key;
    // Whole numbers are written as exact integer text.
    EXPECT_EQ(file["CoreData_Values"]["level63moves"], "100000000000000");
    // No value was set in this test, so these are the creation's own values as they reach the
    // file.
    EXPECT_EQ(file["CoreData_Values"]["level0blocks_destroyed"], "1000");
    EXPECT_EQ(file["CoreData_Values_mb"]["level_stars_data231_mb"], "0");

    ASSERT_TRUE(save_game(kSaveFileName));
    EXPECT_EQ(read_save(), text) << "a second save without a change writes the same file";
}

TEST_F(CoreGame, WrittenFileReadsBackEveryFieldExactly) {
    boot();
    CoreData& c = core();
    give_every_saved_field_a_value(c);
    c.cutscenes_played[7] = 1;  // the final cutscene's flag is not saved
    // A full copy, because the next boot replaces the CoreData that `c` refers to.
    const CoreData before = c;
    const int opens = eng::Ini::opens, closes = eng::Ini::closes;
    ASSERT_TRUE(save_game(kSaveFileName));

    // The next run of the game loads it in CoreData's creation.
    boot();
    // One opening by the save above and one by the load in the new CoreData's creation.
    EXPECT_EQ(eng::Ini::opens - opens, 2);
    EXPECT_EQ(eng::Ini::closes - closes, 2);
    CoreData& after = core();
    EXPECT_SAVED_FIELDS_EQ(after, before);
    for (size_t k = 0; k <= 6; ++k) EXPECT_EQ(after.cutscenes_played[k], before.cutscenes_played[k]);
    // It was 1 before the save, so 0 shows that the flag never went through the file.
    EXPECT_EQ(after.cutscenes_played[7], 0);
    EXPECT_EQ(after.level_moves_array_data[3], 100000000000000.0);
    EXPECT_EQ(after.level_blocks_destroyed_array_data[4], 1000.0);
    EXPECT_EQ(after.level_moves_array_data[1], -999.0);
    // The load leaves this request standing; the volumes are applied at the first step, which has
    // not run yet.
    EXPECT_EQ(after.update_volumes, 1);
    // Never saved: the same as after a start without a file.
    EXPECT_EQ(after.current_level, 0);
    EXPECT_EQ(after.MODE, 1);
    EXPECT_EQ(after.HD, 1);
    EXPECT_EQ(after.Version_QZ, 1);
    EXPECT_EQ(after.Game_Platform, 1);
}

TEST_F(CoreGame, AbsentKeysLoadTheReadersDefaults) {
    // An empty file and one that lacks a few keys: where the reader's default
    // differs from the creation value, the default wins.
    write_save("");
    // An empty file still counts as a file: the load runs and finds no key, which differs from a
    // start with no file at all.
    boot();
    CoreData& c = core();
    // The creation gives 1 here, so 0 can only be the reader's default.
    EXPECT_EQ(c.sound_off_on, 0);
    EXPECT_EQ(c.music_volume, 10);
    EXPECT_EQ(c.level_moves_array_data[5], 0);
    EXPECT_EQ(c.level_shots_array_data[63], 0);
    EXPECT_EQ(c.level_blocks_destroyed_array_data[0], 0);
    EXPECT_EQ(c.level_moves_array_data_mb[23], 0);
    EXPECT_EQ(c.number_levels_unlocked, 1);
    EXPECT_EQ(c.language_code, "ENG");

    give_every_saved_field_a_value(c);
    ASSERT_TRUE(save_game(kSaveFileName));
    std::string text = read_save();
    for (const char* key : {"level5moves=", "sound_off_on=", "music_volume="}) {
        // The newline in front ties the match to the start of a line, so a longer key that ends in
        // the same text is not taken.
        size_t at = text.find(std::string("\n") + key);
        ASSERT_NE(at, std::string::npos) << key;
        // Removes the line with its own newline but keeps the one before it. With newlines at 100
        // and 115, the 15 characters from 101 to 115 go, and the neighbouring lines stay whole.
        text.erase(at + 1, text.find('\n', at + 1) - at);
    }
    write_save(text);
    boot();
    EXPECT_EQ(core().level_moves_array_data[5], 0);
    // A key that is still there keeps its value, -1000 + 7, even though level 5's line is gone.
    EXPECT_EQ(core().level_moves_array_data[7], -993);
    EXPECT_EQ(core().sound_off_on, 0);
    EXPECT_EQ(core().music_volume, 10);
    EXPECT_EQ(core().sfx_volume, 7);
}

TEST_F(CoreGame, LoadedLanguageDecidesTheCodeAndTextsAtTheFirstBeginStep) {
    // In each row: the body of the section, the language right after the load, then the language
    // and its code after one step. The load keeps the number as written; the first step brings 5
    // down to 1 and -3 up to 0. The code then follows the language, whatever code the file held.
    const std::tuple<std::string, double, double, std::string> cases[] = {
        {"language=1\nlanguage_code=\"ENG\"\n", 1, 1, "PT"},
        {"language=5\n", 5, 1, "PT"},
        {"language=-3\nlanguage_code=\"PT\"\n", -3, 0, "ENG"},
        {"language=0\nlanguage_code=\"PT\"\n", 0, 0, "ENG"},
    };
    for (const auto& [body, loaded, served, code] : cases) {
        write_save("[CoreData_Values]\n" + body);
        boot();
        EXPECT_EQ(core().language, loaded) << body;
        cubo_test::steps(1);
        EXPECT_EQ(core().language, served) << body;
        EXPECT_EQ(core().language_code, code) << body;
        EXPECT_EQ(core().pause_dlg[3], code == "PT" ? "recomeçar" : "restart") << body;
    }
}

TEST_F(CoreGame, LoadedVolumesAreAppliedAtTheFirstBeginStep) {
    write_save("[CoreData_Values]\nsfx_volume=4\nmusic_volume=2\n");
    boot();
    cubo_test::steps(1);
    CoreData& c = core();
    EXPECT_EQ(c.update_volumes, 0);
    // A sound's gain is its own factor times the effects volume: 0.0175 * 4 = 0.07 here and
    // 0.00275 * 4 = 0.011 for the explosion.
    EXPECT_DOUBLE_EQ(eng::audio::gain(eng::assets::sound("snd_select")), 0.0175 * 4);
    EXPECT_DOUBLE_EQ(eng::audio::gain(eng::assets::sound("snd_explosion")), 0.00275 * 4);
    // A tenth for each unit of music volume, so 2 gives 0.2.
    EXPECT_DOUBLE_EQ(c.vol_music_main_menu, 0.2);
    // Music gains are stored for the music starters, never applied here.
    EXPECT_EQ(eng::audio::gain(eng::assets::sound("music_main_menu")), 1.0);
}

// --- damaged and hand-edited files ---

struct DamagedCase {
    const char* name;
    std::function<std::string(const std::string& good)> file;  // from a good file
    std::function<void(CoreData&)> check;                       // right after the load
};

TEST_F(CoreGame, DamagedFilesLoadWhatTheyCanAndTheGameGoesOn) {
    boot();
    give_every_saved_field_a_value(core());
    ASSERT_TRUE(save_game(kSaveFileName));
    const std::string good = read_save();

    const DamagedCase cases[] = {
        {"truncated mid-line",
         [](const std::string& g) { return g.substr(0, g.find("level7timer") + 7); },
         [](CoreData& c) {
             // The cut falls seven characters into `level7timer`, leaving a last line `level7t`
             // with no equals sign. Level 6 is complete, with 6 * 3 = 18 tries, while level 7's
             // timer and all that follows it fall back to their defaults.
             EXPECT_EQ(c.music_volume, 3);  // before the cut
             EXPECT_EQ(c.level_tries_array_data[6], 18);
             EXPECT_EQ(c.level_timer_array_data[7], 0);  // cut: the default
             EXPECT_EQ(c.level_moves_array_data[63], 0);
         }},
        {"garbage bytes",
         [](const std::string&) {
             std::string g;
             // A fixed seed gives the same bytes on each run, so a failure can be repeated. The
             // multiplication wraps at 32 bits, which is well defined for an unsigned type.
             uint32_t r = 12345;
             for (int i = 0; i < 5000; ++i) {
                 r = r * 1103515245u + 12345u;
                 g += static_cast<char>(r >> 16);
             }
             return g + "\n[CoreData_Values\n=\n==3\n\0\n";
         },
         [](CoreData& c) {
             EXPECT_EQ(c.music_volume, 10);
             EXPECT_EQ(c.sound_off_on, 0);
             EXPECT_EQ(c.level_moves_array_data[1], 0);
         }},
        {"huge and negative values",
         [](const std::string&) {
             return std::string(
                 "[CoreData_Values]\ncurrent_world=1e300\nlast_level_played=-5\n"
                 "screen_shake=99\nnumber_levels_unlocked=100000000000000\nlevel3moves=-1000\n"
                 "level4shots=100000000000000\nlanguage=-7\nsfx_volume=1e300\n"
                 "music_volume=-4\ntime_played=999999999999999\n"
                 "[CoreData_Values_mb]\ncurrent_world_mb=-1e300\nlast_level_played_mb=2.5\n");
         },
         [](CoreData& c) {
             // Kept as the file holds them; only their use as an index is guarded.
             EXPECT_EQ(c.current_world, 1e300);
             EXPECT_EQ(c.last_level_played, -5);
             EXPECT_EQ(c.screen_shake_ON, 99);
             EXPECT_EQ(c.number_levels_unlocked, 100000000000000.0);
             EXPECT_EQ(c.level_moves_array_data[3], -1000);
             EXPECT_EQ(c.level_shots_array_data[4], 100000000000000.0);
             EXPECT_EQ(c.time_played, 999999999999999.0);
             EXPECT_EQ(c.current_world_mb, -1e300);
             EXPECT_EQ(c.last_level_played_mb, 2.5);
         }},
        {"values that are not numbers",
         [](const std::string&) {
             return std::string(
                 "[CoreData_Values]\nmusic_volume=loud\nlevel5moves=abc\ntime_played=1e400\n"
                 "sound_off_on=\nscreen_shake=nan\nsfx_volume=inf\nlevel6moves=12junk\n");
         },
         [](CoreData& c) {
             // A value counts only if the whole text is a finite number: `12junk` is not read as
             // 12, and 1e400, too large for a double, is refused like `nan` and `inf`. Each key
             // then takes its own default, such as 10 for a volume and 1 for the screen shake.
             EXPECT_EQ(c.music_volume, 10);
             EXPECT_EQ(c.level_moves_array_data[5], 0);
             EXPECT_EQ(c.time_played, 0);
             EXPECT_EQ(c.sound_off_on, 0);
             EXPECT_EQ(c.screen_shake_ON, 1);
             EXPECT_EQ(c.sfx_volume, 10);
             EXPECT_EQ(c.level_moves_array_data[6], 0);
         }},
        {"missing section",
         [](const std::string& g) { return g.substr(0, g.find("[CoreData_Values_mb]")); },
         [](CoreData& c) {
             // The main section stands before the second game's in the file, so cutting at that
             // header leaves the main values whole.
             EXPECT_EQ(c.music_volume, 3);
             EXPECT_EQ(c.number_levels_unlocked_mb, 1);
             EXPECT_EQ(c.current_world_mb, 1);
             EXPECT_EQ(c.level_moves_array_data_mb[0], 0);
             EXPECT_EQ(c.level_blocks_destroyed_array_data_mb[23], 0);
         }},
    };
    for (const DamagedCase& d : cases) {
        SCOPED_TRACE(d.name);
        // Starts from the good text kept in memory, because the save at the end of each round has
        // replaced the file on disk.
        write_save(d.file(good));
        boot();
        CoreData& c = core();
        // Must come before the steps: the first one corrects the language and uses up the request
        // for the volumes, while the checks look at what the load itself left.
        d.check(c);
        cubo_test::steps(3);
        // Whatever the file held, index use stays in range and the texts fill.
        EXPECT_GE(c.language, 0);
        EXPECT_LE(c.language, 1);
        EXPECT_FALSE(c.opt_language_value_dlg.empty());
        (void)core::at_or(c.opt_screen_shake_value_dlg, c.screen_shake_ON, "");
        (void)core::at_or(c.cutscenes_played, c.current_world, 0);
        (void)core::at_or(c.level_stars_2d_array_data, c.last_level_played, 0, 0);
        // Even an effects volume of 1e300 from the file must end as a gain between 0 and 1.
        for (const char* s : {"snd_select", "snd_slide", "snd_explosion"}) {
            const double g = eng::audio::gain(eng::assets::sound(s));
            EXPECT_GE(g, 0) << s;
            EXPECT_LE(g, 1) << s;
        }
        // The next save writes a whole file again.
        ASSERT_TRUE(save_game(kSaveFileName));
        auto file = parse(read_save());
        EXPECT_EQ(file["CoreData_Values_mb"].size(), 195u);
    }
}

TEST_F(CoreGame, HandEditedVolumesGiveClampedGainsButKeepTheFormula) {
    write_save("[CoreData_Values]\nsfx_volume=50\nmusic_volume=-3\n");
    boot();
    cubo_test::steps(1);
    CoreData& c = core();
    // The stored volume is not clamped: 50 * 0.1 = 5, and -3 * 0.1 = -0.3 for the music. Only the
    // gain given to the sound is held within 0 to 1, so the slide plays at 1, while 0.0175 * 50 =
    // 0.875 is in range and stays as it is.
    EXPECT_DOUBLE_EQ(c.vol_snd_slide, 5.0);
    EXPECT_DOUBLE_EQ(c.vol_music_world_01, -0.3);
    EXPECT_EQ(eng::audio::gain(eng::assets::sound("snd_slide")), 1.0);
    EXPECT_DOUBLE_EQ(eng::audio::gain(eng::assets::sound("snd_select")), 0.875);
    c.sfx_volume = -2;
    // Asks for the gains to be worked out again in the next step; -2 would give a negative gain,
    // which ends at 0.
    c.update_volumes = 1;
    cubo_test::steps(1);
    EXPECT_EQ(eng::audio::gain(eng::assets::sound("snd_select")), 0.0);
}

TEST_F(CoreGame, FailedSaveKeepsTheOldFileAndTheGameGoesOn) {
    boot();
    ASSERT_TRUE(save_game(kSaveFileName));
    const std::string old = read_save();
    core().time_played = 4242;
    // Affects a single rename, so the next save fails at that point and the one further down can
    // succeed.
    eng::files::fail_next_rename_for_test();
    EXPECT_FALSE(save_game(kSaveFileName));
    EXPECT_EQ(read_save(), old);
    EXPECT_EQ(core().time_played, 4242);
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename(), kSaveFileName) << "no temporary file is left behind";
    cubo_test::steps(2);
    EXPECT_TRUE(save_game(kSaveFileName));
    // The time played grows by one each step, so 4242 and two steps give 4244. Finding it in the
    // file shows that the later save really replaced the old content.
    EXPECT_NE(read_save().find("time_played=4244"), std::string::npos);
}
