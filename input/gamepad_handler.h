#pragma once
// One connected pad's driver, living across rooms from the pad's discovery
// to its loss. Every step it reads its pad and works whatever screen stands
// at that moment by writing the screen's fields, as the screen's own keys
// would, on any input platform: the intro and the title, the options, the
// level select, the play of a level (pause, view, moves, aim and shot), the
// opening lines, the pause menu, the score board and the cutscene's dialog.
// The blocks run in that order; a few inputs end the step (pad_blocks.h).
#include "engine/world/instance.h"
#include "input/pad_latches.h"

class gamepad_handler : public eng::Instance, public pad_latches {
    ENGINE_KIND_DECL(gamepad_handler)
public:
    double controller_number = -10;  // the pad it reads; -10 before it has one
    double disconnected_controller = -100;
    // Beside the latches every pad driver keeps, those of a steered wall's
    // and of the formation cube's moves.
    double control_block_left_joystick_vertical_axis = 0, control_block_left_joystick_horizontal_axis = 0;
    double special_level_block_left_joystick_vertical_axis = 0,
           special_level_block_left_joystick_horizontal_axis = 0;

    void on_create() override;
    void on_step() override;
    void on_draw() override {}
    void describe(eng::FieldVisitor& f) override;

    // The latches of one axis, menus first, in the order of the pieces.
    double* latches(bool vertical, int i);
    static constexpr int latch_count = 6;

private:
    bool run_blocks();
};
