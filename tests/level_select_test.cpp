// The level select driven through the real game on the keyboard platform:
// where it opens, the cursor's four tables and their blocks, the padlocks,
// paging at both ends of the game, entry and refusal, and back to the title.
#include <cctype>
#include <cmath>

#include "levelselect/bg_main_menu.h"
#include "levelselect/message_box.h"
#include "levelselect_fixture.h"

using namespace cubo_test;

namespace {

constexpr double back = level_select::on_back_button, previous = level_select::on_previous_arrow,
                 grid = level_select::on_grid, next = level_select::on_next_arrow;

// ---------------------------------------------------------------- opening

TEST_F(MenuGame, OpensOnTheWorldAndTheLevelLastPlayed) {
    struct open_case {
        double mode, world, last_played, unlocked;
        double cursor;  // the highlighted level
    };
    const open_case cases[] = {
        {1, 1, 15, 30, 1},   // played last off the page: the page's first level
        {1, 2, 3, 30, 11},
        {1, 2, 14, 30, 14},
        {1, 7, 65, 63, 65},  // a hand-edited save: kept, and read as no level
        {2, 2, 13, 15, 13},
    };
    for (const open_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " world " << c.world << " last " << c.last_played);
        open(c.world, c.last_played, c.unlocked, c.mode);
        EXPECT_EQ(menu().current_world, c.world);
        EXPECT_EQ(menu().level_selected, c.cursor);
        EXPECT_EQ(menu().btn_type, grid);
        ASSERT_EQ(eng::count<level_icon>(), 10);
        // The grid: row by row from the first icon, 48 px apart; the second
        // game's stands lower, the main game's last world holds one row further in.
        const double first = (c.world - 1) * 10 + 1;
        const bool short_world = c.mode == 1 && c.world == 7;
        const double x0 = 62 + (short_world ? 48 : 0), y0 = (c.mode == 2 ? 66 : 58) + (short_world ? 24 : 0);
        for (int p = 0; p < 10; ++p) {
            level_icon* i = icon(first + p);
            ASSERT_NE(i, nullptr) << first + p;
            EXPECT_EQ(i->x, x0 + 48 * (p % 5));
            EXPECT_EQ(i->y, y0 + 48 * (p / 5));
            EXPECT_EQ(i->visible, first + p <= (c.mode == 2 ? 23 : 63)) << first + p;
        }
        EXPECT_EQ(picture("menu_bg")->current_world, c.world);
        EXPECT_NE(picture("menu_bg")->sprite, nullptr);
    }
    // Level 65's panel reads nothing past the records: no star, no best, and
    // no targets of its own (it keeps the creation's zeros).
    open(7, 65, 64);
    EXPECT_EQ(panel().records_string, "Pieces Collected: 0 Moves: 100000000000000 Blocks: 1000");
    EXPECT_EQ(panel().number_moves, 0);
}

// ---------------------------------------------------------------- the cursor tables

struct move_case {
    const char* what;
    double world, unlocked, on, level;
    eng::Key key;
    double want_on, want_level;
    const char* sound;
    bool block;  // the keys are refused for the next three steps
};

class CursorMoves : public MenuGame, public testing::WithParamInterface<move_case> {};

TEST_P(CursorMoves, FollowTheirTable) {
    const move_case& c = GetParam();
    open(c.world, (c.world - 1) * 10 + 1, c.unlocked);
    menu().btn_type = c.on;
    menu().level_selected = c.level;
    const std::string heard = sound_of([&] { tap(c.key); });
    EXPECT_EQ(menu().btn_type, c.want_on);
    EXPECT_EQ(menu().level_selected, c.want_level);
    EXPECT_EQ(heard, c.sound);
    EXPECT_EQ(menu().block_selection, c.block ? 1 : 0);
}

