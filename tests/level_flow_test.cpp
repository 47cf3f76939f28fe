// The level loop's records, closing fade and ways out: tries and time, the
// targets, the restart in the fade's 46th step, the star judging at 90, 105
// and 120, and the finisher's routing to the menu, the cutscene, a replay or
// the next level.
#include <string>
#include <vector>

#include "engine/assets/audio.h"
#include "flow_fixture.h"
#include "level/level_par_table.h"
#include "level/star_rules.h"
#include "levelselect/command_line_level.h"
#include "pause/pause.h"
#include "scoreboard/score_board_pieces.h"
#include "scoreboard/score_board_stage_complete.h"

using namespace cubo_test;

namespace {

// ---------------------------------------------------------------- targets

struct par_case {
    int mode;
    double level;
    // Expected targets: -1 blocks in the second game's rows, 100000 for both at levels 61 and 63,
    // and 0 where the table has no row.
    double moves, blocks;
};

// The lookup has to give zeros instead of failing for a level it doesn't hold. 7.5 is there
// because levels are doubles: a lookup that rounded or truncated it would land on a neighbouring
// row.
TEST(LevelParTable, RowsOfBothGamesAndLevelsWithoutARow) {
    const std::vector<par_case> cases = {
        {1, 1, 1, 0},   {1, 4, 1, 1},   {1, 9, 8, 4},    {1, 10, 0, 0},   {1, 13, 10, 1},
        {1, 21, 4, 0},  {1, 22, 4, 3},  {1, 26, 11, 9},  {1, 29, 11, 1},  {1, 30, 1, 0},
        {1, 36, 4, 0},  {1, 41, 10, 2}, {1, 42, 5, 1},   {1, 43, 6, 0},   {1, 60, 1, 0},
        {1, 61, 100000, 100000},        {1, 63, 100000, 100000},
        {2, 1, 0, -1},  {2, 23, 0, -1},
        // No row: the room still runs, with targets of 0.
        {1, 0, 0, 0},   {1, 64, 0, 0},  {2, 24, 0, 0},   {1, 7.5, 0, 0},  {1, -3, 0, 0},
    };
    for (const par_case& c : cases) {
        const level_par p = level_par_table(c.mode, c.level);
        EXPECT_EQ(p.moves, c.moves) << "mode " << c.mode << " level " << c.level;
        EXPECT_EQ(p.blocks, c.blocks) << "mode " << c.mode << " level " << c.level;
    }
}

// A count earns its star when it is less than or equal to its target. With the second game's block
// target of -1, a count of 0 still misses, since 0 > -1, while -1000 passes.
TEST(StarRules, JudgedWithAtMost) {
    struct star_case {
        double key, moves, moves_target, blocks, blocks_target;
        bool star0, star1, star2;
    };
    const std::vector<star_case> cases = {
        {1, 4, 4, 0, 0, true, true, true},     // exactly on target earns the star
        {0, 5, 4, 1, 0, false, false, false},  // one over misses it
        {1, 0, 0, 0, -1, true, true, false},   // the second game's targets
        {1, -1000, 0, -1000, -1, true, true, true},
    };
    for (const star_case& c : cases) {
        // The records are built directly, outside any room, so the star rules are checked on these
        // five values alone.
        level_records r;
        r.collectible_collected = c.key;
        r.player_number_moves = c.moves;
        r.number_moves = c.moves_target;
        r.player_number_blocks_destroyed = c.blocks;
        r.number_blocks_destroyed = c.blocks_target;
        EXPECT_EQ(star_earned(key_achievement, r), c.star0);
        EXPECT_EQ(star_earned(speed_runner_achievement, r), c.star1);
        EXPECT_EQ(star_earned(clean_runner_achievement, r), c.star2);
    }
}

// ---------------------------------------------------------------- records

using LevelRecords = FlowGame;

// Each row sets the mode and both level fields before entering the room, because the targets are
// expected to be filled in already when the room is entered, with no step run. The player's own
// counts must be back at 0 on every entry.
TEST_F(LevelRecords, TargetsFollowTheGameBeingPlayed) {
    struct mode_case {
        double mode, level, level_mb, moves, blocks;
    };
    const std::vector<mode_case> cases = {
        {1, 26, 5, 11, 9},  // a MODE 2 level still in current_level_mb changes nothing
        {2, 26, 5, 0, -1},  // MODE 2 whatever MODE 1 level current_level holds
        {1, 10, 0, 0, 0},
    };
    add_room("Flow_Records");
    for (const mode_case& c : cases) {
        core().MODE = c.mode;
        core().current_level = c.level;
        core().current_level_mb = c.level_mb;
        enter("Flow_Records");
        EXPECT_EQ(records().number_moves, c.moves) << "level " << c.level;
        EXPECT_EQ(records().number_blocks_destroyed, c.blocks) << "level " << c.level;
        EXPECT_EQ(records().player_number_moves, 0);
        EXPECT_EQ(records().collectible_collected, 0);
    }
}

// Three deaths make four tries: the first entry plus one restart each. The level timer must not
// start again with a new attempt, so it has to equal the steps of all the attempts added together.
TEST_F(LevelRecords, EveryAttemptIsATryAndTheTimeSumsAllOfThem) {
    core().current_level = 5;
    enter("Test_Leave");
    int steps_run = 0;
    for (int death = 0; death < 3; ++death) {
        // A restart replaces the room's records object, so a changed id is the sign that the
        // attempt has ended. The lambda looks the object up anew at each check for the same
        // reason.
        const int id = records().id;
        eng::input::inject_key(eng::Key::Right, true);
        const int n = step_until([&] { return eng::first<level_records>()->id != id; });
        // The key is released before the next round so that every attempt starts from a fresh
        // press.
        eng::input::inject_key(eng::Key::Right, false);
        ASSERT_GT(n, 0) << "death " << death << " did not restart the room";
        steps_run += n;
    }
    // Ten more steps in the fourth attempt show that the timer goes on from the earlier sum.
    steps(10);
    steps_run += 10;
    EXPECT_EQ(core().level_tries_array_data[5], 4);
    EXPECT_EQ(core().level_timer_array_data[5], steps_run);
    EXPECT_EQ(core().level_tries_array_data_mb[0], 0);  // the other game's records untouched
}

TEST_F(LevelRecords, TimeRunsOnWhileThePauseFreezesTheLevel) {
    core().current_level = 5;
    enter("Test_Finish");
    // Only the difference is compared, so whatever the timer held on entry doesn't matter.
    const double before = core().level_timer_array_data[5];
    // The word "class" is needed to name the type wherever a function called pause, such as the
    // POSIX one, is visible too.
    eng::create<class pause>(160, 90);
    steps(300);  // ten seconds
    ASSERT_TRUE(eng::exists<class pause>());
    EXPECT_EQ(core().level_timer_array_data[5] - before, 300);
}

// The two level fields hold different numbers, 3 and 7, so a count written to the wrong array or
// under the wrong index shows up in one of the four checks.
TEST_F(LevelRecords, SecondGameCountsInItsOwnArrays) {
    core().MODE = 2;
    core().current_level_mb = 3;
    core().current_level = 7;
    add_room("Flow_Records");
    enter("Flow_Records");
    steps(30);
    EXPECT_EQ(core().level_tries_array_data_mb[3], 1);
    EXPECT_EQ(core().level_timer_array_data_mb[3], 30);
    EXPECT_EQ(core().level_tries_array_data[7], 0);
    EXPECT_EQ(core().level_timer_array_data[7], 0);
}

// ---------------------------------------------------------------- the closing fade

using ClosingFade = FlowGame;

// The fade is created directly here, so its step count equals the steps run: 29 + 1 reaches the
// music stop, 14 + 1 full darkness at 45, and one more the restart. Moving any of these moments by
// a single step fails the test.
TEST_F(ClosingFade, LostAttemptFadesTheMusicAndRestartsInItsFortySixthStep) {
    core().current_level = 12;  // world 2
    enter("Test_Finish");
    const eng::Sound* track = eng::assets::sound("music_world_02");
    // A track of a world that isn't being played, to show that the stop isn't limited to the
    // current world's music.
    const eng::Sound* other = eng::assets::sound("music_world_05");
    eng::audio::play(track, true);
    eng::audio::play(other, true);
    const int first_try = records().id;

    eng::create<fade_in>(0, 0);
    steps(29);
    EXPECT_TRUE(eng::audio::is_playing(track));
    steps(1);  // step 30: every world track stops
    EXPECT_FALSE(eng::audio::is_playing(track));
    EXPECT_FALSE(eng::audio::is_playing(other));
    EXPECT_DOUBLE_EQ(eng::audio::gain(track), 0);

    steps(14);  // step 44: still darkening
    EXPECT_LT(eng::first<fade_in>()->alpha, 1);
    steps(1);  // step 45: dark, the room still stands
    EXPECT_GE(eng::first<fade_in>()->alpha, 1);
    EXPECT_EQ(records().id, first_try);
    steps(1);  // step 46: the room restarts
    EXPECT_NE(records().id, first_try);
    // The first entry and the restart each count as a try.
    EXPECT_EQ(core().level_tries_array_data[12], 2);
    EXPECT_FALSE(eng::exists<fade_in>());
}

// No step runs between the three creations, so the surplus fades must already be gone when create
// returns, not in a later step.
TEST_F(ClosingFade, SeveralLossesInOneStepMakeOneFade) {
    enter("Test_Finish");
    eng::create<fade_in>(0, 0);
    eng::create<fade_in>(0, 0);
    eng::create<fade_in>(0, 0);
    EXPECT_EQ(eng::count<fade_in>(), 1);
}

// Quitting takes 1 + 46 steps: the finisher's step makes the fade, 45 fade steps leave the room
// standing, and the 46th changes to the menu. The menu flag needs pause_and_quit beside it here,
// and level_quit on the fade carries that choice on.
TEST_F(ClosingFade, PauseQuitFadesToMenuWithoutASave) {
    add_room("Flow_Quit");
    enter("Flow_Quit");
    finisher().go_back_to_menu = 1;
    finisher().pause_and_quit = 1;
    steps(1);  // the finisher makes the fade, with level_quit set
    ASSERT_TRUE(eng::exists<fade_in>());
    EXPECT_EQ(eng::first<fade_in>()->level_quit, 1);
    steps(45);
    EXPECT_EQ(eng::world().room_name(), "Flow_Quit");
    steps(1);  // fade step 46
    EXPECT_EQ(eng::world().room_name(), "Menu");
    EXPECT_FALSE(save_exists());
}

// A replay request set on the finisher restarts the room within a single step, unlike a lost
// attempt, which waits for the fade's 46th step.
TEST_F(ClosingFade, PauseRestartNeedsNoFade) {
    add_room("Flow_Restart");
    enter("Flow_Restart");
    const int first_try = records().id;
    finisher().go_back_to_replay_level = 1;
    steps(1);
    EXPECT_NE(records().id, first_try);
    EXPECT_FALSE(eng::exists<fade_in>());
}

// ---------------------------------------------------------------- star judging

struct judging_case {
    const char* name;
    double mode;
    // Indexed like the stars: 0 for the key, 1 for the moves, 2 for the blocks.
    std::vector<double> held;  // stars held before, in the game being played
    double key, moves, blocks;  // the attempt (level 5: targets 9 moves, 1 block)
    // At the end of the judging:
    int keys, watches, blocks_icons, ticks, crosses;
    // 15 for each held star that is skipped, so 0, 15 or 45 in the rows below.
    double board_timer_gain;  // added to the board's timer by the skips
};

class StarJudging : public FlowGame, public ::testing::WithParamInterface<judging_case> {};

// Each row sets the stars held before, plays out an attempt with given counts, then checks the
// board twice: just after it is built, when only held stars may show, and again when all three
// judging moments have passed.
TEST_P(StarJudging, AtNinetyHundredFiveAndHundredTwenty) {
    const judging_case& c = GetParam();
    core().MODE = c.mode;
    core().current_level = 5;
    core().current_level_mb = 5;
    // A star of the other game must never show.
    auto& held = c.mode == 2 ? core().level_stars_2d_array_data_mb[5] : core().level_stars_2d_array_data[5];
    // All three stars of the other game are set below, so reading from the wrong array would raise
    // the icon and tick counts above the expected ones.
    auto& other = c.mode == 2 ? core().level_stars_2d_array_data[5] : core().level_stars_2d_array_data_mb[5];
    for (int s = 0; s < 3; ++s) {
        held[s] = c.held[s];
        other[s] = 1;
    }
    add_room("Flow_Stars");
    enter("Flow_Stars");
    // The attempt's counts go in after the room is entered, since entering starts them again from
    // 0.
    records().collectible_collected = c.key;
    records().player_number_moves = c.moves;
    records().player_number_blocks_destroyed = c.blocks;
    finisher().show_level_score = 1;

    steps(1 + 46);  // the finisher's step makes the fade; its 46th builds the board
    auto* board = eng::first<score_board_stage_complete>();
    ASSERT_NE(board, nullptr);
    // Before any judging, the board shows one icon and one tick for each star already held, in
    // both games.
    const int held_count = static_cast<int>(c.held[0] + c.held[1] + c.held[2]);
    EXPECT_EQ(count_of("score_board_key") + count_of("score_board_watch") +
                  count_of("score_board_shiny_block"),
              held_count);
    EXPECT_EQ(count_of("score_board_checkboxV"), held_count);
    const double timer_before = board->timer;

    // 44 + 30 = 74 steps take an unskipped fade from step 46 to 120. A skip moves the timer on by
    // 15, so rows with held stars finish their judging earlier within the same span.
    steps(90 - 46);  // to fade step 90: every skip and judging done by 120
    steps(30);
    EXPECT_EQ(count_of("score_board_key"), c.keys) << c.name;
    EXPECT_EQ(count_of("score_board_watch"), c.watches) << c.name;
    EXPECT_EQ(count_of("score_board_shiny_block"), c.blocks_icons) << c.name;
    EXPECT_EQ(count_of("score_board_checkboxV"), c.ticks) << c.name;
    EXPECT_EQ(count_of("score_board_checkboxX"), c.crosses) << c.name;
    // 74 begin steps since the board was built, plus 15 for every star skipped.
    EXPECT_DOUBLE_EQ(board->timer, timer_before + 74 + c.board_timer_gain) << c.name;
}

// Row 1: 10 moves against 9 gives the cross, and 1 block against 1 still earns. Row 2: the held
// key stays ticked though this attempt has none; 3 moves earn, 5 blocks miss. Row 3: 99 and 99
// cost nothing, as held stars aren't judged again. Row 4: the second game's targets are 0 and -1,
// so the key and moves earn and the blocks miss; the key is judged despite being held, which gives
// two key icons, and no tick or cross is added.
INSTANTIATE_TEST_SUITE_P(
    Cases, StarJudging,
    ::testing::Values(
        judging_case{"none held: key earned, moves missed, blocks earned", 1, {0, 0, 0}, 1, 10, 1,
                     1, 0, 1, 2, 1, 0},
        judging_case{"key held before: skipped, the others judged", 1, {1, 0, 0}, 0, 3, 5,
                     1, 1, 0, 2, 1, 15},
        judging_case{"all held: 90 to 135 in one step", 1, {1, 1, 1}, 0, 99, 99, 1, 1, 1, 3, 0, 45},
        judging_case{"second game: icons for earned stars only, never skipped", 2, {1, 0, 0}, 1, 0, 0,
                     2, 1, 0, 1, 0, 0}),
    NamedByRow());

TEST_F(FlowGame, HeldStarFadesInAtRestAndTheSkipJudgesTheNextStarInTheSameStep) {
    core().current_level = 5;
    core().level_stars_2d_array_data[5][0] = 1;
    add_room("Flow_Stars");
    enter("Flow_Stars");
    // 1 move is within level 5's target of 9, so the watch icon appears as soon as this star is
    // judged.
    records().player_number_moves = 1;  // star 1 earned
    finisher().show_level_score = 1;
    steps(47);
    auto* key = first_of<score_board_pop_icon>("score_board_key");
    ASSERT_NE(key, nullptr);
    // The icon of a held star starts fully transparent with its scale already at 1, and it has no
    // shadow.
    EXPECT_EQ(key->alpha, 0);
    EXPECT_EQ(key->fade, -1);
    EXPECT_EQ(key->scaleframe, 1);
    EXPECT_EQ(key->grow, -1);
    EXPECT_FALSE((count_of("score_board_key_shadow") > 0));

    // Stopping at 89 leaves the first judging moment to the single step that follows.
    fade_in* fade = eng::first<fade_in>();
    while (fade->fade_in_timer < 89) steps(1);
    EXPECT_FALSE((count_of("score_board_watch") > 0));
    steps(1);
    // That one step reaches 90, finds the key held, jumps 15 ahead to 105 and judges the moves
    // there, without waiting for another step.
    EXPECT_EQ(fade->fade_in_timer, 105);
    EXPECT_TRUE((count_of("score_board_watch") > 0));
}

// 47 + 80 steps bring the fade to step 126, past the last judging at 120. The collected key would
// have earned an icon on a level that has slots.
TEST_F(FlowGame, FinalLevelsGetNoSlotsAndNoJudging) {
    core().current_level = 62;
    add_room("Flow_Stars");
    enter("Flow_Stars");
    records().collectible_collected = 1;
    finisher().show_level_score = 1;
    steps(47 + 80);
    EXPECT_FALSE((count_of("score_board_checkboxA") > 0));
    EXPECT_FALSE((count_of("score_board_checkboxV") > 0));
    EXPECT_FALSE((count_of("score_board_checkboxX") > 0));
    EXPECT_FALSE((count_of("score_board_key") > 0));
}

TEST_F(FlowGame, ConfirmedBoardStopsTheJudging) {
    core().current_level = 5;
    add_room("Flow_Stars");
    enter("Flow_Stars");
    records().collectible_collected = 1;
    finisher().show_level_score = 1;
    steps(60);
    // Set at fade step 59, well before the judging at 90. The 80 steps that follow would otherwise
    // carry the timer past 120 and bring up the collected key's icon.
    eng::first<fade_in>()->stop_timer = 1;
    steps(80);
    EXPECT_FALSE((count_of("score_board_key") > 0));
    EXPECT_FALSE((count_of("score_board_checkboxX") > 0));
}

// ---------------------------------------------------------------- routing

enum class way { menu, replay, next };

// One row is a starting state, the flag raised on the finisher, and where the player must end up.
// The level and world are checked as well, because a trip to the menu must leave them unchanged
// while "next" moves them on.
struct route_case {
    const char* name;
    double mode, level, world;
    bool world_keys;       // the nine other levels of the world hold their key
    bool cutscene_played;
    way flag;
    const char* room;      // "" for the same room restarted
    double level_after, world_after;
};

class Routing : public FlowGame, public ::testing::WithParamInterface<route_case> {};

TEST_P(Routing, FinisherLeadsWhereTheFlagSays) {
    const route_case& c = GetParam();
    // The order of these two calls matters: Flow_Next is added straight after Flow_From, which
    // makes it the room that "next" leads to.
    add_room("Flow_From");
    add_room("Flow_Next");
    CoreData& d = core();
    d.MODE = c.mode;
    d.current_level = c.level;
    d.current_level_mb = c.level;
    d.current_world = c.world;
    // World 1 fills levels 1 to 9 and world 6 fills 51 to 59; the world's tenth level is left out.
    if (c.world_keys)
        for (double l = (c.world - 1) * 10 + 1; l <= c.world * 10 - 1; ++l)
            d.level_stars_2d_array_data[static_cast<size_t>(l)][0] = 1;
    d.cutscenes_played[static_cast<size_t>(c.world)] = c.cutscene_played ? 1 : 0;
    enter("Flow_From");
    const int first_try = records().id;
    switch (c.flag) {
        case way::menu: finisher().go_back_to_menu = 1; break;
        case way::replay: finisher().go_back_to_replay_level = 1; break;
        case way::next: finisher().go_to_next_level = 1; break;
    }
    // Far fewer steps than the 46 a fade needs, so these routes must be taken directly.
    steps(3);
    // A restart keeps the room's name, so only the new id of the records tells it from a room that
    // never changed.
    if (std::string(c.room).empty()) {
        EXPECT_EQ(eng::world().room_name(), "Flow_From") << c.name;
        EXPECT_NE(eng::first<level_records>()->id, first_try) << c.name;
    } else {
        EXPECT_EQ(eng::world().room_name(), c.room) << c.name;
    }
    EXPECT_EQ(d.current_level, c.level_after) << c.name;
    EXPECT_EQ(d.current_world, c.world_after) << c.name;
}

// The cutscene takes the place of a trip to the menu, not of "next" or a replay: with all the
// keys, level 3 still goes on to 4, while leaving 3 or 9 for the menu gives the cutscene until it
// has been played. Crossing from 10 to 11 or from 60 to 61 also raises the world by one. In the
// second game both "menu" and "next" end at the menu, whatever keys the first game holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, Routing,
    ::testing::Values(
        route_case{"next on 9 with the keys: the cutscene", 1, 9, 1, true, false, way::next, "Level_Cutscene_A", 9, 1},
        route_case{"next on 9 with the cutscene seen: the menu", 1, 9, 1, true, true, way::next, "Menu", 9, 1},
        route_case{"next on 9 without the keys: the menu", 1, 9, 1, false, false, way::next, "Menu", 9, 1},
        route_case{"menu on 3 with the keys: the cutscene", 1, 3, 1, true, false, way::menu, "Level_Cutscene_A", 3, 1},
        route_case{"replay on 3: the same room", 1, 3, 1, true, false, way::replay, "", 3, 1},
        route_case{"next on 3: level 4", 1, 3, 1, true, false, way::next, "Flow_Next", 4, 1},
        route_case{"next on 10: level 11 in world 2", 1, 10, 1, false, false, way::next, "Flow_Next", 11, 2},
        route_case{"next on 19: the menu, never level 20", 1, 19, 2, false, false, way::next, "Menu", 19, 2},
        route_case{"next on 60: level 61", 1, 60, 6, false, false, way::next, "Flow_Next", 61, 7},
        route_case{"next on 62: level 63", 1, 62, 7, false, false, way::next, "Flow_Next", 63, 7},
        route_case{"next on 63: the menu", 1, 63, 7, false, false, way::next, "Menu", 63, 7},
        route_case{"menu on 60: never the cutscene", 1, 60, 6, true, false, way::menu, "Menu", 60, 6},
        route_case{"second game, menu", 2, 5, 1, true, false, way::menu, "Menu", 5, 1},
        route_case{"second game, next: the menu", 2, 5, 1, false, false, way::next, "Menu", 5, 1}),
    NamedByRow());

