// Platform services: ini files and atomic saves, the storage folder, the mixer
// and input edges.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "engine/drawing/canvas.h"
#include "engine/run/window.h"
#include "test_world.h"

namespace {

using eng::Ini;
namespace files = eng::files;
namespace audio = eng::audio;
namespace input = eng::input;

// Gives the bytes on disk as they stand, so a test can compare what was stored and not what an Ini
// would make of it.
std::string slurp(const std::string& path) {
    std::string s;
    files::read_all(path, s);
    return s;
}

// The names in a folder, sorted.
std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
    // directory_iterator gives names in no fixed order, so they are sorted here. Callers compare
    // with whole vectors, and a list they expect must be in sorted order too.
    std::sort(names.begin(), names.end());
    return names;
}

// --------------------------------------------------------------- ini files

class IniTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps gtest from running the test body, so without a temporary
        // folder no test goes on to save into whatever storage folder was set before.
        ASSERT_FALSE(dir.path().empty());
        // The storage folder is global state and nothing sets it back afterwards. A test outside
        // this fixture has to choose its own folder before it uses stored names.
        files::set_storage_dir(dir.path());
    }
    // gtest builds a new fixture object for each test, so each one starts with a TempDir of its
    // own and sees no saves from the test before it.
    cubo_test::TempDir dir;
};

TEST_F(IniTest, RoundTripKeepsWholeNumbersExactAndTextWhole) {
    // Has letters outside ASCII as well as a colon, commas and spaces, so the text must come back
    // byte for byte and not be cut at punctuation.
    const std::string name = "Olá, João: ação, pão e coração";
    // The two counters are static and run on through the whole process. Their values are taken
    // first and only the difference is checked, so the order of the tests does not matter.
    const int opens = Ini::opens, closes = Ini::closes;
    {
        Ini ini;
        ini.open("GameSaved_Data");
        ini.write_real("Stats", "time_played", 100000000000000.0);
        ini.write_real("Stats", "best", -993);
        ini.write_real("Stats", "zero", 0);
        ini.write_real("Stats", "ratio", 0.1);
        ini.write_string("Player", "name", name);
        ASSERT_TRUE(ini.close());
    }
    EXPECT_EQ(Ini::opens, opens + 1);
    EXPECT_EQ(Ini::closes, closes + 1);

    const std::string text = slurp(dir.file("GameSaved_Data"));
    // The newline is part of the search text. Without it "time_played=100000000000000.0" would
    // match as well, and the point is that whole numbers carry no fraction.
    EXPECT_NE(text.find("time_played=100000000000000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("best=-993\n"), std::string::npos) << text;
    EXPECT_NE(text.find("zero=0\n"), std::string::npos) << text;
    EXPECT_LT(text.find("[Stats]"), text.find("[Player]")) << "sections keep their order";

    Ini ini;
    ini.open("GameSaved_Data");
    // Each numeric default is -1, which none of the stored values equals, so a key that was lost
    // cannot pass for one that was read.
    EXPECT_EQ(ini.read_real("Stats", "time_played", -1), 100000000000000.0);
    EXPECT_EQ(ini.read_real("Stats", "best", -1), -993);
    EXPECT_EQ(ini.read_real("Stats", "zero", -1), 0);
    // An exact comparison: 0.1 has no exact binary form, so this holds only if the text keeps
    // enough digits to lead back to the same double.
    EXPECT_EQ(ini.read_real("Stats", "ratio", -1), 0.1);
    EXPECT_EQ(ini.read_string("Player", "name", ""), name);
    EXPECT_EQ(ini.read_real("stats", "best", -1), -1) << "names are case-sensitive";
    EXPECT_TRUE(ini.close()) << "nothing written, nothing stored";
}

// Whole numbers up to at least 1e15 are written as plain digits, while 1e17 takes an exponent.
// Fractions get as many as 17 significant digits, enough to bring any double back: 0.1 becomes
// 0.10000000000000001. Negative zero loses its sign in the text, which the read below accepts
// because -0.0 == 0.
TEST(IniFormat, WholeNumbersAreExactIntegerText) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {
        {100000000000000.0, "100000000000000"}, {-993, "-993"}, {0, "0"}, {-0.0, "0"},
        {1e15, "1000000000000000"}, {-1e15, "-1000000000000000"}, {1e17, "1e+17"}, {-2.5, "-2.5"},
        {0.5, "0.5"}, {0.1, "0.10000000000000001"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ini::format_real(c.v), c.text) << c.v;
        // This Ini is never opened: writes and reads work on the entries in memory, with no file
        // behind them.
        Ini ini;
        ini.write_real("s", "k", c.v);
        // The default 7 is not in the table, so falling back to it would show.
        EXPECT_EQ(ini.read_real("s", "k", 7), c.v) << c.text;
    }
}

TEST(IniParse, DamagedFileYieldsItsGoodEntries) {
    // Each line is damaged in its own way, with good entries between them. Blanks around "moves"
    // and its value go, as does the carriage return. "nan" and "huge" look like numbers but are
    // not finite (1e999 is beyond a double), so reading them gives the default. The quotes around
    // 17 do not stop it from being read as a number.
    std::string text =
        "[Stats]\n"
        "best=12\n"
        "\xff\xfe\x01garbage without equals\n"
        "=no key\n"
        "moves = 40 \r\n"
        "word=abc\n"
        "nan=nan\n"
        "huge=1e999\n"
        "quoted=\"17\"\n";
    // The length 7 is given because the text has a zero byte inside; built from the plain literal,
    // the string would end after "bin" and the parser would never meet that byte.
    text += std::string("bin\0ary", 7) + "\n";
    // "[Broken" has no closing bracket and so opens no section: "after" is still filed under
    // Stats, the last good header. "[Other]" then shows that a good header works again after a bad
    // one.
    text += "[Broken\n"
            "after=5\n"
            "[Other]\n"
            "name=\"unclosed\n"
            "cut=3";  // the file ends in the middle of nowhere
    Ini ini;
    ini.parse(text);
    EXPECT_EQ(ini.read_real("Stats", "best", -1), 12);
    EXPECT_EQ(ini.read_real("Stats", "moves", -1), 40);
    EXPECT_EQ(ini.read_real("Stats", "word", -1), -1) << "not a number: the default";
    EXPECT_EQ(ini.read_real("Stats", "nan", -1), -1);
    EXPECT_EQ(ini.read_real("Stats", "huge", -1), -1);
    EXPECT_EQ(ini.read_real("Stats", "quoted", -1), 17);
    EXPECT_EQ(ini.read_real("Stats", "after", -1), 5) << "a broken header keeps the section";
    // With no closing quote the opening one is not taken as a delimiter, so it stays in the value
    // as an ordinary character.
    EXPECT_EQ(ini.read_string("Other", "name", "x"), "\"unclosed");
    EXPECT_EQ(ini.read_real("Other", "cut", -1), 3);
    // The line "=no key" must leave no entry behind, not one filed under a name of no length.
    EXPECT_FALSE(ini.key_exists("Stats", ""));
}

TEST(IniParse, AByteOrderMarkKeepsTheFirstSection) {
    Ini ini;
    // The three bytes before the bracket are the UTF-8 byte order mark. Taken as part of the line
    // they would hide the header, and "language" would not be found under its section.
    ini.parse("\xEF\xBB\xBF[CoreData_Values]\nlanguage=1\n");
    EXPECT_EQ(ini.read_real("CoreData_Values", "language", -1), 1);
}

TEST_F(IniTest, TruncatedFileOnDiskOpensWithWhatItHas) {
    Ini ini;
    ini.open("GameSaved_Data");
    // Each value is the key's number times 1000, so k10 is stored as 10000. That gives the cut
    // below a value of several digits to fall into.
    for (int i = 0; i < 20; ++i) ini.write_real("S", "k" + std::to_string(i), i * 1000);
    ASSERT_TRUE(ini.close());
    const std::string whole = slurp(dir.file("GameSaved_Data"));
    // Cut in the middle of the value of k10.
    const size_t cut = whole.find("k10=") + 5;
    ASSERT_TRUE(files::write_atomic(dir.file("GameSaved_Data"), whole.substr(0, cut)));

    // The same object is opened again after close. What it reads must come from the cut file, not
    // from the entries it wrote before: k11 would otherwise still be there.
    ini.open("GameSaved_Data");
    EXPECT_EQ(ini.read_real("S", "k9", -1), 9000);
    EXPECT_EQ(ini.read_real("S", "k10", -1), 1) << "the cut value reads as what is left";
    EXPECT_EQ(ini.read_real("S", "k11", -1), -1);
    ini.close();
}

TEST_F(IniTest, WritesReplaceInPlaceAndAppendInOrder) {
    Ini ini;
    // Starts from parsed text so the expected result can be followed by eye: x changes where it
    // stands, w goes to the end of B although A was written first, and the unknown section C is
    // added last. Strings are written in quotes, numbers without.
    ini.parse("[A]\nx=1\ny=2\n[B]\nz=3\n");
    ini.write_real("A", "x", 10);
    ini.write_real("B", "w", 4);
    ini.write_string("C", "s", "hi");
    EXPECT_EQ(ini.text(), "[A]\nx=10\ny=2\n[B]\nz=3\nw=4\n[C]\ns=\"hi\"\n");
}

// Two games saving into one folder at the same moment: the other game's whole
// save runs between this one's write and its rename. Each has its own
// temporary, so both saves succeed, the last rename wins whole, and nothing
// is left behind.
TEST_F(IniTest, TwoGamesSavingIntoOneFolderEachKeepTheirOwnTemporary) {
    const std::string path = dir.file("GameSaved_Data");
    // The two contents differ in both letter and length, so a mixture, or a short save written
    // over a longer one, could not pass for either.
    const std::string mine(5000, 'a'), theirs(7000, 'b');
    bool their_save = false;
    // The hook runs inside the outer write_atomic, when its temporary is written but not yet
    // renamed. The inner call does a whole save of its own, rename included, so the hook has to be
    // spent before it runs or it would call itself again. The outer rename comes last, which is
    // why the file ends up holding "mine".
    files::before_next_rename_for_test([&] { their_save = files::write_atomic(path, theirs); });
    EXPECT_TRUE(files::write_atomic(path, mine));
    EXPECT_TRUE(their_save);
    EXPECT_EQ(slurp(path), mine);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"GameSaved_Data"});
}

