// The command line as a script uses it: values it cannot use are refused with
// a message and a failing exit code, data folders are the ones typed, and a
// headless run keeps away from the player's own save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/requests.h"
#include "engine/io/files.h"
#include "engine/run/runner.h"
#include "engine/world/world.h"
#include "test_world.h"

using namespace cubo_test;
namespace fs = std::filesystem;

namespace {

// Parses a command line as main does; returns false when it would exit.
bool parse(std::vector<std::string> args, eng::RunOptions& o, int& code) {
    args.insert(args.begin(), "cubo");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return eng::parse_args(static_cast<int>(argv.size()), argv.data(), o, code);
}

// Runs the game as main does, with what it wrote on stderr.
int run(std::vector<std::string> args, std::string& err) {
    eng::RunOptions o;
    int code = 0;
    testing::internal::CaptureStderr();
    if (parse(std::move(args), o, code)) code = eng::run(o);
    err = testing::internal::GetCapturedStderr();
    return code;
}

// Works in another folder for the life of the guard.
struct InFolder {
    fs::path before = fs::current_path();
    explicit InFolder(const std::string& dir) { fs::current_path(dir); }
    ~InFolder() { fs::current_path(before); }
};

TEST(CommandLine, ValuesOutOfRangeAreRefusedWithTheirMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;  // empty: accepted
    };
    const Case cases[] = {
        {{"--steps", "99999999999999999999"}, "--steps wants a whole number from 0 to"},
        {{"--steps", "-1"}, "--steps wants a whole number"},
        {{"--dump", "99999999999999999999:out.json"}, "--dump wants STEP:FILE"},
        {{"--scale", "nan"}, "--scale wants a number from 1 to 8, not 'nan'"},
        {{"--scale", "0.5"}, "--scale wants a number from 1 to 8, not '0.5'"},
        {{"--scale", "inf"}, "--scale wants a number from 1 to 8"},
        {{"--scale", "9"}, "--scale wants a number from 1 to 8"},
        {{"--scale", "2x"}, "--scale wants a number from 1 to 8"},
        {{"--threads", "0"}, "--threads wants a whole number from 1 to 16, not '0'"},
        {{"--threads", "17"}, "--threads wants a whole number from 1 to 16"},
        {{"--threads", "two"}, "--threads wants a whole number from 1 to 16"},
        {{"--scale", "1.5", "--steps", "9223372036854775807"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        eng::RunOptions o;
        int code = -1;
        testing::internal::CaptureStderr();
        const bool goes_on = parse(c.args, o, code);
        const std::string err = testing::internal::GetCapturedStderr();
        if (*c.message) {
            EXPECT_FALSE(goes_on);
            EXPECT_EQ(code, 2);
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
        } else {
            EXPECT_TRUE(goes_on) << err;
            EXPECT_EQ(o.render_scale, 1.5);
        }
    }
}

// A headless run given a value the game cannot use says so and exits with 2,
// so that a script can tell; with good values the same run succeeds.
TEST(CommandLine, HeadlessRunsEndWithCode2AfterABadValue) {
    TempDir dir;
    fs::create_directory(dir.file("a_folder"));
    std::ofstream(dir.file("huge.txt")) << "1 key right\n";
    fs::resize_file(dir.file("huge.txt"), 64u << 20);  // sparse: no disk taken
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {{"--level", "99"}, 2, "--level must be a level from 1 to 63"},
        {{"--level", "99999999999999999999"}, 2, "--level must be a level"},
        {{"--mode", "3"}, 2, "--mode must be 1 or 2, not '3'"},
        {{"--platform", "7"}, 2, "--platform 7 is not 0, 1 or 2"},
        {{"--room", "Nowhere"}, 2, "room 'Nowhere' does not exist"},
        {{"--input", dir.file("a_folder")}, 2, "cannot read input script"},
        {{"--input", dir.file("missing.txt")}, 2, "cannot read input script"},
        {{"--input", dir.file("huge.txt")}, 2, "huge.txt: larger than 4 MB"},
        {{"--input", dir.file("pipe")}, 2, "pipe: not a regular file"},
        {{"--input", "/dev/zero"}, 2, "/dev/zero: not a regular file"},
        {{"--level", "3", "--platform", "0", "--room", "Menu"}, 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--steps", "2", "--save-dir", dir.path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::string err;
        EXPECT_EQ(run(args, err), c.code) << err;
        if (*c.message) {
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

// A relative data folder is the one in the working folder when it is there,
// whatever its name; the source tree serves only a name the working folder
// lacks, and a message names the folder as it was typed.
TEST(CommandLine, RelativeDataFoldersAreTheOnesTyped) {
    TempDir dir;
    fs::create_directory(dir.file("levels"));
    std::ofstream(dir.file("levels/order.txt")) << "Only_Room\n";
    std::ofstream(dir.file("levels/Only_Room.room")) << "size 320 180\n";
    fs::create_directory(dir.file("empty"));
    InFolder here(dir.path());
    struct Case {
        const char* rooms;
        bool boots;
        const char* room;     // a room the run then has
        const char* message;  // on stderr
    };
    const Case cases[] = {
        {"levels", true, "Only_Room", ""},
        {"rooms", true, "Level_1", ""},  // not here: the source tree's
        {"levelz", false, "", "levelz/order.txt is missing"},
        {"empty", false, "", "empty/order.txt is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rooms);
        eng::RunOptions o;
        o.headless = true;
        o.save_dir = dir.file("save");
        o.rooms_dir = c.rooms;
        testing::internal::CaptureStderr();
        const bool booted = eng::boot_engine(o);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(booted, c.boots) << err;
        if (c.boots) {
            EXPECT_TRUE(eng::world().room_exists(c.room));
        }
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(err.find(CUBO_SOURCE_DIR), std::string::npos) << err;
    }
}

// Every argument of a script's line is checked as its event reads it: a pad
// that is no whole number, an unknown button or axis, a value or a place that
// is no number is named with its line and skipped, never read as another.
TEST(CommandLine, ScriptLinesWithArgumentsTheirEventCannotUseAreSkipped) {
    struct Case {
        const char* line;
        const char* message;  // empty: taken
    };
    const Case cases[] = {
        {"1 pad_connect 0", ""},
        {"1 pad_connect 7 \"Arcade stick\"", ""},
        {"1 pad_down 1 dpad_up", ""},
        {"1 pad_axis 2 lefty -0.5", ""},
        {"1 mouse_move 10.5 -3", ""},
        {"1 pad_connect abc", "pad 'abc' is not a whole number from 0 to 7; skipped"},
        {"1 pad_connect 1x", "pad '1x' is not a whole number"},
        {"1 pad_connect 2.9", "pad '2.9' is not a whole number"},
        {"1 pad_connect 8", "pad '8' is not a whole number from 0 to 7"},
        {"1 pad_disconnect -1", "pad '-1' is not a whole number"},
        {"1 pad_connect 0 a b", "'pad_connect' takes a pad and, after it, a name; skipped"},
        {"1 pad_down 0 jump", "unknown pad button 'jump'; skipped"},
        {"1 pad_up x a", "pad 'x' is not a whole number"},
        {"1 pad_axis 0 sideways 0.5", "unknown pad axis 'sideways'; skipped"},
        {"1 pad_axis 0 leftx half", "'half' is not a number; skipped"},
        {"1 pad_axis 0 leftx nan", "'nan' is not a number"},
        {"1 click 1x 2", "'1x' is not a number; skipped"},
        {"1 wheel left", "wheel goes up or down, not 'left'; skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        testing::internal::CaptureStderr();
        const auto events = eng::parse_script(std::string("\n") + c.line + "\n", "s.txt");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(events.size(), *c.message ? 0u : 1u);
        if (*c.message) {
            EXPECT_NE(err.find(std::string("s.txt:2: ") + c.message), std::string::npos) << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

// A dump or a screenshot that cannot be written is named and ends a headless
// run with 2 once its steps have run, so a script never takes it for written.
// A screenshot never replaces what is not a regular file: a link stays a link
// (and its file untouched), a pipe a pipe.
TEST(CommandLine, OutputsThatCannotBeWrittenEndTheRunWith2) {
    TempDir dir;
    std::ofstream(dir.file("kept.png")) << "mine";
    fs::create_symlink(dir.file("kept.png"), dir.file("link.png"));
    ASSERT_EQ(::mkfifo(dir.file("pipe.png").c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--dump", "1:/dev/full"}, "cannot write dump /dev/full: No space left on device"},
        {{"--dump", "1:" + dir.file("no/such/folder/d.json")}, "cannot write dump"},
        {{"--screenshot", "1:" + dir.file("link.png")}, "link.png: it is there and is not a regular file"},
        {{"--screenshot", "1:" + dir.file("pipe.png")}, "pipe.png: it is there and is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        std::vector<std::string> args = {"--headless", "--steps", "3", "--save-dir", dir.path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string err;
        EXPECT_EQ(run(args, err), 2) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    EXPECT_TRUE(fs::is_symlink(dir.file("link.png")));
    EXPECT_EQ(fs::file_size(dir.file("kept.png")), 4u);
    EXPECT_TRUE(fs::is_fifo(dir.file("pipe.png")));
    std::string err;
    EXPECT_EQ(run({"--headless", "--steps", "1", "--save-dir", dir.path(), "--dump", "1:" + dir.file("d.json"),
                   "--screenshot", "1:" + dir.file("kept.png")}, err), 0) << err;
    EXPECT_GT(fs::file_size(dir.file("kept.png")), 4u) << "a regular file is replaced as before";
}

// Rooms, the legend and the save are read whole only when they are regular
// files of a size that any of the game's own could have: a pipe would hold
// the start, a device or a file of gigabytes fill the memory.
TEST(CommandLine, DataFilesThatAreNoRegularFileOrTooLargeAreRefused) {
    TempDir dir;
    fs::create_directory(dir.file("rooms"));
    std::ofstream(dir.file("rooms/order.txt")) << "Huge_Room\nSmall_Room\n";
    std::ofstream(dir.file("rooms/Small_Room.room")) << "size 320 180\n";
    std::ofstream(dir.file("rooms/Huge_Room.room")) << "size 320 180\n";
    fs::resize_file(dir.file("rooms/Huge_Room.room"), 64u << 20);
    ASSERT_EQ(::mkfifo(dir.file("rooms/legend.txt").c_str(), 0600), 0);
    std::ofstream(dir.file("GameSaved_Data")) << "[CoreData_Values]\n";
    fs::resize_file(dir.file("GameSaved_Data"), 64u << 20);
    eng::RunOptions o;
    o.headless = true;
    o.save_dir = dir.path();
    o.rooms_dir = dir.file("rooms");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(eng::boot_engine(o));
    eng::Ini ini;
    ini.open("GameSaved_Data");
    ini.close();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(eng::world().room_exists("Small_Room"));
    EXPECT_FALSE(eng::world().room_exists("Huge_Room"));
    for (const char* line : {"Huge_Room.room: cannot be read (larger than 4 MB); room left out",
                             "legend.txt: cannot be read (not a regular file)",
                             "GameSaved_Data exists but cannot be read (larger than 4 MB)"})
        EXPECT_NE(err.find(line), std::string::npos) << err;
    EXPECT_EQ(fs::file_size(dir.file("GameSaved_Data")), 64u << 20) << "an unread save is left as it is";
}

// The game does not start without the manifest of its assets: not in a
// folder that is not there, nor in one without it, where every room that
// names a sprite would be refused and the first room left would start.
TEST(CommandLine, AnAssetsFolderWithoutItsManifestStopsTheStart) {
    TempDir dir;
    fs::create_directory(dir.file("empty"));
    InFolder here(dir.path());
    for (const char* folder : {"nowhere", "empty"}) {
        SCOPED_TRACE(folder);
        std::string err;
        EXPECT_EQ(run({"--headless", "--steps", "2", "--save-dir", dir.file("save"), "--assets", folder}, err), 1);
        EXPECT_EQ(err, std::string("cubo: ") + folder + " is no assets folder: " + folder +
                           "/manifest.txt cannot be read (No such file or directory)\n");
    }
}

// Without --save-dir a headless run saves into a fresh folder of its own,
// never into the player's; each boot gets a new one and the old one goes.
TEST(CommandLine, HeadlessRunsSaveIntoAFreshFolderOfTheirOwn) {
    TempDir home;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string kept_xdg = xdg ? xdg : "";
    ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    eng::RunOptions o;
    o.headless = true;
    ASSERT_TRUE(eng::boot_engine(o));
    const std::string first = eng::files::storage_dir();
    eng::world().start();
    eng::create<save_game_request>(0, 0);
    EXPECT_TRUE(fs::exists(first + "/GameSaved_Data"));
    EXPECT_EQ(fs::path(first).parent_path(), fs::temp_directory_path());
    EXPECT_TRUE(fs::is_empty(home.path())) << "the player's folder is left alone";

    ASSERT_TRUE(eng::boot_engine(o));
    EXPECT_NE(eng::files::storage_dir(), first);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::is_empty(eng::files::storage_dir()));
    if (xdg) ::setenv("XDG_DATA_HOME", kept_xdg.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

// --save-dir may name any folder: a run clears only what its own saves left
// there, never the player's files that merely look like temporaries.
TEST(CommandLine, ARunInAFolderOfOtherFilesClearsOnlyTheGamesLeftovers) {
    TempDir dir;
    const std::string ended = "2147483646";  // above any pid the system hands out
    for (const std::string& name : {std::string("notes.tmp"), "draft.tmp-" + ended + "-1",
                                    std::string("GameSaved_Data.tmp"), "GameSaved_Data.tmp-" + ended + "-0"})
        std::ofstream(dir.file(name)) << "mine";
    std::string err;
    ASSERT_EQ(run({"--headless", "--platform", "0", "--steps", "5", "--save-dir", dir.path()}, err), 0)
        << err;
    EXPECT_TRUE(fs::exists(dir.file("notes.tmp")));
    EXPECT_TRUE(fs::exists(dir.file("draft.tmp-" + ended + "-1")));
    EXPECT_FALSE(fs::exists(dir.file("GameSaved_Data.tmp")));
    EXPECT_FALSE(fs::exists(dir.file("GameSaved_Data.tmp-" + ended + "-0")));
}

// A save folder that cannot be searched is said to be so, not silently taken
// for a folder without a save.
TEST(CommandLine, AnUnsearchableSaveFolderIsReported) {
    TempDir dir;
    fs::create_directory_symlink(dir.file("loop"), dir.file("loop"));
    std::ofstream(dir.file("a_file")) << "x";
    fs::create_directory(dir.file("locked"));
    fs::permissions(dir.file("locked"), fs::perms::none);
    std::vector<std::string> folders = {dir.file("loop"), dir.file("a_file")};
    if (::geteuid() != 0) folders.push_back(dir.file("locked"));  // root searches any folder
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        testing::internal::CaptureStderr();
        eng::files::set_storage_dir(folder);
        (void)testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(eng::files::exists("GameSaved_Data"));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("cannot look for " + folder + "/GameSaved_Data"), std::string::npos)
            << err;
    }
    fs::permissions(dir.file("locked"), fs::perms::owner_all);
}

}  // namespace

// A room entered from the command line is built as the game would build it:
// on the game that --mode chose and with the words of the player's language.
TEST(CommandLine, ARoomEnteredFromTheCommandLineHasTheChosenGameAndItsWords) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        const char* menu_fields;  // of the level select, as the dump writes them
    };
    const Case cases[] = {
        {{"--room", "Menu"}, "\"max_number_worlds\": 7"},
        {{"--mode", "2", "--room", "Menu"}, "\"max_number_worlds\": 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu_fields);
        std::vector<std::string> args = {"--headless", "--steps", "0", "--save-dir", dir.path(),
                                         "--dump", "0:" + dir.file("menu.json")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string err;
        ASSERT_EQ(run(args, err), 0) << err;
        std::ifstream dump(dir.file("menu.json"));
        std::string line, menu, back;
        while (std::getline(dump, line)) {
            if (line.find("\"kind\": \"level_select\"") != std::string::npos) menu = line;
            if (line.find("\"kind\": \"back_button\"") != std::string::npos) back = line;
        }
        EXPECT_NE(menu.find(c.menu_fields), std::string::npos) << menu;
        EXPECT_NE(back.find("\"btn_text\": [\"back\"]"), std::string::npos) << back;
    }
}

// The saved music volume holds however the run starts: a level or a room
// entered before the first step fades its music to the saved gain, not to the
// full gain a fresh store starts with.
TEST(CommandLine, ARoomEnteredFromTheCommandLinePlaysItsMusicAtTheSavedVolume) {
    struct Case {
        std::vector<std::string> args;
        const char* music;
    };
    const Case cases[] = {
        {{"--platform", "0", "--level", "1"}, "music_world_01"},
        {{"--level", "20"}, "music_world_02"},
        {{"--room", "Title_Screen"}, "music_title_screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.music);
        TempDir dir;
        std::ofstream(dir.file("GameSaved_Data")) << "[CoreData_Values]\nmusic_volume=5\n";
        std::vector<std::string> args = {"--headless", "--steps", "1", "--save-dir", dir.path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string err;
        ASSERT_EQ(run(args, err), 0) << err;
        const eng::Sound* music = eng::assets::sound(c.music);
        EXPECT_TRUE(eng::audio::is_playing(music));
        EXPECT_EQ(eng::audio::gain_target(music), 0.5);
    }
}
