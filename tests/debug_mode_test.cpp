// The hidden debug mode, driven through the real step loop: the K+J+Z chord
// and its key order, the screenshots it saves in the working folder, and the
// digit keys that act on the level in play.
#include "core/debug_mode.h"

#include <filesystem>
#include <fstream>

#include "core/core_data.h"
#include "core/debug_readouts.h"
#include "engine/assets/assets.h"
#include "level/collectible.h"
#include "level/cubo_goal.h"
#include "level/cubo_player.h"
#include "level/level_finisher.h"
#include "level/level_records.h"
#include "level_map.h"
#include "pause/pause.h"
#include "special/special_level_cubo.h"
#include "test_world.h"

using namespace cubo_test;

namespace {

// Runs the test in a fresh working folder, where the screenshots go.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& dir) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~WorkingFolder() { std::filesystem::current_path(before_); }

private:
    std::filesystem::path before_;
};

class DebugMode : public ::testing::Test {
protected:
    TempDir dir, work;
    // The game runs on the gamepad platform: the debug keys test none.
    void SetUp() override { boot_game(dir.path(), "", {{"--platform", "1"}}); }
    CoreData& core() { return core_data(); }
    level_records& records() { return *eng::first<level_records>(); }
    static void down(eng::Key k) { eng::input::inject_key(k, true); }
    static void up(eng::Key k) { eng::input::inject_key(k, false); }
    // Presses the keys in this order, one a step, and keeps them held.
    static void hold(std::initializer_list<eng::Key> keys) {
        for (eng::Key k : keys) {
            down(k);
            eng::world().step();
        }
    }
    void chord() {
        hold({eng::Key::K, eng::Key::Z, eng::Key::J});
        for (eng::Key k : {eng::Key::K, eng::Key::Z, eng::Key::J}) up(k);
        eng::world().step();
    }
};

// The mode toggles when J goes down while K and Z are held, and only then;
// each key down counts one more key held and each release one fewer.
TEST_F(DebugMode, TheChordTogglesOnlyWhenJComesLast) {
    using eng::Key;
    struct Case {
        const char* name;
        std::vector<Key> order;
        double debug_after;
    };
    const Case cases[] = {
        {"K, Z, then J", {Key::K, Key::Z, Key::J}, 1},
        {"Z, K, then J", {Key::Z, Key::K, Key::J}, 1},
        {"J first", {Key::J, Key::K, Key::Z}, 0},
        {"K last", {Key::Z, Key::J, Key::K}, 0},
        {"J with one of them", {Key::K, Key::J}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Key k : c.order) {
            down(k);
            eng::world().step();
        }
        EXPECT_EQ(core().activate_debug_mode_variable, static_cast<double>(c.order.size()));
        EXPECT_EQ(core().Debug, c.debug_after);
        EXPECT_EQ(eng::count<screenshot_taker>(), c.debug_after == 1 ? 1 : 0);
        for (Key k : c.order) up(k);
        eng::world().step();
        EXPECT_EQ(core().activate_debug_mode_variable, 0);
        core().Debug = 0;
        eng::destroy_all<screenshot_taker>();
    }
    // J released and pressed again while K and Z stay down turns it off.
    hold({Key::K, Key::Z, Key::J});
    ASSERT_EQ(core().Debug, 1);
    up(Key::J);
    eng::world().step();
    down(Key::J);
    eng::world().step();
    EXPECT_EQ(core().Debug, 0);
    EXPECT_EQ(eng::count<screenshot_taker>(), 0);
}

// P saves the frame of its step as Screenshots/Screenshot_N.png in the working
// folder, made when missing. Numbers start at 0 whenever the mode comes on, so
// the first screenshot after the mode was turned off and on replaces number 0.
TEST_F(DebugMode, ScreenshotsAreNumberedFromZeroEachTimeTheModeComesOn) {
    WorkingFolder in(work.path());
    enter_map("Shots", {"#####", "#P..#", "#####"});
    tap(eng::Key::P);  // the mode is off: no screenshot
    EXPECT_FALSE(std::filesystem::exists("Screenshots"));
    chord();
    tap(eng::Key::P);
    tap(eng::Key::P);
    const std::filesystem::path folder = std::filesystem::path(work.path()) / "Screenshots";
    ASSERT_TRUE(std::filesystem::exists(folder / "Screenshot_0.png"));
    ASSERT_TRUE(std::filesystem::exists(folder / "Screenshot_1.png"));
    eng::Image shot;
    ASSERT_TRUE(eng::assets::read_png((folder / "Screenshot_0.png").string(), shot));
    EXPECT_EQ(shot.w, 120);  // the frame: the view at the render scale
    EXPECT_EQ(shot.h, 72);
    const uint32_t wall = shot.px[static_cast<size_t>(shot.w) * 6 + 6];
    EXPECT_NE(wall & 0xFFFFFF, 0u) << "the walls were drawn";

    // A stand-in for number 0 shows whether the next P writes over it.
    std::ofstream(folder / "Screenshot_0.png") << "an older screenshot";
    chord();  // off
    chord();  // on again: numbering from 0
    EXPECT_EQ(eng::first<screenshot_taker>()->screenshot_number, 0);
    tap(eng::Key::P);
    EXPECT_TRUE(eng::assets::read_png((folder / "Screenshot_0.png").string(), shot)) << "replaced";
    EXPECT_FALSE(std::filesystem::exists(folder / "Screenshot_2.png"));
    EXPECT_EQ(eng::first<screenshot_taker>()->screenshot_number, 1);
}