// What a save cut short by a crash left is removed at the next start; the
// temporary of a game still running in the folder, and every other file, stay:
// the save folder may be one the player keeps notes and drafts in.
TEST_F(IniTest, StaleTemporariesAreRemovedAtStart) {
    // Makes a process id that is known to be dead. The child leaves by _exit, so it does not flush
    // gtest's buffered output a second time or run exit handlers. The parent then waits for it,
    // because an ended child that nobody has waited for still holds its id.
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    const std::string gone = std::to_string(ended);
    // The parent of the test process is alive while the test runs and has an id other than the
    // test's own, so it stands in for another game that is still saving.
    const std::string running = "GameSaved_Data.tmp-" + std::to_string(::getppid()) + "-3";
    // Near misses that must stay. The draft has a dead id and a counter, but its name was never
    // registered. The others lack a counter, have a letter in place of one, or carry something
    // before or after the saved name that makes it a different file.
    const std::vector<std::string> kept = {
        "GameSaved_Data", running, "notes.tmp", "draft.tmp-" + gone + "-1", "notes.tmp-x",
        "GameSaved_Data.tmp-" + gone + "-x", "GameSaved_Data.tmp-" + gone,
        "xGameSaved_Data.tmp", "GameSaved_Data.old.tmp", "GameSaved_Data.tmpfile"};
    // Only temporaries of registered names are candidates for removal, so this has to come before
    // remove_stale_temporaries.
    files::add_saved_name("GameSaved_Data");
    for (const std::string& name : kept) std::ofstream(dir.file(name)) << "x";
    // The two that must go: the registered name with a bare ".tmp", and the one with the ended
    // process's id and a numeric counter.
    for (const std::string& name : {std::string("GameSaved_Data.tmp"), "GameSaved_Data.tmp-" + gone + "-0"})
        std::ofstream(dir.file(name)) << "x";
    files::remove_stale_temporaries();
    std::vector<std::string> want = kept;
    // entries() returns sorted names, so the expected list is put in the same order.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(entries(dir.path()), want);
}

