// The special levels' star tokens and their markers: the gates at their
// creation, the formation's pick-up, the player cube's touch in either game,
// the key answer, and the marker's swing.
#include "formation_fixture.h"

#include "level/level_records.h"
#include "special/star_tokens.h"

using namespace cubo_test;

namespace {

const std::vector<std::string> kTokenRoom = {"########", "#$.%...#", "#....F.#", "########"};

class StarTokens : public FormationGame {
protected:
    void enter_with(double system, const std::string& name = "T_Tokens") {
        core().special_level_achievement_system = system;
        enter_formation(name, kTokenRoom, 20);
    }
};

// Tokens and markers live only under system 2, and not for a star held.
TEST_F(StarTokens, LiveOnlyWhileShownAndTheirStarIsMissing) {
    struct Case {
        double system;
        int mode;
        int held;  // star already held: 0 none, 1 or 2
        int B, C;  // tokens (and markers) left
    };
    const Case cases[] = {
        {1, 1, 0, 0, 0}, {3, 1, 0, 0, 0}, {2, 1, 0, 1, 1}, {2, 1, 1, 0, 1}, {2, 2, 2, 1, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        core().MODE = c.mode;
        core().current_level_mb = 20;
        for (auto* stars : {&core().level_stars_2d_array_data, &core().level_stars_2d_array_data_mb})
            for (int s = 1; s <= 2; ++s) (*stars)[20][static_cast<size_t>(s)] = s == c.held ? 1 : 0;
        enter_with(c.system, "T_Gate" + std::to_string(n++));
        EXPECT_EQ(count_of("collectible_star_B"), c.B);
        EXPECT_EQ(count_of("floating_star_B"), c.B);
        EXPECT_EQ(count_of("collectible_star_C"), c.C);
        EXPECT_EQ(count_of("floating_star_C"), c.C);
    }
}

// The formation takes token B on its second step of contact: the count goes
// to -10000 and the next counted move makes it -9999; one step of contact
// takes nothing.
TEST_F(StarTokens, TheFormationTakesATokenOnItsSecondStep) {
    enter_with(2);
    eng::Instance* token = first_of("collectible_star_B");
    records().player_number_moves = 5;
    const double home_x = cube().x, home_y = cube().y;
    cube().x = token->x;
    cube().y = token->y;
    steps(1);
    cube().x = home_x;
    cube().y = home_y;
    steps(1);
    EXPECT_EQ(count_of("collectible_star_B"), 1);
    EXPECT_EQ(records().player_number_moves, 5);
    cube().x = token->x;
    cube().y = token->y;
    steps(2);
    EXPECT_EQ(count_of("collectible_star_B"), 0);
    EXPECT_EQ(count_of("floating_star_B"), 0);
    EXPECT_EQ(count_of("implosion_small"), 1);
    EXPECT_EQ(records().player_number_moves, -10000);
    cube().x = home_x + 12;  // clear of everything
    cube().y = home_y - 12;
    steps(3);
    press_and_settle(eng::Key::Left);
    EXPECT_EQ(records().player_number_moves, -9999);
}

// The player cube's touch: in the main game the count is set once and the
// token stays, answering every key or click by one more off it; in the
// second game the count drops by 100000 and the token goes.
TEST_F(StarTokens, ThePlayerCubesTouchInEitherGame) {
    enter_with(2);
    eng::Instance* token = first_of("collectible_star_C");
    records().player_number_blocks_destroyed = 2;
    auto* player = eng::create(*kind("cubo_player"), token->x, token->y);
    steps(2);
    EXPECT_EQ(records().player_number_blocks_destroyed, -10000);
    EXPECT_EQ(count_of("collectible_star_C"), 1);
    EXPECT_EQ(count_of("floating_star_C"), 1);
    tap(eng::Key::Z);
    click(10, 10);
    EXPECT_EQ(records().player_number_blocks_destroyed, -10002);
    eng::destroy(player);

    core().MODE = 2;
    eng::world().restart_room();
    steps(1);
    records().player_number_moves = 0;
    token = first_of("collectible_star_B");
    eng::create(*kind("cubo_player"), token->x, token->y);
    steps(1);
    EXPECT_EQ(records().player_number_moves, -100000);
    EXPECT_EQ(count_of("collectible_star_B"), 0);
    EXPECT_EQ(count_of("floating_star_B"), 0);
}

// From its place the marker reaches 1 px below in its third step; then each
// leg of 2 px takes 9 steps: seven of 0.15, one of 0.95, one at rest.
TEST_F(StarTokens, TheMarkerSwings) {
    enter_with(2);
    const eng::Instance* m = first_of("floating_star_B");
    const double y0 = m->y;
    steps(3);
    EXPECT_DOUBLE_EQ(m->y, y0 + 1);
    steps(8);
    EXPECT_NEAR(m->y, y0 - 1 + 0.95, 1e-9);
    steps(1);
    EXPECT_DOUBLE_EQ(m->y, y0 - 1);
    steps(9);
    EXPECT_DOUBLE_EQ(m->y, y0 + 1);
}

}  // namespace
