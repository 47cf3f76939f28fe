// The text-box arrows: fade-in, the swing, being moved and held by the options
// screen, and what a left press on them does.
#include <cmath>
#include <vector>

#include "dialog_fixture.h"
#include "options/options_menu_handler.h"

using dialog_test::BoxWorld;

namespace {

// A value row of the options screen as far as the arrows reach it: a text box
// whose shown line is the value. Its kind carries the row's name but is not
// registered, so it stands in until the options screen brings the real one.
class option_01_value : public dialog_box {
public:
    static const eng::Kind& kind() {
        static const eng::Kind k("option_01_value", &dialog_box::kind(),
                                 []() -> eng::Instance* { return new option_01_value(); }, {});
        return k;
    }
    const eng::Kind& kind_of() const override { return kind(); }

protected:
    void settings() override {
        dialog_input = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
        number_of_dialog_lines = 11;
        dialog_speed = -1;
        btn_next = 0;
        dialog_box_ready = 1;
    }
};

}  // namespace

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

TEST_F(BoxWorld, ArrowPressStepsTheOptionsValueOnlyWithKeyboardAndMouse) {
    btn_next_arrow* next = make<btn_next_arrow>(200, 60);
    btn_previous_arrow* prev = make<btn_previous_arrow>(120, 60);
    dialog_box* value = make<option_01_value>(160, 150);  // clear of the arrows
    value->current_dialog_line = 5;
    eng::world().step();

    // Outside the options screen a press does nothing, and none advances a box.
    cubo_test::click(200, 60);
    cubo_test::steps(4);
    EXPECT_EQ(value->current_dialog_line, 5);

    eng::create<options_menu_handler>(0, 0);
    for (double platform : {1.0, 2.0}) {
        core->Game_Platform = platform;
        cubo_test::click(200, 60);
        cubo_test::steps(4);
        EXPECT_EQ(value->current_dialog_line, 5) << "platform " << platform;
    }

    core->Game_Platform = 0;
    core->update_volumes = 0;
    cubo_test::click(200, 60);
    EXPECT_EQ(value->current_dialog_line, 6);
    EXPECT_EQ(core->music_volume, 6);
    EXPECT_EQ(core->update_volumes, 1);
    // The change blocks the next one for a few steps.
    cubo_test::click(120, 60);
    EXPECT_EQ(value->current_dialog_line, 6);
    cubo_test::steps(3);
    cubo_test::click(120, 60);
    EXPECT_EQ(value->current_dialog_line, 5);
    EXPECT_EQ(core->music_volume, 5);
    (void)next;
    (void)prev;
}

TEST_F(BoxWorld, OptionsStepAtTheEndOfTheRangeSaysNoAndKeepsTheVolumeInRange) {
    dialog_box* value = make<option_01_value>(160, 60);
    auto* handler = eng::create<options_menu_handler>(0, 0);
    core->Game_Platform = 0;
    value->current_dialog_line = 10;
    handler->on_key_press(eng::Key::Right);
    EXPECT_EQ(core->music_volume, 10);
    bool said_no = false;
    for (const auto& v : eng::audio::voices()) said_no |= v.sound == "snd_no_select";
    EXPECT_TRUE(said_no);
}