TEST_F(IniTest, FailedSaveKeepsTheOldFileWholeAndLeavesNoTemp) {
    const std::string path = dir.file("GameSaved_Data");
    Ini ini;
    ini.open("GameSaved_Data");
    ini.write_real("S", "best", 5);
    ASSERT_TRUE(ini.close());
    const std::string before = slurp(path);

    ini.open("GameSaved_Data");
    ini.write_real("S", "best", 6);
    // Makes the save fail at its last moment, when the new content is already written to a
    // temporary. That is where the old file could be lost or the temporary left lying.
    files::fail_next_rename_for_test();
    EXPECT_FALSE(ini.close()) << "a failed save is not reported as success";
    EXPECT_EQ(slurp(path), before);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"GameSaved_Data"}) << "no temporary left";

    ini.open("GameSaved_Data");
    // Opening again reads the disk, so the 6 that was never stored is dropped and 5 comes back.
    EXPECT_EQ(ini.read_real("S", "best", -1), 5);
    ini.write_real("S", "best", 7);
    EXPECT_TRUE(ini.close()) << "the hook fails one save only";
    ini.open("GameSaved_Data");
    EXPECT_EQ(ini.read_real("S", "best", -1), 7);
    ini.close();

    // write_atomic does not make missing folders on its way: it fails, and not even the first
    // folder of the path may appear.
    EXPECT_FALSE(files::write_atomic(dir.file("no/such/folder/f"), "x"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("no")));
}

TEST_F(IniTest, StoragePathRefusesPathsOutsideTheFolder) {
    // A stored name must be a single plain file name. Both kinds of slash are refused, the
    // backslash too, although it is a legal character in a file name on some systems.
    for (const char* bad : {"../x", "a/b", "a\\b", "..", "", "/etc/passwd"})
        EXPECT_EQ(files::storage_path(bad), "") << bad;
    EXPECT_EQ(files::storage_path("GameSaved_Data"), dir.file("GameSaved_Data"));

    EXPECT_FALSE(files::exists("GameSaved_Data"));
    // write_atomic takes a full path, while exists and remove take the bare name and look in the
    // storage folder. Going through storage_path here ties the two together.
    ASSERT_TRUE(files::write_atomic(files::storage_path("GameSaved_Data"), "x=1\n"));
    EXPECT_TRUE(files::exists("GameSaved_Data"));
    EXPECT_TRUE(files::remove("GameSaved_Data"));
    EXPECT_FALSE(files::exists("GameSaved_Data"));
    // remove tells whether a file was really taken away, so a second call for the same name
    // answers false.
    EXPECT_FALSE(files::remove("GameSaved_Data"));
}

TEST_F(IniTest, StorageFolderIsMadeWhenMissing) {
    const std::string deep = dir.file("a/b/c");
    // Makes the whole chain of folders at once: none of a, b and c is there yet.
    files::set_storage_dir(deep);
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    // Takes the folder away after it was set. The setting must outlive it: paths are still built,
    // looking for a file makes nothing, and only a save brings the folder back.
    std::filesystem::remove_all(dir.file("a"));
    EXPECT_EQ(files::storage_path("f"), deep + "/f");
    EXPECT_FALSE(files::exists("f"));
    EXPECT_FALSE(std::filesystem::exists(deep)) << "reading creates nothing";
    Ini ini;
    ini.open("f");
    ini.write_real("s", "k", 1);
    EXPECT_TRUE(ini.close()) << "the first save makes the folder again";
    EXPECT_TRUE(files::exists("f"));
}

TEST(PlatformFiles, LogLinesAreRememberedAndAppendedToTheLogFile) {
    cubo_test::TempDir dir;
    const std::string path = dir.file("log.txt");
    // The remembered lines belong to the whole process and may hold some from earlier tests, so
    // the count is compared with the one taken here.
    const size_t before = eng::log_lines().size();
    eng::log_to_file(path);
    eng::log("Game View 320 x 180");
    eng::log("Game View Port 640 x 360");
    eng::log_to_file("");
    ASSERT_EQ(eng::log_lines().size(), before + 2);
    EXPECT_EQ(eng::log_lines().back(), "Game View Port 640 x 360");
    EXPECT_EQ(slurp(path), "Game View 320 x 180\nGame View Port 640 x 360\n");
}

TEST(PlatformFiles, HeadlessRunsOnlyRecordTheWebPagesAskedFor) {
    ASSERT_TRUE(eng::headless()) << "never start a browser from a test";
    const size_t before = eng::opened_urls().size();
    eng::open_url("https://example.org/cubo");
    eng::open_url("-x");
    // Both calls are recorded, also the one whose text is no web address but looks like a
    // command-line option.
    ASSERT_EQ(eng::opened_urls().size(), before + 2);
    EXPECT_EQ(eng::opened_urls()[before], "https://example.org/cubo");
}

// ------------------------------------------------------------------ audio

eng::Sound make_sound(const char* name, size_t samples) {
    eng::Sound s;
    s.name = name;
    s.samples.assign(samples, 0.25f);
    return s;
}

// The mixer is global state, so it is reset on both sides of each test. It is handed the addresses
// of the sounds below, and gtest runs TearDown before it destroys the fixture, so the reset comes
// while these sounds still exist.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { audio::reset(); }
    void TearDown() override { audio::reset(); }
    // Advances the mixer by hand, with no sound device or clock involved. One step is a thirtieth
    // of a second, which is 1470 samples at 44100 a second.
    static void steps(int n) {
        for (int i = 0; i < n; ++i) audio::step();
    }
    // Two seconds of sound, so a looping voice comes round after 60 steps.
    eng::Sound music = make_sound("music_test", 44100 * 2);
    eng::Sound blip = make_sound("snd_test", 1470 * 2 + 100);  // a little over 2 steps
};

