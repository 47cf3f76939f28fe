// The text-box arrows: fade-in, the swing, and being moved and held by the
// options screen (whose tests press them).
#include <cmath>
#include <vector>

#include "dialog_fixture.h"

using dialog_test::BoxWorld;

TEST_F(BoxWorld, NewArrowsFadeInAndFirstHeadRight) {
    for (bool previous : {false, true}) {
        SetUp();
        dialog_arrow* a = previous ? static_cast<dialog_arrow*>(make<btn_previous_arrow>(100, 50))
                                   : make<btn_next_arrow>(100, 50);
        EXPECT_EQ(a->xscale, previous ? -1 : 1);
        std::vector<double> alpha, x;
        for (int s = 1; s <= 40; ++s) {
            eng::world().step();
            alpha.push_back(a->image_alpha);
            x.push_back(a->x);
        }
        const double expect[] = {0.15, 0.30, 0.45, 0.60, 0.75, 0.90};
        for (int s = 0; s < 6; ++s) EXPECT_NEAR(alpha[s], expect[s], 1e-12) << "step " << s + 1;
        for (int s = 6; s < 40; ++s) EXPECT_EQ(alpha[s], 1);

        EXPECT_NEAR(x[0], 100.2, 1e-12);
        EXPECT_NEAR(x[1], 101, 1e-12);
        EXPECT_NEAR(x[2], 101, 1e-12);  // rests a step on the turning point
        EXPECT_NEAR(x[3], 100.8, 1e-12);
        // Never more than 1 px from its centre; it reaches the left end too and
        // rests one step there, then turns back.
        for (double v : x) EXPECT_LE(std::fabs(v - 100), 1 + 1e-9);
        int left_rests = 0;
        for (size_t s = 1; s < x.size(); ++s)
            if (std::fabs(x[s] - 99) < 1e-9 && std::fabs(x[s - 1] - 99) < 1e-9) ++left_rests;
        EXPECT_GE(left_rests, 2);
        EXPECT_NEAR(a->y, 50, 1e-9);
    }
}

TEST_F(BoxWorld, ArrowMovedWithItsSwingHeightStaysThereAndHeldOpacityStays) {
    btn_next_arrow* a = make<btn_next_arrow>(100, 50);
    cubo_test::steps(3);
    a->y += 36;
    a->y_initial += 36;
    a->alpha_speed = 0;
    a->image_alpha = 0.25;
    cubo_test::steps(40);
    EXPECT_NEAR(a->y, 86, 1e-9);
    EXPECT_LE(std::fabs(a->x - 100), 1 + 1e-9);
    EXPECT_EQ(a->image_alpha, 0.25);
    eng::world().draw_frame();
    EXPECT_EQ(a->alpha, 0.25);  // drawn at the opacity the screen holds
}

TEST_F(BoxWorld, ArrowPressOutsideTheOptionsScreenAdvancesNothing) {
    core->Game_Platform = 0;
    make<btn_next_arrow>(200, 60);
    dialog_box* b = box([](dialog_box& d) {
        d.dialog_input = {"ab", "cd"};
        d.number_of_dialog_lines = 2;
        d.dialog_speed = -1;
        d.dialog_box_ready = 1;
    }, 160, 150);  // clear of the arrow
    eng::world().step();
    cubo_test::click(200, 60);
    cubo_test::steps(4);
    EXPECT_EQ(b->current_dialog_line, 0);
}
