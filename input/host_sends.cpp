// The rows of a host's step, in their order: the title's keys, the options'
// (keyboard build only), the level select's, the level's (the player cube's
// buttons, the pause's, the shoulders, the cubes' stick and D-pad moves, the
// reticle and the shots) or else the opening lines', then the board's and the
// cutscene dialog's.
#include "input/host_sends.h"

#include <vector>

namespace {

using K = eng::Key;

const eng::KindName narration{"intro_dialog_narration"};
const eng::KindName prompt{"PressSpace"};
const eng::KindName title_list{"options_vertical_handler"};
const eng::KindName options{"options_menu_handler"};
const eng::KindName select{"level_select"};
const eng::KindName records{"record_dialog"};
const eng::KindName player{"cubo_player"};
const eng::KindName yellow{"cubo_copycat"};
const eng::KindName red{"cubo_inverted_copycat"};
const eng::KindName pause_menu{"pause"};
const eng::KindName opening{"level_opening_dialog"};
const eng::KindName board{"score_board_stage_complete"};
const eng::KindName cutscene_dialog{"cutscene_unlocked_level_dialog"};

constexpr unsigned P0 = on_keyboard, E = everywhere;

host_row press(unsigned parts, pad_code b, const eng::KindName& r, K k, bool ends = false) {
    host_row row{host_block::send, parts};
    row.button = b;
    row.receiver = &r;
    row.key = k;
    row.ends_step = ends;
    return row;
}
host_row held(unsigned parts, pad_code b, const eng::KindName& r, K k) {
    host_row row = press(parts, b, r, k);
    row.input = host_input::held;
    row.as_held = true;
    return row;
}
host_row stick(unsigned parts, pad_direction d, const eng::KindName& r, K k, host_latch l, bool always = false) {
    host_row row{host_block::send, parts, host_input::stick};
    row.direction = d;
    row.receiver = &r;
    row.key = k;
    row.latch = l;
    row.latch_always = always;
    return row;
}
host_row block(host_block b, unsigned parts = E) { return host_row{b, parts}; }
host_row and_then(host_row row, const eng::KindName& r) {
    row.then_receiver = &r;
    return row;
}

// The four directions as the letters that stand for them, with the D-pad's
// button and the menus' latch of their axis.
struct letter {
    pad_direction dir;
    pad_code dpad;
    K key;
    host_latch menu;
};
const letter kLetters[] = {{pad_direction::up, pad_dpad_up, K::W, menu_v},
                           {pad_direction::right, pad_dpad_right, K::D, menu_h},
                           {pad_direction::down, pad_dpad_down, K::S, menu_v},
                           {pad_direction::left, pad_dpad_left, K::A, menu_h}};

struct cube_kind {
    const eng::KindName& kind;
    host_latch v, h;
};
const cube_kind kCubes[] = {{player, blue_v, blue_h}, {yellow, yellow_v, yellow_h}, {red, red_v, red_h}};

std::vector<host_row> build() {
    std::vector<host_row> p;
    // The intro and the title.
    p.push_back(press(E, pad_start, narration, K::Enter));
    p.push_back(press(E, pad_start, prompt, K::Enter, true));
    p.push_back(press(E, pad_button_a, prompt, K::Space, true));
    for (const letter& l : kLetters) p.push_back(press(E, l.dpad, title_list, l.key));
    p.push_back(press(E, pad_start, title_list, K::Enter));
    p.push_back(press(E, pad_button_a, title_list, K::Space));
    // The options screen, on the keyboard build's half only.
    for (const letter& l : kLetters) p.push_back(stick(P0, l.dir, options, l.key, l.menu));
    for (const letter& l : kLetters) p.push_back(press(P0, l.dpad, options, l.key));
    p.push_back(press(P0, pad_button_a, options, K::Space));
    // The level select and its records panel.
    for (const letter& l : kLetters) p.push_back(and_then(stick(E, l.dir, select, l.key, l.menu), records));
    for (const letter& l : kLetters) p.push_back(and_then(press(E, l.dpad, select, l.key), records));
    p.push_back(press(E, pad_button_a, select, K::Space));
    p.push_back(press(E, pad_start, select, K::Enter));
    // A level, while no opening lines stand.
    p.push_back(block(host_block::level_guard));
    p.push_back(press(E, pad_button_y, player, K::Enter, true));
    p.push_back(press(E, pad_start, player, K::Enter, true));
    p.push_back(press(E, pad_back, player, K::Escape, true));
    for (pad_code b : {pad_back, pad_start, pad_button_y, pad_button_a})
        p.push_back(press(E, b, pause_menu, K::Enter, true));
    p.push_back(press(E, pad_dpad_left, pause_menu, K::A));
    p.push_back(press(E, pad_dpad_right, pause_menu, K::D));
    p.push_back(stick(E, pad_direction::left, pause_menu, K::A, menu_h));
    p.push_back(stick(E, pad_direction::right, pause_menu, K::D, menu_h));
    p.push_back(press(E, pad_l1, player, K::Q));
    p.push_back(press(E, pad_r1, player, K::E));
    for (const cube_kind& c : kCubes)
        for (const letter& l : kLetters)
            p.push_back(stick(E, l.dir, c.kind, l.key, l.menu == menu_v ? c.v : c.h, true));
    p.push_back(block(host_block::cursor_fade));
    for (const letter& l : kLetters)
        for (const cube_kind& c : kCubes) p.push_back(press(E, l.dpad, c.kind, l.key));
    p.push_back(block(host_block::a_shot, P0));
    p.push_back(block(host_block::trigger_shots));
    p.push_back(block(host_block::aim));
    // Or else the opening lines.
    p.push_back(block(host_block::else_branch));
    p.push_back(press(E, pad_button_a, opening, K::Space));
    p.push_back(held(E, pad_button_a, opening, K::Space));
    p.push_back(block(host_block::end_level));
    // The board: its left and right on the keyboard build and the one body.
    p.push_back(stick(P0 | on_body, pad_direction::right, board, K::Right, menu_h));
    p.push_back(stick(P0 | on_body, pad_direction::left, board, K::Left, menu_h));
    p.push_back(press(P0 | on_body, pad_dpad_left, board, K::Left));
    p.push_back(press(P0 | on_body, pad_dpad_right, board, K::Right));
    p.push_back(press(E, pad_button_a, board, K::Space));
    p.push_back(held(E, pad_button_a, board, K::Space));
    p.push_back(press(E, pad_start, board, K::Enter));
    p.push_back(held(E, pad_start, board, K::Enter));
    // The cutscene's closing dialog.
    p.push_back(press(E, pad_button_a, cutscene_dialog, K::Space));
    p.push_back(held(E, pad_button_a, cutscene_dialog, K::Space));
    p.push_back(press(E, pad_button_y, cutscene_dialog, K::Space));
    p.push_back(held(E, pad_button_y, cutscene_dialog, K::Space));
    p.push_back(press(E, pad_start, cutscene_dialog, K::Enter));
    for (const letter& l : kLetters) {
        p.push_back(press(E, l.dpad, cutscene_dialog, l.key));
        p.push_back(held(E, l.dpad, cutscene_dialog, l.key));
    }
    return p;
}

}  // namespace

std::span<const host_row> host_program() {
    static const std::vector<host_row> program = build();
    return program;
}
