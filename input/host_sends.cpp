// The rows of a host's step, in their order: the title's keys, the options'
// (keyboard build only), the level select's, the level's (the player cube's
// buttons, the pause's, the shoulders, the cubes' stick and D-pad moves, the
// reticle and the shots) or else the opening lines', then the board's and the
// cutscene dialog's.
#include "input/host_sends.h"
#include "names/level.h"
#include "names/levelselect.h"
#include "names/options.h"
#include "names/pause.h"
#include "names/scoreboard.h"
#include "names/special.h"
#include "names/title.h"

#include <vector>

namespace {

using K = eng::Key;

// Masks of the host's parts: host_step skips a row whose mask shares no bit with the part it runs.
constexpr unsigned P0 = on_keyboard, E = everywhere;

// With ends set, a standing receiver's first instance alone gets the key and the host's step stops
// there; with none standing the rows go on. The row keeps the address of r, so r must outlive the
// program.
host_row press(unsigned parts, pad_code b, const eng::KindName& r, K k, bool ends = false) {
    host_row row{host_block::send, parts};
    row.button = b;
    row.receiver = &r;
    row.key = k;
    row.ends_step = ends;
    return row;
}
// as_held sends the key to on_key_held instead of on_key_press, which is why a screen may need
// both a press and a held row for one button.
host_row held(unsigned parts, pad_code b, const eng::KindName& r, K k) {
    host_row row = press(parts, b, r, k);
    row.input = host_input::held;
    row.as_held = true;
    return row;
}
// Sends once a push: the row marks its latch and stays silent until the stick rests. With always
// set the latch is taken even when no receiver stands, so a cube that appears during a push is not
// moved by it.
host_row stick(unsigned parts, pad_direction d, const eng::KindName& r, K k, host_latch l, bool always = false) {
    host_row row{host_block::send, parts, host_input::stick};
    row.direction = d;
    row.receiver = &r;
    row.key = k;
    row.latch = l;
    row.latch_always = always;
    return row;
}
// The level markers are obeyed before the parts mask is looked at; the mask counts only for the
// blocks that act.
host_row block(host_block b, unsigned parts = E) { return host_row{b, parts}; }
// The row fires when either receiver stands, and both hear the key under one latch. Keep it off
// rows that end the step, which serve the first receiver alone.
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
// A diagonal push sends two keys in this order: up with left gives W, then A.
const letter kLetters[] = {{pad_direction::up, pad_dpad_up, K::W, menu_v},
                           {pad_direction::right, pad_dpad_right, K::D, menu_h},
                           {pad_direction::down, pad_dpad_down, K::S, menu_v},
                           {pad_direction::left, pad_dpad_left, K::A, menu_h}};

// The kind is held by reference, so that stick and press store the address of the name itself.
struct cube_kind {
    const eng::KindName& kind;
    host_latch v, h;
};
// Each kind has its own pair of latches. With a shared pair the first kind's row would take the
// latch and the other cubes would miss the push.
const cube_kind kCubes[] = {{names::cubo_player, blue_v, blue_h},
                            {names::cubo_copycat, yellow_v, yellow_h},
                            {names::cubo_inverted_copycat, red_v, red_h}};

// The order of the rows is the order of their effects within a step: a latch taken by one row
// blocks later rows that share it, and an ending row cuts off those below.
std::vector<host_row> build() {
    std::vector<host_row> p;
    // The intro and the title.
    p.push_back(press(E, pad_start, names::intro_dialog_narration, K::Enter));
    // Ends the step, so the same press can't also reach a screen served further down.
    p.push_back(press(E, pad_start, names::PressSpace, K::Enter, true));
    p.push_back(press(E, pad_button_a, names::PressSpace, K::Space, true));
    for (const letter& l : kLetters)
        p.push_back(press(E, l.dpad, names::options_vertical_handler, l.key));
    p.push_back(press(E, pad_start, names::options_vertical_handler, K::Enter));
    p.push_back(press(E, pad_button_a, names::options_vertical_handler, K::Space));
    // The options screen, on the keyboard build's half only.
    for (const letter& l : kLetters)
        p.push_back(stick(P0, l.dir, names::options_menu_handler, l.key, l.menu));
    for (const letter& l : kLetters)
        p.push_back(press(P0, l.dpad, names::options_menu_handler, l.key));
    p.push_back(press(P0, pad_button_a, names::options_menu_handler, K::Space));
    // The level select and its records panel.
    for (const letter& l : kLetters)
        p.push_back(
            and_then(stick(E, l.dir, names::level_select, l.key, l.menu), names::record_dialog));
    for (const letter& l : kLetters)
        p.push_back(and_then(press(E, l.dpad, names::level_select, l.key), names::record_dialog));
    // The records panel hears the directions only; Space and Enter go to the level select alone.
    p.push_back(press(E, pad_button_a, names::level_select, K::Space));
    p.push_back(press(E, pad_start, names::level_select, K::Enter));
    // A level, while no opening lines stand.
    p.push_back(block(host_block::level_guard));
    // A standing cube takes these buttons and ends the step before the pause rows below, so one
    // press can't reach both.
    p.push_back(press(E, pad_button_y, names::cubo_player, K::Enter, true));
    p.push_back(press(E, pad_start, names::cubo_player, K::Enter, true));
    p.push_back(press(E, pad_back, names::cubo_player, K::Escape, true));
    // A is among them, and since the row ends the step, closing rows such as a_shot don't see a
    // press the pause has taken.
    for (pad_code b : {pad_back, pad_start, pad_button_y, pad_button_a})
        p.push_back(press(E, b, names::pause, K::Enter, true));
    p.push_back(press(E, pad_dpad_left, names::pause, K::A));
    p.push_back(press(E, pad_dpad_right, names::pause, K::D));
    p.push_back(stick(E, pad_direction::left, names::pause, K::A, menu_h));
    p.push_back(stick(E, pad_direction::right, names::pause, K::D, menu_h));
    p.push_back(press(E, pad_l1, names::cubo_player, K::Q));
    p.push_back(press(E, pad_r1, names::cubo_player, K::E));
    // The letter's menu latch serves only to tell the axis: left carries menu_h, so for
    // cubo_copycat the row gets yellow_h.
    for (const cube_kind& c : kCubes)
        for (const letter& l : kLetters)
            p.push_back(stick(E, l.dir, c.kind, l.key, l.menu == menu_v ? c.v : c.h, true));
    // Must come before aim: it cuts the reticle's timer to 1, and a right-stick push in the same
    // step then sets it back to 300.
    p.push_back(block(host_block::cursor_fade));
    for (const letter& l : kLetters)
        for (const cube_kind& c : kCubes) p.push_back(press(E, l.dpad, c.kind, l.key));
    p.push_back(block(host_block::a_shot, P0));
    p.push_back(block(host_block::trigger_shots));
    // After the shots, so that L2_pressed and R2_pressed already tell of this step's pulls when
    // aim decides whether to show the reticle.
    p.push_back(block(host_block::aim));
    // Or else the opening lines.
    p.push_back(block(host_block::else_branch));
    // Goes by the answer level_guard got, so a dialog opened by the level rows first hears A in
    // the next step.
    p.push_back(press(E, pad_button_a, names::level_opening_dialog, K::Space));
    p.push_back(held(E, pad_button_a, names::level_opening_dialog, K::Space));
    // Without this marker the rows below would run only while the opening dialog stands.
    p.push_back(block(host_block::end_level));
    // The board: its left and right on the keyboard build and the one body.
    p.push_back(stick(P0 | on_body, pad_direction::right, names::score_board_stage_complete,
                      K::Right, menu_h));
    p.push_back(stick(P0 | on_body, pad_direction::left, names::score_board_stage_complete, K::Left,
                      menu_h));
    p.push_back(press(P0 | on_body, pad_dpad_left, names::score_board_stage_complete, K::Left));
    p.push_back(press(P0 | on_body, pad_dpad_right, names::score_board_stage_complete, K::Right));
    p.push_back(press(E, pad_button_a, names::score_board_stage_complete, K::Space));
    p.push_back(held(E, pad_button_a, names::score_board_stage_complete, K::Space));
    p.push_back(press(E, pad_start, names::score_board_stage_complete, K::Enter));
    p.push_back(held(E, pad_start, names::score_board_stage_complete, K::Enter));
    // The cutscene's closing dialog.
    p.push_back(press(E, pad_button_a, names::cutscene_unlocked_level_dialog, K::Space));
    p.push_back(held(E, pad_button_a, names::cutscene_unlocked_level_dialog, K::Space));
    p.push_back(press(E, pad_button_y, names::cutscene_unlocked_level_dialog, K::Space));
    p.push_back(held(E, pad_button_y, names::cutscene_unlocked_level_dialog, K::Space));
    // Start goes out as a press only, while the board above also gets it held.
    p.push_back(press(E, pad_start, names::cutscene_unlocked_level_dialog, K::Enter));
    for (const letter& l : kLetters) {
        p.push_back(press(E, l.dpad, names::cutscene_unlocked_level_dialog, l.key));
        p.push_back(held(E, l.dpad, names::cutscene_unlocked_level_dialog, l.key));
    }
    return p;
}

}  // namespace

// Built on the first call and then shared by the hosts. Rows name a latch by index and each host
// looks up its own, so the table holds no host's state.
std::span<const host_row> host_program() {
    static const std::vector<host_row> program = build();
    return program;
}
