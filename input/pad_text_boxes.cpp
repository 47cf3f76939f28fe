// The pad on a level's text boxes: A reads the opening lines (held, it types
// them faster), left and right choose on the pause menu and the score board
// and Start or A confirms them; A or Start moves a cutscene's closing dialog
// on. Each works the screen as its own keys do.
#include <algorithm>

#include "core/core_data.h"
#include "core/requests.h"
#include "engine/world/world.h"
#include "input/gamepad_handler.h"
#include "input/pad_blocks.h"
#include "input/pad_reader.h"
#include "level/level_in_play.h"
#include "pause/level_opening_dialog.h"
#include "pause/pause.h"
#include "scoreboard/score_board_stage_complete.h"

namespace {

constexpr double kBoardTakesInputAfter = 150;  // the board's timer

// Left (-1) or right (+1) on a menu's horizontal latch, taken only while the
// screen `T` stands; 0 when neither is taken.
template <class T>
double sideways(gamepad_handler& h, const pad_reader& pad) {
    const bool there = eng::exists<T>();
    if (take_direction(h.left_joystick_horizontal_axis, pad, direction_of(pad_direction::left), there)) return -1;
    if (take_direction(h.left_joystick_horizontal_axis, pad, direction_of(pad_direction::right), there)) return 1;
    return 0;
}

bool confirms(const pad_reader& pad) { return pad.pressed(pad_start) || pad.pressed(pad_button_a); }

}  // namespace

void pad_opening_dialog(const pad_reader& pad) {
    if (pad.held(pad_button_a))
        eng::for_each<level_opening_dialog>([](level_opening_dialog& d) { d.dialog_box_speed_up(); });
    if (pad.pressed(pad_button_a))
        eng::for_each<level_opening_dialog>([](level_opening_dialog& d) { d.dialog_box_advance(); });
}

void pad_pause_menu(gamepad_handler& h, const pad_reader& pad) {
    if (const double by = sideways<class pause>(h, pad); by != 0)
        eng::for_each<class pause>([by](class pause& p) {
            if (p.close_dialog_box == 0) p.pause_option = std::clamp(p.pause_option + by, -1.0, 1.0);
        });
    if (!confirms(pad)) return;
    eng::for_each<class pause>([](class pause& p) {
        if (!p.takes_confirm()) return;
        const bool quit = p.pause_option == -1;
        p.confirm();
        if (quit) eng::create<save_last_level_played_request>(p.x, p.y);
    });
}

void pad_score_board(gamepad_handler& h, const pad_reader& pad) {
    auto choosing = [](const score_board_stage_complete& b) {
        return b.timer > kBoardTakesInputAfter && b.option_selected == 0;
    };
    if (const double by = sideways<score_board_stage_complete>(h, pad); by != 0)
        eng::for_each<score_board_stage_complete>([&](score_board_stage_complete& b) {
            if (choosing(b)) b.option_select = std::clamp(b.option_select + by, -1.0, 1.0);
        });
    if (!confirms(pad)) return;
    // The final levels' board closes by itself.
    eng::for_each<score_board_stage_complete>([](score_board_stage_complete& b) {
        if (b.timer > kBoardTakesInputAfter && b.close_dialog_box == 0 && !b.final_level()) b.confirm();
    });
}

// The cutscene's closing dialog, once it is a text box: each press moves it
// on, and reaching its last line brings the overlay in (one at a time).
void pad_cutscene_dialog(const pad_reader& pad) {
    const eng::Kind* dialog = eng::find_kind("cutscene_unlocked_level_dialog");
    const eng::Kind* overlay = eng::find_kind("fade_in_to_unlocked_level_dialog");
    if (!dialog || !confirms(pad)) return;
    eng::for_each(dialog, [&](eng::Instance& i) {
        auto* box = dynamic_cast<dialog_box*>(&i);
        if (!box || box->close_dialog_box != 0) return;
        box->dialog_box_advance();
        if (overlay && box->current_dialog_line == box->number_of_dialog_lines - 1 && !eng::exists(overlay))
            eng::create(*overlay, 0, 0);
    });
}