// 5000 ms at 30 steps a second makes 150 steps. Halfway, after 75, the gain is 0.4; after 149 it
// is about 0.795, still short; the 150th step lands on 0.8.
TEST_F(AudioTest, FadeOf5000MsReachesItsTargetInExactly150Steps) {
    audio::set_gain(&music, 0);
    EXPECT_EQ(audio::gain(&music), 0);
    audio::set_gain(&music, 0.8, 5000);
    steps(75);
    EXPECT_DOUBLE_EQ(audio::gain(&music), 0.4);
    steps(74);
    EXPECT_LT(audio::gain(&music), 0.8);
    steps(1);
    // Compared exactly and not nearly: the last step has to set the target itself, since 150 small
    // additions could end a hair beside it.
    EXPECT_EQ(audio::gain(&music), 0.8) << "exactly the target after the last step";
    steps(10);
    EXPECT_EQ(audio::gain(&music), 0.8);

    // A new fade starts from wherever the gain stands; 1000 ms is 30 steps.
    audio::set_gain(&music, 0, 1000);
    // 15 of 30 steps from 0.8 towards 0 leaves 0.4. Had the fade begun at 1 it would read 0.5.
    steps(15);
    EXPECT_DOUBLE_EQ(audio::gain(&music), 0.4);
    audio::set_gain(&music, 1, 0);
    EXPECT_EQ(audio::gain(&music), 1) << "set at once ends the fade";
    // Runs past the moment at which the replaced fade would have ended, to show that it no longer
    // pulls the gain down.
    steps(20);
    EXPECT_EQ(audio::gain(&music), 1);
    EXPECT_EQ(audio::gain(&blip), 1) << "gains are per sound; untouched is 1";
}

// The gain and the master are each held to 0..1 before they are multiplied. The row {0.5, 2, 0.5}
// shows it: clamping only the product would give 1. A gain that is not a number counts as silence.
TEST_F(AudioTest, AppliedGainIsClampedButStoredGainIsNot) {
    struct Case {
        double gain, master, applied;
    } cases[] = {{5.0, 1, 1}, {-0.3, 1, 0}, {0.5, 0.5, 0.25}, {0.5, 2, 0.5}, {0.5, -1, 0},
                 {std::nan(""), 1, 0}};
    for (const Case& c : cases) {
        audio::set_gain(&music, c.gain);
        audio::set_master(c.master);
        // NaN is not equal even to itself, so an equality check on the stored gain would fail for
        // that row whatever was stored.
        if (!std::isnan(c.gain)) {
            EXPECT_EQ(audio::gain(&music), c.gain);
        }
        EXPECT_EQ(audio::master(), c.master);
        EXPECT_EQ(audio::applied_gain(&music), c.applied) << c.gain << " x " << c.master;
    }
    audio::reset();
    EXPECT_EQ(audio::master(), 1);
    EXPECT_EQ(audio::gain(&music), 1);
}

// A paused voice holds its place and its sound's fade; a sound started after
// the pause plays, and a fade with no voice to hold runs on.
TEST_F(AudioTest, PauseHoldsPositionsAndFadesAndResumeGoesOn) {
    eng::Sound quiet = make_sound("music_quiet", 100);
    audio::play(&music, true);
    audio::set_gain(&music, 0);
    // The gain was set to 0 at once just before, so this fade runs from 0 to 1 over 30 steps, in
    // pace with the voice: after 3 steps both its position in seconds and its gain are 0.1.
    audio::set_gain(&music, 1, 1000);
    audio::set_gain(&quiet, 0, 1000);
    steps(3);
    const double at = audio::voices()[0].position;
    EXPECT_DOUBLE_EQ(at, 0.1);
    EXPECT_DOUBLE_EQ(audio::gain(&music), 0.1);
    audio::pause_all();
    audio::play(&blip, false);  // started after the pause: it plays
    // Five steps are more than the three the blip needs to end, so it must be gone while the music
    // has not moved.
    steps(5);
    EXPECT_TRUE(audio::is_playing(&music)) << "a paused voice still exists";
    EXPECT_TRUE(audio::paused(&music));
    EXPECT_EQ(audio::voices()[0].position, at);
    EXPECT_DOUBLE_EQ(audio::gain(&music), 0.1) << "its fade held";
    // This fade also ran during the pause: 3 steps before it and 5 in it make 8 of 30.
    EXPECT_DOUBLE_EQ(audio::gain(&quiet), 1 - 8.0 / 30) << "no voice: the fade ran on";
    EXPECT_FALSE(audio::is_playing(&blip)) << "the unpaused blip ran to its end";
    audio::resume_all();
    EXPECT_FALSE(audio::paused(&music));
    steps(3);
    // Six steps of playing, 3 before the pause and 3 after it. The 5 paused steps are not made up
    // for.
    EXPECT_DOUBLE_EQ(audio::voices()[0].position, 0.2);
    EXPECT_DOUBLE_EQ(audio::gain(&music), 0.2);
}

TEST_F(AudioTest, VoicesEndStopAndLoop) {
    // play answers with a number for the voice; 0 means that none was started.
    EXPECT_EQ(audio::play(nullptr, false), 0);
    EXPECT_NE(audio::play(&blip, false), 0);
    audio::play(&blip, false);
    audio::play(&music, true);
    EXPECT_EQ(audio::voices_of(&blip), 2);
    // Two steps use 2940 of the blip's 3040 samples, so both voices live on into a third step and
    // end there.
    steps(2);
    EXPECT_EQ(audio::voices_of(&blip), 2) << "100 samples are left";
    steps(1);
    EXPECT_EQ(audio::voices_of(&blip), 0) << "a non-looping voice goes at its end";

    steps(57);  // 60 steps: the 2 s loop is back at its start
    ASSERT_EQ(audio::voices().size(), 1u);
    // Only near 0: the position is a floating-point value wrapped at the loop, so a tiny remainder
    // is allowed.
    EXPECT_NEAR(audio::voices()[0].position, 0, 1e-9);
    EXPECT_TRUE(audio::is_playing(&music));

    audio::play(&blip, false);
    audio::stop(&music);
    EXPECT_FALSE(audio::is_playing(&music));
    EXPECT_TRUE(audio::is_playing(&blip)) << "stop is per sound";
    audio::stop_all();
    EXPECT_TRUE(audio::voices().empty());
}

// ------------------------------------------------------------------ input

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { input::reset(); }
    void TearDown() override { input::reset(); }
    // Stands in for the turn of the game loop. Ending comes first and clears the old edges;
    // beginning then takes in what was injected since. On return the test is inside the new step
    // and can read it.
    static void step() {
        input::end_step();
        input::begin_step();
    }
};

// One on/off control, seen through the input layer's injections and reads.
struct Control {
    const char* name;
    std::function<void(bool)> inject;
    std::function<bool()> held, pressed, released;
};

