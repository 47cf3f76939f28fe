/*
 * Drives the game from one pad, once each step. on_step has run_blocks build a reader for
 * controller_number, free the latches of a rested stick and then work through a fixed run of
 * screen blocks. The latches live in the handler because they must outlast the step; here they are
 * only cleared, one axis at a time. A block that returns true ends the step on the spot, reticle
 * upkeep included.
 */
#include "input/gamepad_handler.h"

#include "engine/world/names.h"
#include "engine/world/world.h"
#include "input/pad_blocks.h"
#include "input/pad_reader.h"
#include "names/pause.h"

ENGINE_KIND(gamepad_handler, eng::Instance)

namespace {
// Must match the kind's registered name, or the exists test in run_blocks can't find the reticle.
const eng::KindName aim_cursor{"gamepad_host_level_cursor"};
}  // namespace

void gamepad_handler::on_create() {
    persistent = true;  // it follows its pad from room to room
    alpha = 0;
}

// The caller keeps i within 0 to latch_count - 1. Both tables list the pieces in one order, so a
// new latch needs an entry in each and a higher latch_count.
double* gamepad_handler::latches(bool vertical, int i) {
    double* v[latch_count] = {&left_joystick_vertical_axis,
                              &blue_block_left_joystick_vertical_axis,
                              &yellow_block_left_joystick_vertical_axis,
                              &red_block_left_joystick_vertical_axis,
                              &control_block_left_joystick_vertical_axis,
                              &special_level_block_left_joystick_vertical_axis};
    double* h[latch_count] = {&left_joystick_horizontal_axis,
                              &blue_block_left_joystick_horizontal_axis,
                              &yellow_block_left_joystick_horizontal_axis,
                              &red_block_left_joystick_horizontal_axis,
                              &control_block_left_joystick_horizontal_axis,
                              &special_level_block_left_joystick_horizontal_axis};
    return vertical ? v[i] : h[i];
}

void gamepad_handler::on_step() {
    if (run_blocks()) return;
    cursor_life_cycle();  // also when the pad is away
}

// The blocks of a connected pad; true when one ended the step.
bool gamepad_handler::run_blocks() {
    const pad_reader pad(controller_number);
    // False lets on_step go on to the reticle; the latches keep their values meanwhile.
    if (!pad.connected()) return false;
    // A stick back inside the threshold frees every latch of its axis.
    for (bool vertical : {true, false})
        if (pad.stick_rests(vertical))
            for (int i = 0; i < latch_count; ++i) *latches(vertical, i) = 0;

    pad_intro_skip(pad);
    pad_press_start(pad);
    pad_title_list(*this, pad);
    if (pad_options_menu(*this, pad)) return true;
    if (pad_level_select(*this, pad)) return true;
    if (!eng::exists(names::level_opening_dialog)) {
        pad_pause_request(pad);
        pad_view_mode(pad);
        pad_moves(*this, pad);
        if (eng::exists(aim_cursor)) pad_aim_and_shot(*this, pad);
    } else {
        pad_opening_dialog(pad);
    }
    pad_pause_menu(*this, pad);
    pad_score_board(*this, pad);
    pad_cutscene_dialog(pad);
    return false;
}

void gamepad_handler::describe(eng::FieldVisitor& f) {
    f("controller_number", controller_number);
    f("disconnected_controller", disconnected_controller);
    // Covers the inherited latches; one added to this class needs its own line below.
    describe_latches(f);
    f("control_block_left_joystick_vertical_axis", control_block_left_joystick_vertical_axis);
    f("control_block_left_joystick_horizontal_axis", control_block_left_joystick_horizontal_axis);
    f("special_level_block_left_joystick_vertical_axis", special_level_block_left_joystick_vertical_axis);
    f("special_level_block_left_joystick_horizontal_axis", special_level_block_left_joystick_horizontal_axis);
}
