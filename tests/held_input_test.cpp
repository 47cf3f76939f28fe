// Held, pressed and let-go input on every menu screen: a direction pressed
// once moves the selection one row or entry; held for a long while it still
// moves it once and never runs on (on the options screen a run would go past
// the last row and leave for the title); let go it does nothing; pressed again
// it moves once more. The D-pad and the left stick, each screen a row.
#include <ostream>
#include <string>
#include <vector>

#include "level/cubo_player.h"
#include "level_map.h"
#include "levelselect/level_select.h"
#include "options/options_menu_handler.h"
#include "pad_fixture.h"
#include "pause/pause.h"
#include "title/title_menu_list.h"
#include "title/title_screen.h"

using namespace cubo_test;

namespace {

enum class Screen { title_list, level_select, options, pause };

struct Way {
    const char* name;
    PadButton dpad;
    PadAxis stick_axis;
    double stick_lean;  // past the stick's threshold, that way
};

struct Row {
    const char* name;
    Screen screen;
    Way way;
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

const Way kDown{"down", PadButton::DpadDown, PadAxis::LeftY, 0.9};
const Way kRight{"right", PadButton::DpadRight, PadAxis::LeftX, 0.9};
const Way kLeft{"left", PadButton::DpadLeft, PadAxis::LeftX, -0.9};

// Each screen's selection starts where two moves that way are open to it.
const Row kRows[] = {
    {"title_list_down", Screen::title_list, kDown},
    {"level_select_right", Screen::level_select, kRight},
    {"options_down", Screen::options, kDown},
    {"pause_left", Screen::pause, kLeft},
};

const std::vector<std::string> kBox = {
    "#########",
    "#.......#",
    "#...P...#",
    "#.......#",
    "#########",
};

class HeldInput : public PadGame, public ::testing::WithParamInterface<Row> {
protected:
    int rooms_made = 0;

    // The screen opened afresh and settled past the steps in which it takes no input.
    void open(Screen s) {
        switch (s) {
            case Screen::title_list:
                ASSERT_TRUE(eng::world().goto_room("Title_Screen"));
                for (int n = 0; n < 200 && !eng::exists<PressSpace>(); ++n) steps(1);
                ASSERT_TRUE(eng::exists<PressSpace>());
                press(PadButton::Start);
                ASSERT_TRUE(eng::exists<options_vertical_handler>());
                steps(15);
                return;
            case Screen::level_select:
                core().number_levels_unlocked = 3;
                core().last_level_played = 1;
                ASSERT_TRUE(eng::world().goto_room("Menu"));
                steps(20);
                return;
            case Screen::options:
                ASSERT_TRUE(eng::world().goto_room("Options"));
                steps(101);
                return;
            case Screen::pause: {
                core().number_levels_unlocked = 5;
                enter_map("Held_" + std::to_string(++rooms_made), kBox);
                steps(1);
                press(PadButton::Start);
                class pause* p = eng::first<class pause>();
                ASSERT_TRUE(p);
                for (int n = 0; n < 300 && !p->takes_confirm(); ++n) steps(1);
                ASSERT_TRUE(p->takes_confirm());
                return;
            }
        }
    }

    static double selection(Screen s) {
        switch (s) {
            case Screen::title_list: return eng::first<options_vertical_handler>()->option;
            case Screen::level_select: return eng::first<level_select>()->level_selected;
            case Screen::options: return eng::first<options_menu_handler>()->current_option;
            case Screen::pause: return eng::first<class pause>()->pause_option;
        }
        return 0;
    }
    static bool screen_stands(Screen s) {
        switch (s) {
            case Screen::title_list: return eng::exists<options_vertical_handler>();
            case Screen::level_select: return eng::exists<level_select>();
            case Screen::options: return eng::exists<options_menu_handler>();
            case Screen::pause: return eng::exists<class pause>();
        }
        return false;
    }

    static void push(const Way& w, bool stick, bool down) {
        if (stick) lean(w.stick_axis, down ? w.stick_lean : 0);
        else eng::input::inject_pad_button(0, w.dpad, down);
    }
    static void tap(const Way& w, bool stick) {
        push(w, stick, true);
        steps(1);
        push(w, stick, false);
    }

    void check(const Row& row, bool stick) {
        SCOPED_TRACE(std::string(row.name) + (stick ? " on the stick" : " on the D-pad"));
        // What one press gives, on a freshly opened screen.
        open(row.screen);
        if (HasFatalFailure()) return;
        const double start = selection(row.screen);
        tap(row.way, stick);
        steps(40);
        ASSERT_TRUE(screen_stands(row.screen));
        const double once = selection(row.screen);
        ASSERT_NE(once, start) << "a press moves the selection";

        // Held: the same single move, at no step more.
        open(row.screen);
        if (HasFatalFailure()) return;
        const std::string room = eng::world().room_name();
        push(row.way, stick, true);
        for (int n = 1; n <= 90; ++n) {
            steps(1);
            ASSERT_EQ(eng::world().room_name(), room) << "held " << n << " steps";
            ASSERT_TRUE(screen_stands(row.screen)) << "held " << n << " steps";
            const double now = selection(row.screen);
            ASSERT_TRUE(now == start || now == once) << "held " << n << " steps: " << now;
        }
        EXPECT_EQ(selection(row.screen), once) << "held";

        // Let go: nothing more; pressed again: the next move.
        push(row.way, stick, false);
        steps(30);
        EXPECT_EQ(selection(row.screen), once) << "let go";
        tap(row.way, stick);
        steps(30);
        EXPECT_NE(selection(row.screen), once) << "pressed again after letting go";
    }
};

TEST_P(HeldInput, OneMovePerPressOnTheDpad) { check(GetParam(), false); }
TEST_P(HeldInput, OneMovePerPressOnTheStick) { check(GetParam(), true); }

INSTANTIATE_TEST_SUITE_P(Screens, HeldInput, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& i) { return std::string(i.param.name); });

}  // namespace