std::vector<Control> controls() {
    using eng::Key;
    using eng::PadButton;
    // The same three questions and one injection for a key, the mouse button and a pad button, so
    // one table of rows can be run over each. The pad entry uses slot 2, which the caller has to
    // connect first.
    return {
        {"key", [](bool d) { input::inject_key(Key::Z, d); }, [] { return input::key_held(Key::Z); },
         [] { return input::key_pressed(Key::Z); }, [] { return input::key_released(Key::Z); }},
        {"mouse", [](bool d) { input::inject_mouse_button(d); }, [] { return input::mouse_held(); },
         [] { return input::mouse_pressed(); }, [] { return input::mouse_released(); }},
        {"pad", [](bool d) { input::inject_pad_button(2, PadButton::DpadUp, d); },
         [] { return input::pad_held(2, PadButton::DpadUp); },
         [] { return input::pad_pressed(2, PadButton::DpadUp); },
         [] { return input::pad_released(2, PadButton::DpadUp); }},
    };
}

TEST_F(InputTest, EdgesAreLatchedPerStep) {
    // What is injected before a step, and what that step reads.
    struct Row {
        // The injections happen one after another before the step. "held" is where the control
        // ends up, while an edge is read if that change happened at least once in between. From a
        // held state, {false, true} therefore gives held, pressed and released together.
        std::vector<bool> inject;
        bool held, pressed, released;
    } rows[] = {
        {{true}, true, true, false},
        {{}, true, false, false},
        {{true}, true, false, false},  // a repeated down is no new press
        {{false}, false, false, true},
        {{}, false, false, false},
        {{true, false}, false, true, true},  // a tap between steps: both edges at once
        {{}, false, false, false},
        {{true}, true, true, false},
        {{false, true}, true, true, true},  // let go and pressed again between steps
        {{false}, false, false, true},
    };
    for (const Control& c : controls()) {
        input::reset();
        // Buttons of a pad that is not connected are ignored. It follows the reset, so each
        // control starts from the same clean input state.
        input::inject_pad_connect(2);
        int n = 0;
        // The rows form one continuous story and cannot be reordered: each starts from the held
        // state the row before it left.
        for (const Row& r : rows) {
            for (bool d : r.inject) c.inject(d);
            step();
            ++n;
            EXPECT_EQ(c.held(), r.held) << c.name << " row " << n;
            EXPECT_EQ(c.pressed(), r.pressed) << c.name << " row " << n;
            EXPECT_EQ(c.released(), r.released) << c.name << " row " << n;
        }
        input::end_step();
        EXPECT_FALSE(c.pressed() || c.released()) << c.name << ": edges end with the step";
    }
}

TEST_F(InputTest, QuietStepsKeepWhatIsHeldAndForgetTheEdges) {
    using eng::Key;
    using eng::PadButton;
    input::inject_pad_connect(0);
    input::inject_key(Key::Z, true);
    step();
    EXPECT_TRUE(input::key_pressed(Key::Z));
    // Counts as in use while a key is held or has an edge in this step. That is why it is still
    // true below in the step that releases Z, and false one step later.
    EXPECT_TRUE(input::keys_in_use());
    // A step begun again without its end: the press is over, the key still held.
    input::begin_step();
    EXPECT_FALSE(input::key_pressed(Key::Z));
    EXPECT_TRUE(input::key_held(Key::Z));
    EXPECT_TRUE(input::keys_in_use());
    // Only a pad button changes: the key stays held, with no edge of its own.
    input::inject_pad_button(0, PadButton::A, true);
    step();
    EXPECT_TRUE(input::pad_pressed(0, PadButton::A));
    EXPECT_TRUE(input::key_held(Key::Z));
    EXPECT_FALSE(input::key_pressed(Key::Z));
    // The state saved in that step brings its edge back, for that step only.
    const auto saved = input::save_state();
    step();
    EXPECT_FALSE(input::pad_pressed(0, PadButton::A));
    input::restore_state(*saved);
    EXPECT_TRUE(input::pad_pressed(0, PadButton::A));
    // The restored edge lasts no longer than a fresh one: the next step clears it, while the
    // button stays held as it was in the saved state.
    step();
    EXPECT_FALSE(input::pad_pressed(0, PadButton::A));
    EXPECT_TRUE(input::pad_held(0, PadButton::A));
    input::inject_key(Key::Z, false);
    step();
    EXPECT_TRUE(input::key_released(Key::Z));
    EXPECT_TRUE(input::keys_in_use());
    step();
    EXPECT_FALSE(input::key_released(Key::Z));
    EXPECT_FALSE(input::keys_in_use()) << "only a pad button is held";
    EXPECT_TRUE(input::pad_held(0, PadButton::A));
}

TEST_F(InputTest, WheelAndAnyKeyLastOneStep) {
    input::inject_wheel(1);
    input::inject_key(eng::Key::Q, true);
    step();
    EXPECT_TRUE(input::wheel_up());
    EXPECT_FALSE(input::wheel_down());
    EXPECT_TRUE(input::any_key_pressed());
    // Q is still down in this step, yet any_key_pressed answers false: it looks at the press, not
    // at the key being held.
    step();
    EXPECT_FALSE(input::wheel_up());
    EXPECT_FALSE(input::any_key_pressed());
}

TEST_F(InputTest, PadAxesAreClampedAndTheDeadZoneAppliesOnRead) {
    input::inject_pad_connect(1, "test pad");
    input::set_pad_deadzone(1, 0.12);
    // Values are held to -1..1, and then a size below the dead zone reads as 0. The edge itself
    // counts, so 0.12 passes. What passes is not rescaled: -0.5 stays -0.5. A value that is not a
    // number reads as 0.
    struct Case {
        double in, out;
    } cases[] = {{1.7, 1}, {-3, -1}, {0.1, 0}, {-0.11, 0}, {0.12, 0.12}, {-0.5, -0.5},
                 {std::nan(""), 0}};
    for (const Case& c : cases) {
        input::inject_pad_axis(1, eng::PadAxis::RightX, c.in);
        step();
        EXPECT_EQ(input::pad_axis(1, eng::PadAxis::RightX), c.out) << c.in;
    }
    EXPECT_EQ(input::pad_deadzone(1), 0.12);
    EXPECT_EQ(input::pad_deadzone(0), 0) << "no dead zone unless asked";
    EXPECT_EQ(input::pad_description(1), "test pad");
    // Slots just outside the range on either side, one below the first and one past the last,
    // answer 0 like a pad at rest.
    EXPECT_EQ(input::pad_axis(-1, eng::PadAxis::RightX), 0);
    EXPECT_EQ(input::pad_axis(eng::kMaxPads, eng::PadAxis::RightX), 0);
}

