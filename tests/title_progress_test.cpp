// The title's completion figure, and a whole start of the game from the intro
// to the first level by the keyboard.
#include "core/dialog_arrows.h"
#include "core/save_file.h"
#include "title/progression_percent.h"
#include "title_fixture.h"

using cubo_test::TitleGame;

namespace {

// Stars held: the first `n` stars of a game, level by level from level 1.
void hold_stars(core::Stars& stars, int n, int from_level = 1) {
    for (size_t l = static_cast<size_t>(from_level); l < stars.size() && n > 0; ++l)
        for (size_t s = 0; s < 3 && n > 0; ++s, --n) stars[l][s] = 1;
}

}  // namespace

TEST_F(TitleGame, CompletionAddsTheTwoGamesShares) {
    struct Case {
        const char* name;
        double unlocked, stars, unlocked_mb, stars_mb;
        double percent;
    };
    const Case cases[] = {
        {"a fresh game, stars or not", 1, 30, 1, 12, 0},
        {"two levels open", 2, 0, 1, 0, 0},
        {"three levels open", 3, 0, 1, 0, 1},           // 300 / 243
        {"all of the main game", 63, 180, 1, 0, 100},
        {"one star short", 63, 179, 1, 0, 99},          // 242 points
        {"halves of both", 31, 90, 10, 36, 99},         // 121 and 46 points: 49 + 50
        {"the second game's levels open", 1, 0, 23, 0, 25},
        {"everything", 63, 180, 23, 69, 200},
    };
    boot_on(0);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CoreData& c = core();
        c.set_creation_values();
        c.number_levels_unlocked = k.unlocked;
        c.number_levels_unlocked_mb = k.unlocked_mb;
        hold_stars(c.level_stars_2d_array_data, static_cast<int>(k.stars));
        hold_stars(c.level_stars_2d_array_data_mb, static_cast<int>(k.stars_mb));
        EXPECT_EQ(title::completion_percent(c), k.percent);
        // The final levels' stars count for nothing.
        hold_stars(c.level_stars_2d_array_data, 9, 61);
        EXPECT_EQ(title::completion_percent(c), k.percent);
    }
}

TEST_F(TitleGame, TitleShowsTheFigureOfTheSavedProgress) {
    boot_on(0, [](CoreData& c) {
        c.number_levels_unlocked = 30;
        hold_stars(c.level_stars_2d_array_data, 60);  // 90 points: 37 %
    });
    enter("Title_Screen");
    cubo_test::steps(1);
    const auto* figure = eng::first<progression_percent>();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->dialog_output, "37%");
    EXPECT_EQ(figure->image_alpha, 1);
    EXPECT_NEAR(figure->x, 282.6666667, 1e-6);
    EXPECT_EQ(figure->y, 154);
    cubo_test::steps(40);
    EXPECT_FALSE(eng::exists<btn_next_arrow>()) << "the figure never shows the continue arrow";
}

TEST_F(TitleGame, AFreshStartReachesTheFirstLevelByTheKeyboard) {
    boot_on(0);
    // Skip the intro, wait for the prompt, answer it, wait out the list's
    // delay, play, and enter the level the level select offers.
    const std::string script =
        "10 key Enter\n"
        "60 key Enter\n"
        "80 key Space\n"
        "90 key Enter\n";
    std::vector<std::string> rooms;
    auto events = eng::parse_script(script, "start");
    for (long s = 1; s <= 100; ++s) {
        eng::apply_script_step(events, s);
        eng::world().step();
        if (rooms.empty() || rooms.back() != eng::world().room_name())
            rooms.push_back(eng::world().room_name());
    }
    const std::vector<std::string> want = {"Intro_Screen", "Title_Screen", "Menu", "Level_1"};
    EXPECT_EQ(rooms, want);
    EXPECT_EQ(core().MODE, 1);
    EXPECT_EQ(core().current_level, 1);
}