TEST_F(FlowGame, MissingCutsceneRoomFallsBackToTheMenu) {
    // The menu path must not strand the player when the cutscene room is gone.
    eng::world().clear_rooms();
    // Only these two rooms exist after the clearing, so the cutscene that the nine keys below call
    // for can't be entered.
    add_room("Menu");
    add_room("Flow_From");
    core().current_level = 3;
    for (int l = 1; l <= 9; ++l) core().level_stars_2d_array_data[l][0] = 1;
    enter("Flow_From");
    finisher().go_back_to_menu = 1;
    steps(2);
    EXPECT_EQ(eng::world().room_name(), "Menu");
}

// ---------------------------------------------------------------- --level and --mode

struct entry_case {
    // Level and mode are given as text, as on a command line; an empty mode selects the first
    // game.
    const char* level;
    const char* mode;
    bool entered;
    // Null in the rows that are refused, and read only when the entry succeeded.
    const char* room;
    double MODE, Version_QZ, HD;
};

// A refused level keeps the player in the menu, yet the mode may already have switched: "24" with
// mode "2" is turned down but leaves MODE at 2 and both flags at 0. An unknown mode such as "3"
// changes none of them.
TEST_F(FlowGame, CommandLineEntersALevelAsTheLevelSelectDoes) {
    add_room("Level_17");
    add_room("Level_3_Prototype");
    const std::vector<entry_case> cases = {
        {"17", "", true, "Level_17", 1, 1, 1},
        {"17", "1", true, "Level_17", 1, 1, 1},
        {"3", "2", true, "Level_3_Prototype", 2, 0, 0},
        {"0", "", false, nullptr, 1, 1, 1},
        {"64", "1", false, nullptr, 1, 1, 1},
        {"24", "2", false, nullptr, 2, 0, 0},
        {"x", "", false, nullptr, 1, 1, 1},
        {"17", "3", false, nullptr, 1, 1, 1},
    };
    for (const entry_case& c : cases) {
        enter("Menu");
        // Every row starts from the same values, so nothing left by the row before can satisfy a
        // check. The dialog flag starts at 1 to make its reset to 0 visible.
        core().level_intro_dialog_read = 1;
        core().MODE = 1;
        core().Version_QZ = 1;
        core().HD = 1;
        EXPECT_EQ(enter_level_from_command_line(c.level, c.mode), c.entered) << c.level << "/" << c.mode;
        EXPECT_EQ(eng::world().room_name(), c.entered ? c.room : "Menu") << c.level;
        EXPECT_EQ(core().MODE, c.MODE) << c.level << "/" << c.mode;
        EXPECT_EQ(core().Version_QZ, c.Version_QZ);
        EXPECT_EQ(core().HD, c.HD);
        if (c.entered) {
            EXPECT_EQ(core().level_intro_dialog_read, 0);
        }
    }
    // The last entries: level 17 in world 2, level 3 of the second game in its world 1.
    EXPECT_EQ(core().current_level, 17);
    // Still 17 although the second game's level 3 was entered afterwards: each game keeps its own
    // level fields, and the refused rows in between and after changed neither.
    EXPECT_EQ(core().last_level_played, 17);
    EXPECT_EQ(core().current_world, 2);
    EXPECT_EQ(core().current_level_mb, 3);
    EXPECT_EQ(core().last_level_played_mb, 3);
}

// "Next" from a room outside the game's order has no room to go on to: the
// menu at once, with the level in play left as it was.
TEST_F(FlowGame, NextFromARoomOutsideTheOrderGoesToTheMenu) {
    core().current_level = 5;
    enter("Test_Finish");  // a test room, kept out of the order
    finisher().go_to_next_level = 1;
    // One step is enough, as there is no fade on this way out.
    steps(1);
    EXPECT_EQ(eng::world().room_name(), "Menu");
    EXPECT_EQ(core().current_level, 5);
}

}  // namespace