TEST_F(InputTest, PadDisconnectReleasesItsButtonsAndQueuesPadLost) {
    eng::SystemEvent ev{};
    input::inject_pad_connect(3);
    // Takes the event of the connection out of the queue, so the one found after the disconnect
    // can only be PadLost.
    ASSERT_TRUE(input::take_system_event(ev));
    EXPECT_EQ(ev.type, eng::SystemEvent::PadDiscovered);
    EXPECT_EQ(ev.pad, 3);
    EXPECT_FALSE(input::take_system_event(ev)) << "taken once";

    input::inject_pad_button(3, eng::PadButton::A, true);
    input::inject_pad_axis(3, eng::PadAxis::LeftX, 0.9);
    step();
    EXPECT_TRUE(input::pad_connected(3));
    EXPECT_TRUE(input::pad_held(3, eng::PadButton::A));

    input::inject_pad_disconnect(3);
    input::inject_pad_disconnect(3);  // SDL may tell twice; the game hears once
    ASSERT_TRUE(input::take_system_event(ev));
    EXPECT_EQ(ev.type, eng::SystemEvent::PadLost);
    EXPECT_EQ(ev.pad, 3);
    EXPECT_FALSE(input::take_system_event(ev));
    // The button nobody let go is released by the disconnect, and the game learns of it in the
    // next step as an ordinary release edge. Code that waits for the release does not hang on a
    // lost pad.
    step();
    EXPECT_FALSE(input::pad_connected(3));
    EXPECT_FALSE(input::pad_held(3, eng::PadButton::A));
    EXPECT_TRUE(input::pad_released(3, eng::PadButton::A));
    EXPECT_EQ(input::pad_axis(3, eng::PadAxis::LeftX), 0);
    EXPECT_EQ(input::pad_description(3), "");

    input::inject_pad_button(3, eng::PadButton::B, true);  // a late event from a gone pad
    step();
    EXPECT_FALSE(input::pad_held(3, eng::PadButton::B));
}

TEST(InputNames, KeysAndPadControlsByName) {
    using eng::Key;
    struct Case {
        const char* name;
        Key key;
    } cases[] = {{"Left", Key::Left}, {"left", Key::Left}, {"SPACE", Key::Space}, {"Enter", Key::Enter},
                 {"escape", Key::Escape}, {"a", Key::A}, {"Z", Key::Z}, {"7", Key::Num7},
                 {"Num0", Key::Num0}, {"f12", Key::F12}, {"F1", Key::F1}, {"", Key::None},
                 {"Lefty", Key::None}, {"F13", Key::None}};
    for (const Case& c : cases) EXPECT_EQ(eng::key_from_name(c.name), c.key) << c.name;
    // Goes through the Key values from 1 up to Count and back from name to key. A key added
    // without a name of its own fails here.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        EXPECT_EQ(eng::key_from_name(eng::key_name(static_cast<Key>(k))), static_cast<Key>(k)) << k;

    EXPECT_EQ(eng::pad_button_from_name("a"), eng::PadButton::A);
    EXPECT_EQ(eng::pad_button_from_name("Left_Shoulder"), eng::PadButton::LeftShoulder);
    EXPECT_EQ(eng::pad_button_from_name("dpad_right"), eng::PadButton::DpadRight);
    // An unknown button or axis name gives Count, unlike keys, where it gives None. Callers have
    // to test for Count before using the result as an index.
    EXPECT_EQ(eng::pad_button_from_name("z"), eng::PadButton::Count);
    EXPECT_EQ(eng::pad_axis_from_name("righty"), eng::PadAxis::RightY);
    EXPECT_EQ(eng::pad_axis_from_name("lefttrigger"), eng::PadAxis::TriggerLeft);
    EXPECT_EQ(eng::pad_axis_from_name("up"), eng::PadAxis::Count);
}

// A tap between two steps of the real loop reaches the key handlers as a press
// and a release in the same step, never as held.
std::vector<std::string> g_keys_seen;

// Writes down each key handler call in the order the world makes it, so a test can check which
// handlers ran and also in what order. The room below refers to this kind by its name as text.
class plat_key_watcher : public eng::Instance {
    ENGINE_KIND_DECL(plat_key_watcher)
public:
    void on_key_held(eng::Key k) override { g_keys_seen.push_back("held " + eng::key_name(k)); }
    void on_key_press(eng::Key k) override { g_keys_seen.push_back("press " + eng::key_name(k)); }
    void on_key_release(eng::Key k) override { g_keys_seen.push_back("release " + eng::key_name(k)); }
};
ENGINE_KIND(plat_key_watcher, eng::Instance)

TEST(InputInTheLoop, ATapIsPressAndReleaseInOneStep) {
    cubo_test::bare_world();
    eng::RoomDef r;
    r.name = "plat_room";
    r.file = "plat_room.room";
    eng::RoomInstanceDef d;
    d.kind = "plat_key_watcher";
    r.instances.push_back(d);
    eng::world().add_room(r);
    eng::world().start();
    // Cleared after start, so that only what the following step calls is compared.
    g_keys_seen.clear();

    // Down and up both arrive before the step. Reading just the final state would show a key at
    // rest, and the tap would be lost.
    input::inject_key(eng::Key::Space, true);
    input::inject_key(eng::Key::Space, false);
    eng::world().step();
    EXPECT_EQ(g_keys_seen, (std::vector<std::string>{"press Space", "release Space"}));
    g_keys_seen.clear();
    eng::world().step();
    EXPECT_TRUE(g_keys_seen.empty());
    eng::reset_world();
    input::reset();
}

// ----------------------------------------------------------------- window