// The digit keys act on the level in play only while the mode is on.
TEST_F(DebugMode, DigitKeysChangeTheAttemptAndOpenReadOuts) {
    using eng::Key;
    struct Case {
        const char* name;
        double debug;
        std::vector<Key> keys;
        double moves_after, blocks_after;
        int level_readouts, unlocked_readouts;
    };
    const Case cases[] = {
        {"2 with 7 moves", 1, {Key::Num2}, -993, 2, 0, 0},
        {"3", 1, {Key::Num3}, 7, -998, 0, 0},
        {"2 while off", 0, {Key::Num2}, 7, 2, 0, 0},
        {"8 twice, 7 once", 1, {Key::Num8, Key::Num8, Key::Num7}, 7, 2, 2, 1},
        {"8 while off", 0, {Key::Num8}, 7, 2, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter_map("Digits" + std::to_string(n++), {"#####", "#P..#", "#####"});
        core().Debug = c.debug;
        records().player_number_moves = 7;
        records().player_number_blocks_destroyed = 2;
        for (Key k : c.keys) tap(k);
        EXPECT_EQ(records().player_number_moves, c.moves_after);
        EXPECT_EQ(records().player_number_blocks_destroyed, c.blocks_after);
        EXPECT_EQ(eng::count<CHECKcurrent_level>(), c.level_readouts);
        EXPECT_EQ(eng::count<CHECKnumber_levels_unlocked>(), c.unlocked_readouts);
    }
}

// 5 puts the player and every copycat on the goal in one step and charges 100
// moves and 100 walls: the goal takes them all and the level is finished. 1
// brings the key to the player cube, which takes it.
TEST_F(DebugMode, FiveFinishesTheLevelAndOneFetchesTheKey) {
    enter_map("Five", {"#########", "#P..Y..R#", "#.......#", "#K....G.#", "#########"});
    core().Debug = 1;
    const cubo_goal& goal = *eng::first<cubo_goal>();
    ASSERT_EQ(goal.cubo_count, 3);
    tap(eng::Key::Num1);
    eng::world().step();
    EXPECT_EQ(records().collectible_collected, 1);
    tap(eng::Key::Num5);
    EXPECT_EQ(goal.cubo_count, 0);
    EXPECT_EQ(eng::first<level_finisher>()->show_level_score, 1);
    EXPECT_EQ(records().player_number_moves, 100);
    EXPECT_EQ(records().player_number_blocks_destroyed, 100);
}

// On a special level 5 also fills the formation, so the goal takes the
// formation cube.
TEST_F(DebugMode, FiveFillsTheFormationOnASpecialLevel) {
    enter_map("Formation", {"#######", "#.....#", "#...G.#", "#######"});
    auto* cube = eng::create<special_level_cubo>(24, 12);  // it makes its eight slots
    core().Debug = 1;
    tap(eng::Key::Num5);
    eng::for_each<special_level_attacherB>([](special_level_attacherB& s) { EXPECT_EQ(s.activated, 1); });
    EXPECT_EQ(cube->level_finished, 1);
    EXPECT_EQ(records().player_number_moves, 100);
}

// The pause freezes the cubes, the goal and the key, but not CoreData or the
// attempt's records: the chord still works, 2 and 8 still act, and 5 and 1
// find nothing to move and charge nothing.
TEST_F(DebugMode, DuringThePauseOnlyTheRecordsAndTheReadOutsAnswer) {
    enter_map("Paused", {"#######", "#P.K.G#", "#######"});
    // Frozen pieces are not found by kind: they are held from before.
    const cubo_player& cube = *eng::first<cubo_player>();
    const collectible& key = *eng::first<collectible>();
    const double cube_x = cube.x, key_x = key.x;
    tap(eng::Key::M);  // the gamepad build's pause key
    auto frozen = [] {
        const class pause* p = eng::first<class pause>();
        return p && p->surface_is_drawn == 1;
    };
    for (int i = 0; i < 90 && !frozen(); ++i) eng::world().step();
    ASSERT_TRUE(frozen()) << "the level never froze";
    chord();
    ASSERT_EQ(core().Debug, 1);
    ASSERT_FALSE(cube.active());
    records().player_number_moves = 7;
    for (eng::Key k : {eng::Key::Num5, eng::Key::Num1, eng::Key::Num2, eng::Key::Num8}) tap(k);
    EXPECT_EQ(cube.x, cube_x);
    EXPECT_EQ(key.x, key_x);
    EXPECT_EQ(records().player_number_moves, -993) << "5 charged nothing, 2 took its 1000";
    EXPECT_EQ(records().player_number_blocks_destroyed, 0);
    EXPECT_EQ(eng::count<CHECKcurrent_level>(), 1);
    EXPECT_EQ(eng::first<level_finisher>()->show_level_score, 0);
}

}  // namespace
