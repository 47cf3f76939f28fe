// Held, pressed and let-go input on every menu screen: a direction pressed
// once moves the selection one row or entry; held for a long while it still
// moves it once and never runs on (on the options screen a run would go past
// the last row and leave for the title); let go it does nothing; pressed again
// it moves once more. The D-pad, the left stick and the keyboard's arrows,
// each screen a row.
#include <ostream>
#include <string>
#include <vector>

#include "level/cubo_player.h"
#include "level_map.h"
#include "levelselect/level_select.h"
#include "options/options_menu_handler.h"
#include "pad_fixture.h"
#include "pause/pause.h"
#include "scoreboard/score_board_stage_complete.h"
#include "title/title_menu_list.h"
#include "title/title_screen.h"

using namespace cubo_test;

namespace {

enum class Screen { title_list, level_select, options, pause, board };
enum class By { dpad, stick, keys };

struct Way {
    const char* name;
    PadButton dpad;
    PadAxis stick_axis;
    double stick_lean;  // past the stick's threshold, that way
    eng::Key key;
};

struct Row {
    const char* name;
    Screen screen;
    Way way;
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

const Way kDown{"down", PadButton::DpadDown, PadAxis::LeftY, 0.9, eng::Key::Down};
const Way kRight{"right", PadButton::DpadRight, PadAxis::LeftX, 0.9, eng::Key::Right};
const Way kLeft{"left", PadButton::DpadLeft, PadAxis::LeftX, -0.9, eng::Key::Left};

// Each screen's selection starts where two moves that way are open to it.
const Row kRows[] = {
    {"title_list_down", Screen::title_list, kDown},
    {"level_select_right", Screen::level_select, kRight},
    {"options_down", Screen::options, kDown},
    {"pause_left", Screen::pause, kLeft},
    {"board_left", Screen::board, kLeft},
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
    By by = By::dpad;

    // The game on a keyboard platform from here on, with no pad.
    void use_keys() {
        by = By::keys;
        boot({{"--platform", "0"}});
    }
    void push(const Way& w, bool down) const {
        switch (by) {
            case By::dpad: eng::input::inject_pad_button(0, w.dpad, down); return;
            case By::stick: lean(w.stick_axis, down ? w.stick_lean : 0); return;
            case By::keys: eng::input::inject_key(w.key, down); return;
        }
    }
    void tap(const Way& w) const {
        push(w, true);
        steps(1);
        push(w, false);
    }
    // Start on a pad, Enter or Escape on the keyboard: what opens the title's
    // list and the pause.
    void open_key(eng::Key key) const {
        if (by != By::keys) return press(PadButton::Start);
        eng::input::inject_key(key, true);
        steps(1);
        eng::input::inject_key(key, false);
    }

    // The screen opened afresh and settled past the steps in which it takes no input.
    void open(Screen s) {
        switch (s) {
            case Screen::title_list:
                ASSERT_TRUE(eng::world().goto_room("Title_Screen"));
                for (int n = 0; n < 200 && !eng::exists<PressSpace>(); ++n) steps(1);
                ASSERT_TRUE(eng::exists<PressSpace>());
                open_key(eng::Key::Enter);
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
                open_key(eng::Key::Escape);
                class pause* p = eng::first<class pause>();
                ASSERT_TRUE(p);
                for (int n = 0; n < 300 && !p->takes_confirm(); ++n) steps(1);
                ASSERT_TRUE(p->takes_confirm());
                return;
            }
            case Screen::board: {
                core().number_levels_unlocked = 5;
                enter_map("Held_" + std::to_string(++rooms_made), {"######", "#P.G.#", "######"});
                steps(1);
                tap(kRight);
                score_board_stage_complete* b = nullptr;
                for (int n = 0; n < 400 && !(b = eng::first<score_board_stage_complete>()); ++n) steps(1);
                ASSERT_TRUE(b);
                while (b->timer <= 150) steps(1);
                ASSERT_EQ(b->option_select, 1);  // on "next", two moves left of it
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
            case Screen::board: return eng::first<score_board_stage_complete>()->option_select;
        }
        return 0;
    }
    static bool screen_stands(Screen s) {
        switch (s) {
            case Screen::title_list: return eng::exists<options_vertical_handler>();
            case Screen::level_select: return eng::exists<level_select>();
            case Screen::options: return eng::exists<options_menu_handler>();
            case Screen::pause: return eng::exists<class pause>();
            case Screen::board: return eng::exists<score_board_stage_complete>();
        }
        return false;
    }

    void check(const Row& row) {
        static const char* const kBy[] = {" on the D-pad", " on the stick", " on the keyboard"};
        SCOPED_TRACE(std::string(row.name) + kBy[static_cast<int>(by)]);
        // What one press gives, on a freshly opened screen.
        open(row.screen);
        if (HasFatalFailure()) return;
        const double start = selection(row.screen);
        tap(row.way);
        steps(40);
        ASSERT_TRUE(screen_stands(row.screen));
        const double once = selection(row.screen);
        ASSERT_NE(once, start) << "a press moves the selection";

        // Held: the same single move, at no step more.
        open(row.screen);
        if (HasFatalFailure()) return;
        const std::string room = eng::world().room_name();
        push(row.way, true);
        for (int n = 1; n <= 90; ++n) {
            steps(1);
            ASSERT_EQ(eng::world().room_name(), room) << "held " << n << " steps";
            ASSERT_TRUE(screen_stands(row.screen)) << "held " << n << " steps";
            const double now = selection(row.screen);
            ASSERT_TRUE(now == start || now == once) << "held " << n << " steps: " << now;
        }
        EXPECT_EQ(selection(row.screen), once) << "held";

        // Let go: nothing more; pressed again: the next move.
        push(row.way, false);
        steps(30);
        EXPECT_EQ(selection(row.screen), once) << "let go";
        tap(row.way);
        steps(30);
        EXPECT_NE(selection(row.screen), once) << "pressed again after letting go";
    }
};

TEST_P(HeldInput, OneMovePerPressOnTheDpad) { check(GetParam()); }
TEST_P(HeldInput, OneMovePerPressOnTheStick) {
    by = By::stick;
    check(GetParam());
}
TEST_P(HeldInput, OneMovePerPressOnTheKeyboard) {
    use_keys();
    check(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Screens, HeldInput, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& i) { return std::string(i.param.name); });

}  // namespace