// The window on SDL's dummy video driver: the letterbox mapping of the pointer,
// keys from two physical keys, and a virtual game controller.
class PlatformWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);  // never a real window from a test
        cubo_test::bare_world();
        eng::View& v = eng::world().view();
        // The view is moved away from the origin so that room and GUI coordinates differ, by 100
        // across and 50 down. Mixing them up would then show.
        v.x = 100;
        v.y = 50;
        ASSERT_TRUE(eng::window::open("cubo test", 1280, 360));
        // The 640 pixel frame sits in the middle of a 1280 pixel window, with a bar of 320 on each
        // side. Presenting it here gives the pointer tests their letterbox before the first event.
        eng::Canvas frame(320, 180, 2);  // 640x360: a 2:1 window letterboxes it
        eng::window::present(frame);
    }
    void TearDown() override {
        eng::window::close();
        eng::reset_world();
        input::reset();
    }
    // Taken by value because SDL_PushEvent wants a pointer to an event it may change. SDL copies
    // the event into its queue, so this local copy need not live on.
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    // Pumping hands SDL's queued events to the input layer; the step that follows makes them
    // readable. Reading straight after a push would still show the step before.
    static void pump_and_step() {
        EXPECT_TRUE(eng::window::pump_events());
        input::end_step();
        input::begin_step();
    }
};

TEST_F(PlatformWindow, PointerMapsThroughTheLetterboxIntoTheRoom) {
    struct Case {
        int wx, wy;
        double rx, ry;
    } cases[] = {{320, 0, 100, 50}, {640, 180, 260, 140}, {960, 360, 420, 230}, {0, 0, -60, 50}};
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = c.wx;
        e.motion.y = c.wy;
        push(e);
        pump_and_step();
        EXPECT_DOUBLE_EQ(input::mouse_x(), c.rx) << c.wx;
        EXPECT_DOUBLE_EQ(input::mouse_y(), c.ry) << c.wy;
        EXPECT_DOUBLE_EQ(input::mouse_gui_x(), c.rx - 100);
    }
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // The loop left the pointer at window (0, 0), so 260 can only come from the position the
    // button event itself carries, with no motion event before it.
    e.button.x = 640;
    e.button.y = 180;
    push(e);
    pump_and_step();
    EXPECT_TRUE(input::mouse_pressed());
    EXPECT_DOUBLE_EQ(input::mouse_x(), 260);
}

// What the window shows after each present, in turn: an opaque frame as it
// is, between black bars; a translucent one over black; and after a frame
// that filled the window, a narrower one still gets its bars.
TEST_F(PlatformWindow, ThePresentShowsTheFrameOverBlackBetweenBars) {
    if (eng::window::renderer_name() != "software") GTEST_SKIP() << "reads back SDL's software renderer";
    struct Case {
        const char* what;
        // Scale 2 gives a canvas of 320 x 180 and scale 4 one of 320 x 90. Shown, both are 360
        // high, but the second is 1280 wide and leaves no bars.
        int logical_w, scale;  // a frame of logical_w x 360/scale: 640x360 or 1280x360
        uint32_t colour;
        double alpha;
        uint32_t middle, left;  // shown at (640, 180) and at (0, 180)
    };
    // The order is part of the test: the third frame paints the sides, so the fourth shows black
    // at x 0 only if the bars are drawn anew. Half-transparent white over black comes to 128,
    // which is 0x80.
    const Case cases[] = {
        {"opaque, letterboxed", 320, 2, 0x112233, 1, 0xFF112233, 0xFF000000},
        {"translucent", 320, 2, 0xFFFFFF, 0.5, 0xFF808080, 0xFF000000},
        {"opaque, filling the window", 320, 4, 0x445566, 1, 0xFF445566, 0xFF445566},
        {"opaque again, letterboxed", 320, 2, 0x00FF00, 1, 0xFF00FF00, 0xFF000000},
    };
    for (const Case& c : cases) {
        eng::Canvas frame(c.logical_w, 360 / c.scale, c.scale);
        frame.clear(c.colour, c.alpha);
        eng::window::present(frame);
        const eng::Image shown = eng::window::shown();
        ASSERT_EQ(shown.w, 1280) << c.what;
        ASSERT_EQ(shown.h, 360) << c.what;
        for (auto [x, want] : {std::pair{640, c.middle}, std::pair{0, c.left}}) {
            const uint32_t got = shown.at(x, 180);
            // Red, green and blue are compared one by one, each allowed to be off by 1 for
            // rounding in the blend. The alpha byte is left out.
            for (int s : {16, 8, 0})
                EXPECT_NEAR(static_cast<int>((got >> s) & 255), static_cast<int>((want >> s) & 255), 1)
                    << c.what << " at x " << x << std::hex << ": 0x" << got;
        }
    }
}

// A window made larger shows the frame at the largest whole multiple that
// fits, centred between black bars, its pixels square; the pointer comes
// back through the same box. Made smaller than the frame, it shrinks it to
// fit.
TEST_F(PlatformWindow, AGrownWindowShowsWholeMultiplesAndMapsThePointerBack) {
    // 1400 / 640 and 800 / 360 are both a little over 2, so the frame is shown at twice its size,
    // 1280 x 720. What is left over is split evenly: 60 on the left and right, 40 above and below.
    eng::window::set_size(1400, 800);
    pump_and_step();
    eng::Canvas frame(320, 180, 2);
    frame.clear(0x00FF00, 1);
    frame.fill_rect(0, 0, 1, 1, 0xFF0000, 1, eng::Blend::Normal);  // one room pixel, 2 x 2 in the frame
    eng::window::present(frame);
    // Only the reading back of pixels depends on the software renderer. The pointer checks after
    // it run with any renderer.
    if (eng::window::renderer_name() == "software") {
        const eng::Image shown = eng::window::shown();
        ASSERT_EQ(shown.w, 1400);
        ASSERT_EQ(shown.h, 800);
        struct Point {
            int x, y;
            uint32_t want;
        };
        // Twice the frame, 1280 x 720, from (60, 40); the red corner 4 x 4.
        for (const Point& p : {Point{59, 400, 0xFF000000}, Point{60, 400, 0xFF00FF00}, Point{1339, 400, 0xFF00FF00},
                               Point{1340, 400, 0xFF000000}, Point{700, 39, 0xFF000000}, Point{700, 759, 0xFF00FF00},
                               Point{63, 43, 0xFFFF0000}, Point{64, 43, 0xFF00FF00}})
            EXPECT_EQ(shown.at(p.x, p.y), p.want) << p.x << "," << p.y;
    }
    // One room pixel now covers 4 window pixels, scale 2 in the canvas times 2 in the window.
    // Window (700, 400) is 160 and 90 room pixels into the frame, which with the view's corner
    // gives (260, 140).
    struct Case {
        int wx, wy;
        double rx, ry;
    } cases[] = {{60, 40, 100, 50}, {700, 400, 260, 140}, {1340, 760, 420, 230}};
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = c.wx;
        e.motion.y = c.wy;
        push(e);
        pump_and_step();
        EXPECT_DOUBLE_EQ(input::mouse_x(), c.rx) << c.wx;
        EXPECT_DOUBLE_EQ(input::mouse_y(), c.ry) << c.wy;
    }
    // Now smaller than the 640 x 360 frame, so no whole multiple fits. It is halved to 320 x 180,
    // with bars of 10 above and below, and one window pixel is one room pixel.
    eng::window::set_size(320, 200);
    pump_and_step();
    // The frame is presented again after the resize, so that the pointer is checked against the
    // box for the new size.
    eng::window::present(frame);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 160;  // the middle of 320 x 180 from (0, 10)
    e.motion.y = 100;
    push(e);
    pump_and_step();
    EXPECT_DOUBLE_EQ(input::mouse_x(), 260);
    EXPECT_DOUBLE_EQ(input::mouse_y(), 140);
}

