#include "scoreboard/score_board_buttons.h"

#include "core/core_data.h"
#include "core/platform_gate.h"
#include "engine/world/world.h"
#include "scoreboard/score_board_pieces.h"
#include "scoreboard/score_board_stage_complete.h"

namespace {

constexpr menu_button_member kBoardButtons[] = {
    // kind                    choice  label in score_dlg_btns  art                 lit art                       label anchor
    {"score_board_btn_menu",   -1,     0,                       "spr_vs_btn_menu",   "spr_vs_btn_menu_selected",   214},
    {"score_board_btn_replay",  0,     1,                       "spr_vs_btn_replay", "spr_vs_btn_replay_selected", 212},
    {"score_board_btn_next",    1,     2,                       "spr_vs_btn_next",   "spr_vs_btn_next_selected",   214},
};

score_board_stage_complete* board() { return eng::first<score_board_stage_complete>(); }

}  // namespace

ENGINE_FAMILY(score_board_button, dialog_box, kBoardButtons)

void score_board_button::settings() {
    button_settings(member(), core_data().score_dlg_btns);
    alpha_speed = 0.015;  // a slow fade-in, at full size from the start
    scaling = 0;
    image_current_size = 1;
}

void score_board_button::on_create() {
    activate_kill_switch = 0;
    dialog_box::on_create();
    take_place(member());
    depth = kBoardTitleDepth;
    light(member(), false);
}

void score_board_button::on_begin_step() {
    menu_button::on_begin_step();
    score_board_stage_complete* b = board();
    if (b) light(member(), b->option_select == member().option);
    if (!b && activate_kill_switch == 0) {
        on_key_press(eng::Key::Space);
        activate_kill_switch = 1;
    }
}

// Its own Space, on every input: closes it once its label shows.
void score_board_button::on_key_press(eng::Key k) {
    if (k == eng::Key::Space) dialog_box_advance();
}

void score_board_button::on_mouse(eng::MouseEvent e) {
    if (!on_platform(rules::Platform::keyboard_mouse)) return;
    score_board_stage_complete* b = board();
    if (e == eng::MouseEvent::MouseEnter) {
        if (b && b->option_selected == 0) b->option_select = member().option;
    } else if (e == eng::MouseEvent::LeftPressed) {
        // The board takes whatever it has chosen; then every button closes,
        // in the board's order.
        if (b) b->on_key_press(eng::Key::Space);
        eng::for_each<score_board_button>([](score_board_button& each) { each.on_key_press(eng::Key::Space); });
    }
}

void score_board_button::on_draw() { draw_button(member()); }

void score_board_button::describe(eng::FieldVisitor& f) {
    menu_button::describe(f);
    f("activate_kill_switch", activate_kill_switch);
}
