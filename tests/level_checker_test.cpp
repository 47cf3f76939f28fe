// The level checker on every shipped level: each holds a finish with all
// three stars within its targets, and no finish of any kind beats its moves
// target, save the levels known to be beaten, whose figures are asserted as
// the checker finds them until their redesign. Every finish the checker
// reports is played again from a fresh start through the input script it
// gives, which must reach the board with the same counts: the search runs on
// snapshots, the replay on nothing but the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/core_data.h"
#include "core/rules.h"
#include "engine/run/runner.h"
#include "engine/world/world.h"
#include "level/level_records.h"
#include "levelselect/command_line_level.h"
#include "scoreboard/score_board_stage_complete.h"
#include "test_world.h"
#include "tools/level_checker.h"

using namespace cubo_test;
using level_check::CheckOptions;
using level_check::Finish;
using level_check::LevelReport;

namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Levels whose moves target a finish beats today, with the fewest counted
// moves the test's search finds (the view switch included). A level leaves
// this table when its target holds.
const std::map<int, double> kBeatenTargets = {};
// And those the full search without the view switch beats with presses
// timed while a cube slides (none today; with the view switch, a view press
// mid-slide finishes level 6 in 3).
const std::map<int, double> kBeatenWithTiming = {};

void expect_replays(const LevelReport& r, const Finish& f, const char* which,
                    const CheckOptions& o = {}) {
    SCOPED_TRACE(std::string(which) + " finish of " + r.room);
    ASSERT_TRUE(f.found);
    // The script is the whole run's input, from its first step.
    const long last = std::stol(f.script.back());
    const level_check::Replay got = level_check::replay_script(r.level, r.room, f.script, last + 300, o);
    EXPECT_TRUE(got.board) << "the script never reached the board";
    EXPECT_EQ(got.moves, f.moves);
    EXPECT_EQ(got.blocks, f.blocks);
    EXPECT_EQ(got.key == 1, f.key);
    // In the very step the search took the last cube in: a press that the
    // search lands a step away from its script line shows here.
    EXPECT_FALSE(level_check::replay_script(r.level, r.room, f.script, f.finish_step - 1, o).finished)
        << "finished before step " << f.finish_step;
    EXPECT_TRUE(level_check::replay_script(r.level, r.room, f.script, f.finish_step, o).finished)
        << "not finished in step " << f.finish_step;
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

// Presses while every cube rests: the whole game for a level with one cube
// (keys reach no sliding cube), and the timing-free part of it where
// copycats move too, which is enough to show a target solvable or beaten.
TEST_P(ShippedLevel, HoldsItsTargetsOrIsAKnownBeatenOne) {
    const int n = GetParam();
    CheckOptions o;
    o.rest_presses_only = true;
    o.shots = false;  // searched to the end by the kept proofs
    // Level 31's belts and pads make its search with the view keys outgrow
    // the bound below: searched without them until that search is made small.
    if (n == 31) o.views = false;
    // A search that grows far past today's largest (Level 9: some 19,000 states)
    // usually means a new kind or field tells apart states that play the same:
    // stop it before it takes the machine's memory, and say so.
    o.max_states = kSanitized && n >= 6 ? 300 : 50000;  // the copycat levels take minutes there
    const LevelReport r = level_check::check_level(n, o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    if (!kSanitized) {
        ASSERT_LT(r.states, o.max_states)
            << "the search outgrew its bound: does the state key count scenery? (cubo_check --explain)";
    }
    if (r.states >= o.max_states) {
        // A reduced search: what it found must still play as reported.
        if (r.fewest.found) expect_replays(r, r.fewest, "fewest");
        return;
    }
    ASSERT_TRUE(r.all_stars.found) << "no finish holds all three stars";
    // The fewest walls broken are those of a finish within the moves target.
    ASSERT_TRUE(r.fewest_blocks.found);
    EXPECT_LE(r.fewest_blocks.moves, r.target_moves);
    EXPECT_LE(r.fewest_blocks.blocks, r.all_stars.blocks);
    EXPECT_LE(r.all_stars.moves, r.target_moves);
    EXPECT_LE(r.all_stars.blocks, r.target_blocks);
    ASSERT_TRUE(r.fewest.found);
    const auto beaten = kBeatenTargets.find(n);
    if (beaten == kBeatenTargets.end()) {
        EXPECT_EQ(r.fewest.moves, r.target_moves) << "a finish beats the moves target";
    } else {
        EXPECT_EQ(r.fewest.moves, beaten->second);
        EXPECT_LT(r.fewest.moves, r.target_moves) << "the target holds now: leave the table";
    }
    expect_replays(r, r.all_stars, "all-stars");
    expect_replays(r, r.fewest, "fewest");
}

INSTANTIATE_TEST_SUITE_P(World1, ShippedLevel, ::testing::Range(1, 10),
                         [](const auto& info) { return "Level_" + std::to_string(info.param); });
// Of world 4, the level that needs no shot: its belt's journey joins every
// state, which keeps it near the bound (some 20,000 states).
INSTANTIATE_TEST_SUITE_P(World4, ShippedLevel, ::testing::Values(31),
                         [](const auto& info) { return "Level_" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(World6, ShippedLevel, ::testing::Values(51, 52, 53, 54, 58, 59),
                         [](const auto& info) { return "Level_" + std::to_string(info.param); });

// The special levels: the formation's view is part of the play where raised
// walls stand, which makes their whole searches large, so the search stops
// once the fewest moves are known. Searched in order of counted moves, none
// finishes below the target, and the finish found plays as reported.
class SpecialLevel : public ::testing::TestWithParam<int> {};

TEST_P(SpecialLevel, NoFinishBeatsItsMovesTarget) {
    const int n = GetParam();
    CheckOptions o;
    o.rest_presses_only = true;
    o.stop_at_fewest = true;
    // The formation's shots are not yet searched in bounded time: each of
    // its probes looks at walls in every step of a slide.
    o.shots = false;
    o.max_states = 20000;  // today's largest stops at some 1,900
    const LevelReport r = level_check::check_level(n, o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_LT(r.states, o.max_states) << "the search outgrew its bound";
    ASSERT_TRUE(r.fewest.found);
    EXPECT_EQ(r.fewest.moves, r.target_moves) << "a finish beats the moves target";
    expect_replays(r, r.fewest, "fewest");
}

INSTANTIATE_TEST_SUITE_P(SpecialLevels, SpecialLevel, ::testing::Values(10, 20, 30, 40, 50, 60),
                         [](const auto& info) { return "Level_" + std::to_string(info.param); });

// Every level room of the game's order before the final world's, which
// holds the cutscene and the way home.
TEST(LevelChecker, FindsEveryShippedLevel) {
    std::vector<int> ordered;
    std::ifstream order(std::string(CUBO_SOURCE_DIR) + "/rooms/order.txt");
    for (std::string room; std::getline(order, room);) {
        if (room.rfind("Level_", 0) != 0 || room.find_first_not_of("0123456789", 6) != std::string::npos) continue;
        const int n = std::stoi(room.substr(6));
        if (!rules::is_final_level(n)) ordered.push_back(n);
    }
    std::sort(ordered.begin(), ordered.end());
    ASSERT_GE(ordered.size(), 15u);
    EXPECT_EQ(level_check::shipped_levels(CheckOptions{}), ordered);
}

// The test room is finished in one counted move when the copycat is sent on
// with a press while the player still slides.
TEST(LevelChecker, FindsFinishesThatTakePressesWhileACubeSlides) {
    if (kSanitized) GTEST_SKIP() << "the search over every timing is for the normal build";
    CheckOptions o;
    o.stop_at_fewest = true;
    o.views = false;  // a view press finishes it in one move too
    const LevelReport r = level_check::check_room("Test_Mid_Slide", o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.fewest.found);
    EXPECT_EQ(r.fewest.moves, 1);
    EXPECT_TRUE(r.fewest.mid_slide);
    expect_replays(r, r.fewest, "fewest");
}

// The full search, presses while a cube slides included: every finish it
// reports, played by the game's own runner from its script, ends with the
// counted moves, the walls broken and the key the search said, and a level
// holds its moves target even so (or is a known beaten one). A level is given
// by number, a test room by name. Level 9's full search takes minutes and is
// left to `cubo_check`.
struct FullSearchCase {
    int level;
    const char* room;
};

std::string case_name(const ::testing::TestParamInfo<FullSearchCase>& info) {
    return info.param.level > 0 ? "Level_" + std::to_string(info.param.level) : std::string(info.param.room);
}

LevelReport full_search(const FullSearchCase& c, const CheckOptions& o) {
    return c.level > 0 ? level_check::check_level(c.level, o) : level_check::check_room(c.room, o);
}

class FullSearchReplay : public ::testing::TestWithParam<FullSearchCase> {};

TEST_P(FullSearchReplay, EveryFinishPlaysAsReported) {
    if (kSanitized) GTEST_SKIP() << "the search over every timing is for the normal build";
    CheckOptions o;
    o.shots = false;
    // A view press in every step of every slide makes these searches minutes
    // long: the view switch is held by the searches at rest above, and
    // searched with timing by `cubo_check`.
    o.views = false;
    const LevelReport r = full_search(GetParam(), o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.complete) << r.limits;
    ASSERT_TRUE(r.fewest.found);
    const std::pair<const char*, const Finish*> finishes[] = {
        {"fewest", &r.fewest}, {"with the key", &r.with_key}, {"without it", &r.without_key},
        {"blocks kept", &r.blocks_kept}, {"all stars", &r.all_stars}};
    for (const auto& [name, f] : finishes)
        if (f->found) expect_replays(r, *f, name);
    if (r.level > 0) {
        const auto beaten = kBeatenWithTiming.find(r.level);
        EXPECT_EQ(r.fewest.moves, beaten == kBeatenWithTiming.end() ? r.target_moves : beaten->second)
            << "a finish beats the moves target";
    }
}

INSTANTIATE_TEST_SUITE_P(LevelChecker, FullSearchReplay,
                         ::testing::Values(FullSearchCase{0, "Test_Mid_Slide"}, FullSearchCase{4, ""},
                                           FullSearchCase{6, ""}, FullSearchCase{7, ""},
                                           FullSearchCase{8, ""}),
                         case_name);

// The window of each press made while a cube slides: the finish plays the
// same with the press anywhere in it, edges included, and otherwise just
// outside an edge that no neighbouring press or the scan cut.
class PressWindows : public ::testing::TestWithParam<FullSearchCase> {};

TEST_P(PressWindows, HoldTheFinishInsideAndLoseItJustOutside) {
    if (kSanitized) GTEST_SKIP() << "the search over every timing is for the normal build";
    CheckOptions o;
    o.shots = false;
    o.views = false;
    o.stop_at_fewest = true;
    const LevelReport r = full_search(GetParam(), o);
    ASSERT_TRUE(r.fewest.found) << r.error;
    const Finish& f = r.fewest;
    const long horizon = std::stol(f.script.back()) + 400;
    auto same = [&](size_t line, long step) {
        const level_check::Replay got = level_check::replay_script(
            r.level, r.room, level_check::moved(f.script, line, step), horizon, o);
        return got.board && got.moves == f.moves && (got.key == 1) == f.key;
    };
    const std::vector<level_check::PressWindow> windows = level_check::press_windows(r, f, o);
    ASSERT_EQ(windows.size(), f.mid_slide_lines.size());
    for (const level_check::PressWindow& w : windows) {
        SCOPED_TRACE(f.script[w.line]);
        EXPECT_LE(w.first, w.step);
        EXPECT_GE(w.last, w.step);
        EXPECT_TRUE(same(w.line, w.first));
        EXPECT_TRUE(same(w.line, w.last));
        if (!w.open_before) {
            EXPECT_FALSE(same(w.line, w.first - 1));
        }
        if (!w.open_after) {
            EXPECT_FALSE(same(w.line, w.last + 1));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LevelChecker, PressWindows,
                         ::testing::Values(FullSearchCase{0, "Test_Mid_Slide"}, FullSearchCase{6, ""}),
                         case_name);

// The player is in first, too early, and the copycat behind it comes in
// before the fade is dark.
TEST(LevelChecker, FindsAnEarlyArrivalRescued) {
    const LevelReport r = level_check::check_room("Test_Early_Rescue", CheckOptions{});
    ASSERT_TRUE(r.fewest.found) << r.error;
    EXPECT_EQ(r.fewest.moves, 1);
    EXPECT_TRUE(r.fewest.in_fade);
}

// The second game: its own rooms and targets (0 moves), its save and its
// classic view, which no key switches; the finish found plays again in it.
TEST(LevelChecker, PlaysTheSecondGame) {
    CheckOptions o;
    o.mode = 2;
    const LevelReport r = level_check::check_level(1, o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.room, "Level_1_Prototype");
    EXPECT_EQ(r.target_moves, 0);
    EXPECT_TRUE(r.complete) << r.limits;
    ASSERT_TRUE(r.with_key.found);
    EXPECT_EQ(r.with_key.moves, 0);
    EXPECT_FALSE(r.with_key.views);
    expect_replays(r, r.with_key, "with the key", o);
}

// A room of its own for what comes after a crash.
class FadeFinish : public ::testing::Test {
protected:
    TempDir dir;
    CheckOptions o;

    void SetUp() override {
        o.rooms_dir = dir.path();
        std::ifstream intro(std::string(CUBO_SOURCE_DIR) + "/rooms/Intro_Screen.room");
        std::ofstream(dir.file("Intro_Screen.room")) << intro.rdbuf();
    }
    // A room drawn as rows of cells: # walls, P the player, K the key, G the goal.
    void drawn(const std::string& name, const std::vector<std::string>& rows) {
        std::ofstream(dir.file("order.txt")) << "Intro_Screen\n" << name << "\n";
        std::ofstream f(dir.file(name + ".room"));
        f << "size 320 180\ninstance level_records 0 0\ninstance level_finisher 0 0\n";
        for (const char kind : std::string("GPK#"))
            for (size_t r = 0; r < rows.size(); ++r)
                for (size_t c = 0; c < rows[r].size(); ++c) {
                    if (rows[r][c] != kind) continue;
                    const int x = static_cast<int>(c) * 12, y = static_cast<int>(r) * 12;
                    if (kind == 'G') f << "instance cubo_goal " << x + 6 << ' ' << y + 6 << "\n";
                    if (kind == 'P') f << "instance cubo_player " << x << ' ' << y << "\n";
                    if (kind == 'K') f << "instance collectible " << x << ' ' << y << "\n";
                    if (kind == '#') f << "instance cubo_wall_master " << x << ' ' << y << "\n";
                }
    }
    // A room of one corridor, row 1 between wall rows 0 and 2, cells 0 to 10.
    void corridor(const std::string& name, const std::string& cubes) {
        std::ofstream(dir.file("order.txt")) << "Intro_Screen\n" << name << "\n";
        std::ofstream f(dir.file(name + ".room"));
        f << "size 320 180\ninstance level_records 0 0\ninstance level_finisher 0 0\n"
          << "instance cubo_goal 114 18\n" << cubes;
        for (int c = 0; c <= 10; ++c)
            f << "instance cubo_wall_master " << c * 12 << " 0\ninstance cubo_wall_master "
              << c * 12 << " 24\n";
        f << "instance cubo_wall_master 0 12\ninstance cubo_wall_master 120 12\n";
    }
};

// Right: the player is in first, too early; the copycats meet on the way and
// the older one destroys the other, then goes on into the goal. A cube never
// came in, so that arrival finishes nothing: the room has no finish at all.
TEST_F(FadeFinish, FindsNoFinishWhereACrashLeftACubeOut) {
    o.shots = false;
    corridor("Fade_Crash", "instance cubo_copycat 12 12\ninstance cubo_inverted_copycat 48 12\n"
                           "instance cubo_player 96 12\n");
    const LevelReport r = level_check::check_room("Fade_Crash", o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.complete);
    EXPECT_FALSE(r.fewest.found);
}

// Three rows: a first Up or Down leaves the goal's row for good, so of the
// eight rest states (the entry, the row's left end and the two other rows'
// six) those six can never finish.
TEST_F(FadeFinish, CountsTheRestStatesThatCanNeverFinish) {
    o.views = false;  // each view would be a rest state of its own
    drawn("Three_Rows", {"##################", "#................#", "#..P.....K....G..#",
                         "#................#", "##################"});
    const LevelReport r = level_check::check_room("Three_Rows", o);
    ASSERT_TRUE(r.complete) << r.error;
    EXPECT_EQ(r.rest_states, 8u);
    EXPECT_EQ(r.dead_ends, 6);
}

// A wall of 4 hit points, which no bump wears, parts the player from the
// goal: only shots open the way, four hits of it.
TEST_F(FadeFinish, FindsTheFinishThatOnlyShotsOpen) {
    drawn("Shot_Open", {"###########", "#....#....#", "#..P.#..G.#", "#....#....#", "###########"});
    o.open_levels = 4;
    const LevelReport r = level_check::check_room("Shot_Open", o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.fewest.found);
    EXPECT_TRUE(r.fewest.shots);
    EXPECT_EQ(r.fewest.hits, 4);
    EXPECT_EQ(r.fewest.blocks, 1);
    EXPECT_TRUE(r.fewest.realised);
    EXPECT_TRUE(r.complete) << r.limits;
    expect_replays(r, r.fewest, "fewest", o);

    o.open_levels = 3;  // shots open with the fourth level
    EXPECT_FALSE(level_check::check_room("Shot_Open", o).fewest.found);

    // With the parting wall in the player's row unbreakable the way opens
    // above or below it, a move more; with the whole column so, it never does.
    o.open_levels = 4;
    o.unbreakable_walls = {{60, 24}};
    const LevelReport around = level_check::check_room("Shot_Open", o);
    ASSERT_TRUE(around.fewest.found) << around.error;
    EXPECT_GT(around.fewest.moves, r.fewest.moves);
    EXPECT_TRUE(around.complete) << around.limits;
    o.unbreakable_walls = {{60, 12}, {60, 24}, {60, 36}};
    const LevelReport closed = level_check::check_room("Shot_Open", o);
    EXPECT_TRUE(closed.error.empty()) << closed.error;
    EXPECT_TRUE(closed.complete) << closed.limits;
    EXPECT_FALSE(closed.fewest.found);
    o.unbreakable_walls = {{66, 24}};
    EXPECT_NE(level_check::check_room("Shot_Open", o).error, "") << "no wall stands there";
}

}  // namespace