using K = eng::Key;
INSTANTIATE_TEST_SUITE_P(
    LevelSelect, CursorMoves,
    testing::Values(
        move_case{"down from the back button to the first level", 2, 30, back, 14, K::Down, grid, 11, "snd_select", false},
        move_case{"down on an arrow", 2, 30, next, 14, K::Down, next, 14, "snd_no_select", false},
        move_case{"down from 4 with 7 open goes to 7", 1, 7, grid, 4, K::Down, grid, 7, "snd_select", false},
        move_case{"down from the highest open level", 1, 7, grid, 7, K::Down, grid, 7, "snd_no_select", false},
        move_case{"down from 2", 1, 30, grid, 2, K::Down, grid, 7, "snd_select", true},
        move_case{"down from 61 in the last world", 7, 63, grid, 61, K::Down, grid, 63, "snd_select", false},
        move_case{"up from 3 to the first level", 1, 30, grid, 3, K::Up, grid, 1, "snd_select", true},
        move_case{"up from the first level to the back button", 1, 30, grid, 1, K::Up, back, 1, "snd_other_select", false},
        move_case{"up from the previous arrow", 2, 30, previous, 11, K::Up, back, 11, "snd_other_select", false},
        move_case{"up on the next arrow", 1, 30, next, 5, K::Up, next, 5, "snd_no_select", false},
        move_case{"up on the back button", 1, 30, back, 1, K::Up, back, 1, "snd_no_select", false},
        move_case{"right with the next world locked wraps to 6", 1, 8, grid, 5, K::Right, grid, 6, "snd_select", true},
        move_case{"right with the next world open", 1, 12, grid, 5, K::Right, next, 5, "snd_other_select", false},
        move_case{"right on the highest open level", 1, 4, grid, 4, K::Right, grid, 4, "snd_no_select", true},
        move_case{"right in the last world stays on the grid", 7, 63, grid, 63, K::Right, grid, 63, "snd_no_select", true},
        move_case{"right from the back button", 2, 30, back, 15, K::Right, grid, 11, "snd_select", false},
        move_case{"right from the previous arrow", 2, 30, previous, 15, K::Right, grid, 15, "snd_no_select", false},
        move_case{"left from 16 to the previous arrow", 2, 30, grid, 16, K::Left, previous, 16, "snd_other_select", false},
        move_case{"left from 6 in the first world", 1, 30, grid, 6, K::Left, grid, 5, "snd_select", true},
        move_case{"left from 1 to the back button", 1, 30, grid, 1, K::Left, back, 1, "snd_other_select", false},
        move_case{"left from the next arrow", 1, 30, next, 5, K::Left, grid, 5, "snd_select", false},
        move_case{"left on the back button", 1, 30, back, 1, K::Left, back, 1, "snd_no_select", false},
        move_case{"W, S, A and D stand for the arrows", 1, 30, grid, 6, K::W, grid, 1, "snd_select", true}),
    [](const auto& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

TEST_F(MenuGame, DirectionKeysWaitOutTheOpeningAndEachBlockingMove) {
    core().number_levels_unlocked = 30;
    enter("Menu");
    steps(13);
    tap(K::Right);  // step 14: still refused, silently
    EXPECT_EQ(menu().level_selected, 1);
    tap(K::Right);  // step 15: the block ends before the keys
    EXPECT_EQ(menu().level_selected, 2);
    steps(1);
    tap(K::Right);  // two steps after a blocking move: refused
    EXPECT_EQ(menu().level_selected, 2);
    tap(K::Right);  // the third: taken
    EXPECT_EQ(menu().level_selected, 3);

    // Enter is never blocked: it enters at once in the first step.
    add_room("Level_1");
    enter("Menu");
    tap(K::Enter);
    EXPECT_EQ(eng::world().room_name(), "Level_1");
}

TEST_F(MenuGame, OnTheGamepadBuildNoKeyActs) {
    add_room("Level_1");
    open(1, 1, 30);
    core().Game_Platform = 1;
    for (K k : {K::Right, K::Down, K::D, K::S, K::Enter, K::Space}) press(k);
    EXPECT_EQ(eng::world().room_name(), "Menu");
    EXPECT_EQ(menu().level_selected, 1);
}

// ---------------------------------------------------------------- padlocks and entry

TEST_F(MenuGame, TenthLevelOpensWithEveryKeyOfItsWorld) {
    add_room("Level_20");
    for (bool all_keys : {false, true}) {
        SCOPED_TRACE(all_keys ? "all nine keys" : "level 13 lacks its key");
        for (int l = 11; l <= 19; ++l) core().level_stars_2d_array_data[l][0] = 1;
        if (!all_keys) core().level_stars_2d_array_data[13][0] = 0;
        open(2, 20, 25);
        EXPECT_EQ(icon(20)->locked, all_keys ? 0 : 1);
        EXPECT_EQ(icon(19)->locked, 0);
        menu().level_selected = 20;
        const std::string heard = sound_of([&] { tap(K::Enter); });
        EXPECT_EQ(eng::world().room_name(), all_keys ? "Level_20" : "Menu");
        EXPECT_EQ(heard, all_keys ? "none" : "snd_no_select");
        // Refused or not, the entry is noted: the next visit starts on 20.
        EXPECT_EQ(core().last_level_played, 20);
        EXPECT_EQ(core().current_level, 20);
    }
}

TEST_F(MenuGame, EntersALevelThatExistsAndStaysForOneThatDoesNot) {
    struct entry_case {
        double mode, level;
        bool room;
        const char* entered;
    };
    add_room("Level_3");
    add_room("Level_5_Prototype");
    drop_room("Level_6_Prototype");
    drop_room("Level_29");
    const entry_case cases[] = {
        {1, 3, true, "Level_3"},
        {1, 29, false, "Menu"},
        {2, 5, true, "Level_5_Prototype"},
        {2, 6, false, "Menu"},
    };
    for (const entry_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
        core().current_level = 0;
        core().level_intro_dialog_read = 1;
        open(std::ceil(c.level / 10), c.level, 30, c.mode);
        tap(K::Enter);
        EXPECT_EQ(eng::world().room_name(), c.entered);
        EXPECT_EQ(core().level_intro_dialog_read, 0);
        // The second game keeps its own: the main game's level is not touched.
        EXPECT_EQ(c.mode == 2 ? core().last_level_played_mb : core().last_level_played, c.level);
        EXPECT_EQ(core().current_level, c.mode == 2 ? 0 : c.level);
        if (c.mode == 2) {
            EXPECT_EQ(core().current_level_mb, c.level);
        }
    }
}

TEST_F(MenuGame, BackToTheTitleInTheMainGame) {
    for (double mode : {1.0, 2.0}) {
        open(1, 1, 5, mode);
        core().Version_QZ = mode == 2 ? 0 : 1;
        core().HD = mode == 2 ? 0 : 1;
        press(K::Up);  // onto the back button
        ASSERT_EQ(menu().btn_type, back);
        tap(K::Space);
        EXPECT_EQ(eng::world().room_name(), "Title_Screen");
        EXPECT_EQ(core().MODE, 1);
        EXPECT_EQ(core().Version_QZ, 1);
        EXPECT_EQ(core().HD, 1);
    }
}

// ---------------------------------------------------------------- paging

TEST_F(MenuGame, PagesForwardAndBackAtBothEndsOfTheGame) {
    // Forward from world 1 with world 2 open: the cursor lands on its first level.
    open(1, 5, 12);
    press(K::Right);
    ASSERT_EQ(menu().btn_type, next);
    const std::string heard = sound_of([&] { tap(K::Right); });
    EXPECT_EQ(heard, "snd_slide");
    EXPECT_EQ(menu().current_world, 2);
    EXPECT_EQ(core().current_world, 2);
    EXPECT_EQ(menu().level_selected, 11);
    EXPECT_EQ(menu().btn_type, grid) << "world 3 is locked";
    EXPECT_EQ(arrow("previous_world_arrow")->current_world, 2);
    EXPECT_EQ(arrow("next_world_arrow")->current_world, 2);
    EXPECT_EQ(eng::count<level_icon>(), 20);
    // The new icons slide in from a room width to the right; the old slide out.
    EXPECT_EQ(icon(11)->x_initial, 62 + 320);
    steps(70);
    EXPECT_EQ(eng::count<level_icon>(), 10);
    EXPECT_EQ(icon(11)->x, 62);
    EXPECT_EQ(icon(11)->motion_direction, 0);

    // Back into world 1 puts the cursor on the grid, on level 1; the previous
    // arrow then refuses, silently.
    menu().btn_type = previous;
    tap(K::Enter);
    EXPECT_EQ(menu().current_world, 1);
    EXPECT_EQ(menu().level_selected, 1);
    EXPECT_EQ(menu().btn_type, grid);
    menu().btn_type = previous;
    EXPECT_EQ(sound_of([&] { tap(K::Enter); }), "none");
    EXPECT_EQ(menu().current_world, 1);

    // Back from world 4: the cursor stays on the arrow, on level 21.
    open(4, 31, 40);
    menu().btn_type = previous;
    press(K::Left);
    EXPECT_EQ(menu().current_world, 3);
    EXPECT_EQ(menu().level_selected, 21);
    EXPECT_EQ(menu().btn_type, previous);

    // Forward from 6 into the last world, whose three icons stand further in
    // and whose next arrow is gone and refuses.
    open(6, 51, 63);
    menu().btn_type = next;
    tap(K::Enter);
    EXPECT_EQ(menu().level_selected, 61);
    EXPECT_EQ(menu().btn_type, grid);
    steps(70);
    EXPECT_EQ(icon(61)->x, 110);
    EXPECT_EQ(icon(61)->y, 82);
    EXPECT_FALSE(icon(64)->visible);
    EXPECT_EQ(arrow("next_world_arrow")->alpha, 0);
    menu().btn_type = next;
    EXPECT_EQ(sound_of([&] { tap(K::Enter); }), "none");
    EXPECT_EQ(menu().current_world, 7);

    // The second game stops at its third world and turns forward over the
    // backdrop it shows; a page back brings the backdrop of its world.
    const double main_page = core().current_world;
    open(1, 1, 23, 2);
    menu().btn_type = next;
    for (int page = 0; page < 2; ++page) press(K::Enter);
    EXPECT_EQ(menu().current_world, 3);
    EXPECT_EQ(core().current_world_mb, 3);
    EXPECT_EQ(core().current_world, main_page) << "the main game's page stays";
    EXPECT_TRUE(eng::world().background(1).visible);
    EXPECT_FALSE(eng::world().background(3).visible);
    menu().btn_type = previous;
    press(K::Enter);
    EXPECT_EQ(menu().current_world, 2);
    EXPECT_FALSE(eng::world().background(1).visible);
    EXPECT_TRUE(eng::world().background(2).visible);
}

TEST_F(MenuGame, PicturesCrossFadeOverThirtyThreeFrames) {
    open(2, 11, 40);
    steps(1);
    menu().btn_type = next;
    tap(K::Enter);  // to world 3, in this step
    world_picture* now = picture("menu_bg");
    world_picture* fading = picture("menu_bg_fade");
    EXPECT_EQ(now->current_world, 3);
    EXPECT_EQ(now->sprite, world_picture_of(3)) << "the new picture shows at once";
    EXPECT_EQ(fading->sprite, world_picture_of(2));
    EXPECT_NEAR(fading->alpha, 0.97, 1e-9);
    steps(32);
    EXPECT_NEAR(fading->alpha, 0.01, 1e-9);
    EXPECT_TRUE(fading->visible);
    steps(1);
    EXPECT_FALSE(fading->visible);
    EXPECT_EQ(fading->alpha, 0);

    // A second page while a fade runs starts it again from the world it left.
    menu().btn_type = next;
    tap(K::Enter);
    steps(10);
    menu().btn_type = previous;
    tap(K::Enter);
    EXPECT_EQ(fading->sprite, world_picture_of(4));
    EXPECT_NEAR(fading->alpha, 0.97, 1e-9);
    // A world with no picture shows nothing.
    EXPECT_EQ(world_picture_of(8), nullptr);
}

TEST_F(MenuGame, PageDuringASlideSendsTheIconsBackFromWhereTheyAre) {
    open(2, 11, 40);
    menu().btn_type = level_select::on_next_arrow;
    tap(K::Enter);  // to world 3: its icons come in from the right
    steps(2);
    int outside = 0;
    eng::for_each<level_icon>([&](level_icon& i) { outside += i.animation_on_off == 1 && i.x > 320; });
    ASSERT_GT(outside, 0);
    menu().btn_type = level_select::on_previous_arrow;
    tap(K::Enter);  // back to world 2 at once
    // World 3's icons still right of the room are told to slide right: gone
    // in their next step; the ones inside slide out from where they stand.
    steps(1);
    int world_three = 0;
    eng::for_each<level_icon>([&](level_icon& i) {
        if (i.world_level_number > 20) {
            ++world_three;
            EXPECT_LE(i.xprevious, 320) << i.world_level_number;
            EXPECT_EQ(i.hspeed, 40);
        }
    });
    EXPECT_EQ(world_three, 10 - outside);
    EXPECT_EQ(menu().current_world, 2);
    EXPECT_EQ(menu().level_selected, 11);
}

// Nothing in the game raises the notice, but it works as it is meant to.
TEST_F(MenuGame, NoticeHoldsTheKeysUntilConfirmedAndSpaceRemovesIt) {
    open(1, 1, 9);
    menu().message_box_display = 1;
    steps(1);
    ASSERT_EQ(eng::count<message_box>(), 1);
    tap(K::Right);
    EXPECT_EQ(menu().level_selected, 1);
    EXPECT_EQ(menu().block_selection, 1) << "the keys only hold themselves back";
    steps(3);
    core().message_box_display = 1;
    tap(K::Enter);  // the confirm clears the flag, and only that
    EXPECT_EQ(menu().message_box_display, 0);
    EXPECT_EQ(core().message_box_display, 0);
    EXPECT_EQ(eng::world().room_name(), "Menu");
    EXPECT_EQ(eng::count<message_box>(), 1);
    menu().btn_type = level_select::on_previous_arrow;  // where a confirm does nothing
    tap(K::Space);  // Space removes the box
    EXPECT_EQ(eng::world().room_name(), "Menu");
    EXPECT_EQ(eng::count<message_box>(), 0);
}

// ---------------------------------------------------------------- the loop

// The input script from the level select into Level_3, finished by its
// stored solution, and back by the board's "menu": the icon shows its stars.
TEST_F(MenuGame, ScriptPlaysLevel3FromTheMenuAndComesBackWithItsStars) {
    core().number_levels_unlocked = 3;
    enter("Menu");
    const auto script =
        eng::read_script(std::string(CUBO_SOURCE_DIR) + "/tests/flow/menu_to_level_3_and_back.txt");
    ASSERT_FALSE(script.empty());
    std::vector<std::string> rooms = {"Menu"};
    for (long s = 1; s <= 760; ++s) {
        eng::apply_script_step(script, s);
        eng::world().step();
        if (rooms.back() != eng::world().room_name()) rooms.push_back(eng::world().room_name());
    }
    EXPECT_EQ(rooms, (std::vector<std::string>{"Menu", "Level_3", "Menu"}));
    for (int star = 0; star < 3; ++star) EXPECT_EQ(core().level_stars_2d_array_data[3][star], 1) << star;
    EXPECT_EQ(core().number_levels_unlocked, 4);
    EXPECT_EQ(menu().level_selected, 3);
    level_icon* three = icon(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->stars_achieved, 3);
    EXPECT_EQ(three->status, 1);
    EXPECT_EQ(icon(4)->status, 0) << "the next level opened";
}

}  // namespace
