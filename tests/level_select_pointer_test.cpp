// The level select under the mouse and on touch: pointing moves the cursor,
// clicking confirms, a tap on an icon holds back the touch gestures of the
// level it enters; and the world arrows' looks and bob.
#include "input/mobile_input_manager.h"
#include "levelselect_fixture.h"

using namespace cubo_test;

namespace {

constexpr double back = level_select::on_back_button, previous = level_select::on_previous_arrow,
                 grid = level_select::on_grid, next = level_select::on_next_arrow;

// Where the pieces stand in the 320 x 180 room.
constexpr double kBackX = 24, kBackY = 9, kArrowY = 82, kPreviousX = 18, kNextX = 302;
double icon_x(int p) { return 62 + 48 * ((p - 1) % 5); }
double icon_y(int p) { return 58 + 48 * ((p - 1) / 5); }

void point_at(double x, double y) {
    eng::input::inject_mouse_move(x, y);
    eng::world().step();
}
void point_away() { point_at(160, 170); }

TEST_F(MenuGame, PointingMovesTheCursorAndTheRecordsFollow) {
    open(1, 1, 5);
    EXPECT_EQ(sound_of([] { point_at(icon_x(3), icon_y(3)); }), "snd_select");
    EXPECT_EQ(menu().level_selected, 3);
    EXPECT_EQ(panel().number_moves, 7) << "the panel refreshed";

    // Onto a locked icon from the back button: the cursor comes to the grid
    // and stays on its level.
    point_away();
    menu().btn_type = back;
    EXPECT_EQ(sound_of([] { point_at(icon_x(8), icon_y(8)); }), "snd_select");
    EXPECT_EQ(menu().btn_type, grid);
    EXPECT_EQ(menu().level_selected, 3);

    // The back button: once on entering it, not again while the cursor is there.
    EXPECT_EQ(sound_of([] { point_at(kBackX, kBackY); }), "snd_select");
    EXPECT_EQ(menu().btn_type, back);
    point_away();
    EXPECT_EQ(sound_of([] { point_at(kBackX, kBackY); }), "none");

    // Arrows that cannot turn the page take no cursor from the pointer.
    EXPECT_EQ(sound_of([] { point_at(kPreviousX, kArrowY); }), "none");
    EXPECT_EQ(sound_of([] { point_at(kNextX, kArrowY); }), "none");
    EXPECT_EQ(menu().btn_type, back);

    // On the gamepad build the pointer does nothing.
    core().Game_Platform = 1;
    point_at(icon_x(2), icon_y(2));
    EXPECT_EQ(menu().btn_type, back);
}

TEST_F(MenuGame, ClicksConfirmOnWhatTheyHit) {
    add_room("Level_3");
    // A locked icon does nothing; an open one enters its level.
    open(1, 1, 5);
    click(icon_x(8), icon_y(8));
    steps(1);
    EXPECT_EQ(eng::world().room_name(), "Menu");
    EXPECT_EQ(core().last_level_played, 1);
    click(icon_x(3), icon_y(3));
    EXPECT_EQ(eng::world().room_name(), "Level_3");

    // Arrows that cannot turn take the cursor and nothing happens.
    open(1, 1, 5);
    click(kPreviousX, kArrowY);
    steps(1);
    EXPECT_EQ(menu().btn_type, previous);
    EXPECT_EQ(menu().current_world, 1);
    click(kNextX, kArrowY);
    steps(1);
    EXPECT_EQ(menu().btn_type, next);
    EXPECT_EQ(menu().current_world, 1);
    // From there Up goes to the back button, whose click leads to the title.
    tap(eng::Key::Up);
    EXPECT_EQ(menu().btn_type, next) << "Up on the next arrow does nothing";
    click(kBackX, kBackY);
    EXPECT_EQ(eng::world().room_name(), "Title_Screen");
}

TEST_F(MenuGame, SecondGameIconsFollowItsOwnProgress) {
    add_room("Level_12_Prototype");
    add_room("Level_15_Prototype");
    core().number_levels_unlocked = 3;
    open(2, 11, 15, 2);
    const double y = 66 + 48 * ((2 - 1) / 5);
    point_at(icon_x(2), y);
    EXPECT_EQ(menu().level_selected, 12);
    click(icon_x(2), y);
    EXPECT_EQ(eng::world().room_name(), "Level_12_Prototype");

    core().number_levels_unlocked = 40;
    open(2, 11, 5, 2);
    click(icon_x(5), y);
    steps(1);
    EXPECT_EQ(eng::world().room_name(), "Menu");
}

TEST(LevelSelectTouch, TapOnAnIconHoldsBackTheGesturesOfTheLevelItEnters) {
    TempDir dir;
    boot_game(dir.path(), "", {{"--platform", "2"}});
    eng::world().step();
    CoreData& c = core_data();
    c.number_levels_unlocked = 5;
    // The first room made it, on the touch build.
    auto* touch = eng::first<mobile_input_manager>();
    ASSERT_TRUE(touch);
    ASSERT_TRUE(eng::world().goto_room("Menu"));
    steps(20);
    // A locked icon takes no tap.
    click(icon_x(7), icon_y(7));
    steps(1);
    EXPECT_EQ(touch->allow_swiping, 0);
    click(icon_x(2), icon_y(2));
    ASSERT_EQ(eng::world().room_name(), "Level_2");
    // Set to 75 by the tap and lowered by the step of the tap.
    EXPECT_EQ(touch->allow_swiping, 74);
    EXPECT_EQ(touch->allow_shooting, 74);
    steps(10);
    ASSERT_EQ(eng::first<mobile_input_manager>(), touch) << "it lives on into the level";
    EXPECT_EQ(touch->allow_swiping, 64);
    EXPECT_EQ(touch->allow_shooting, 64);
}

TEST(LevelSelectTouch, TheRecogniserStandsOnTheTouchBuildOnly) {
    TempDir dir;
    boot_game(dir.path(), "", {{"--platform", "0"}});
    eng::create<mobile_input_manager>(0, 0);
    EXPECT_FALSE(eng::exists<mobile_input_manager>());
}

TEST_F(MenuGame, ArrowsShowWhetherThePageTurnsAndBob) {
    struct look_case {
        double world, unlocked, on;
        double previous_alpha, next_alpha, next_scale;
    };
    const look_case cases[] = {
        {1, 5, grid, 0, 0.25, 1.0 / 6},    // first world, next locked
        {1, 12, grid, 0, 1, 1.0 / 6},
        {2, 12, next, 1, 0.25, 1.0 / 6},   // the cursor on a locked arrow does not light it
        {2, 30, next, 1, 1, 0.25},
        {7, 63, grid, 1, 0, 1.0 / 6},      // the last world: gone
    };
    for (const look_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.world << " unlocked " << c.unlocked);
        open(c.world, (c.world - 1) * 10 + 1, c.unlocked);
        menu().btn_type = c.on;
        steps(1);
        EXPECT_EQ(arrow("previous_world_arrow")->alpha, c.previous_alpha);
        EXPECT_EQ(arrow("next_world_arrow")->alpha, c.next_alpha);
        EXPECT_DOUBLE_EQ(arrow("next_world_arrow")->xscale, c.next_scale);
        EXPECT_DOUBLE_EQ(arrow("previous_world_arrow")->xscale, -1.0 / 6) << "mirrored";
    }
    // The bob: 1 px either side of its place, the previous arrow leftward first.
    open(1, 1, 5);
    world_arrow* a = arrow("previous_world_arrow");
    world_arrow* b = arrow("next_world_arrow");
    double least = 1e9, most = -1e9;
    for (int i = 0; i < 60; ++i) {
        steps(1);
        least = std::min<double>(least, a->x);
        most = std::max<double>(most, a->x);
    }
    EXPECT_DOUBLE_EQ(least, kPreviousX - 1);
    EXPECT_DOUBLE_EQ(most, kPreviousX + 1);
    EXPECT_EQ(a->y, kArrowY);
    open(1, 1, 5);
    a = arrow("previous_world_arrow");
    b = arrow("next_world_arrow");
    steps(2);
    EXPECT_LT(a->x, kPreviousX);
    EXPECT_GT(b->x, kNextX);
}

}  // namespace