// The render scale a window follows: the whole multiple of the view that
// fills it best, from 1 up to the largest.
TEST(WindowScale, TheLargestWholeMultipleThatFits) {
    struct Case {
        // The tighter side decides, rounded down: 1920 x 1050 would allow 6 across but only 5 down
        // (1050 / 180 is 5.8). The result is kept within 1 and 8: 100 x 50 would give 0 and is
        // raised to 1, while 10000 x 10000 would give 31 and is cut to 8.
        int w, h, want;
    } cases[] = {{640, 360, 2}, {1400, 800, 4}, {1920, 1080, 6}, {1920, 1050, 5}, {2560, 1080, 6},
                 {639, 359, 1}, {100, 50, 1}, {10000, 10000, 8}, {0, 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(eng::window::render_scale_for(c.w, c.h, 320, 180, 8), c.want) << c.w << "x" << c.h;
}

TEST_F(PlatformWindow, BothShiftsMakeOneKeyAndATouchIsAClick) {
    // Fills in only the scancode, the physical place of the key, which is what tells the left
    // shift from the right one.
    auto key = [](SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        push(e);
    };
    key(SDL_SCANCODE_LSHIFT, true);
    key(SDL_SCANCODE_RSHIFT, true);
    key(SDL_SCANCODE_7, true);
    pump_and_step();
    EXPECT_TRUE(input::key_pressed(eng::Key::Shift));
    EXPECT_TRUE(input::key_pressed(eng::Key::Num7));
    key(SDL_SCANCODE_LSHIFT, false);
    pump_and_step();
    EXPECT_TRUE(input::key_held(eng::Key::Shift)) << "the right shift still holds it";
    key(SDL_SCANCODE_RSHIFT, false);
    pump_and_step();
    EXPECT_TRUE(input::key_released(eng::Key::Shift));

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 4;
    // SDL gives touch positions as fractions of the window, so the middle is (640, 180) in pixels
    // and lands at room (260, 140), as a mouse click there would.
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.5f;
    push(f);
    pump_and_step();
    EXPECT_TRUE(input::mouse_pressed());
    EXPECT_DOUBLE_EQ(input::mouse_x(), 260);
    EXPECT_DOUBLE_EQ(input::mouse_y(), 140);
    // The same event is used again and so keeps its finger id, which ties the lift to the touch
    // that began the click.
    f.type = SDL_FINGERUP;
    push(f);
    pump_and_step();
    EXPECT_TRUE(input::mouse_released());
}

TEST_F(PlatformWindow, AGameControllerGetsASlotAndLosingItReleasesItsButtons) {
    // Gives a device index, or a negative number if it fails. The counts follow SDL's controller
    // layout, so the button and axis numbers set below are its controller constants.
    int dev = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    if (dev < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    // The dummy window never has focus, and SDL drops pad input of unfocused windows.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    pump_and_step();
    eng::SystemEvent ev{};
    ASSERT_TRUE(input::take_system_event(ev));
    EXPECT_EQ(ev.type, eng::SystemEvent::PadDiscovered);
    EXPECT_EQ(ev.pad, 0);
    ASSERT_TRUE(input::pad_connected(0));

    // SDL finds a joystick by instance id only once it has been opened, so a result that is not
    // null also shows that the pump opened the new pad.
    SDL_Joystick* js = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(dev));
    ASSERT_NE(js, nullptr);
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
    // The lowest 16-bit value lies one further from zero than the highest, 32767, and still has to
    // read as exactly -1.
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_RIGHTX, -32768);
    pump_and_step();
    EXPECT_TRUE(input::pad_pressed(0, eng::PadButton::DpadUp));
    EXPECT_EQ(input::pad_axis(0, eng::PadAxis::RightX), -1);

    // Detached while the d-pad button is still down, so the release checked below can only come
    // from losing the pad.
    SDL_JoystickDetachVirtual(dev);
    pump_and_step();
    ASSERT_TRUE(input::take_system_event(ev));
    EXPECT_EQ(ev.type, eng::SystemEvent::PadLost);
    EXPECT_EQ(ev.pad, 0);
    EXPECT_FALSE(input::pad_connected(0));
    EXPECT_TRUE(input::pad_released(0, eng::PadButton::DpadUp));
}

TEST(PlatformDisplay, HeadlessRunsAnswerWithTheView) {
    cubo_test::bare_world();
    // The answers below are those given with no window, so a window left open by an earlier test
    // would make them meaningless. Sizes then come from the view's port.
    ASSERT_FALSE(eng::window::is_open());
    EXPECT_EQ(eng::window::window_width(), eng::world().view().port_w);
    EXPECT_EQ(eng::window::display_height(), eng::world().view().port_h);
    EXPECT_FALSE(eng::window::fullscreen());
    EXPECT_EQ(eng::window::orientation(), "Horizontal Screen");
}

}  // namespace
