#pragma once
// The latches a pad's driver keeps, the gamepad handler and the hosts alike:
// the stick latches of the menus and of each kind of cube (0 free, -1 taken
// up or left, 1 taken down or right) and the triggers' shot latches.
#include "engine/world/fields.h"

struct pad_latches {
    double left_joystick_vertical_axis = 0, left_joystick_horizontal_axis = 0;
    double blue_block_left_joystick_vertical_axis = 0, blue_block_left_joystick_horizontal_axis = 0;
    double yellow_block_left_joystick_vertical_axis = 0, yellow_block_left_joystick_horizontal_axis = 0;
    double red_block_left_joystick_vertical_axis = 0, red_block_left_joystick_horizontal_axis = 0;
    double L2_pressed = 0, R2_pressed = 0;

    void describe_latches(eng::FieldVisitor& f) {
        f("left_joystick_vertical_axis", left_joystick_vertical_axis);
        f("left_joystick_horizontal_axis", left_joystick_horizontal_axis);
        f("blue_block_left_joystick_vertical_axis", blue_block_left_joystick_vertical_axis);
        f("blue_block_left_joystick_horizontal_axis", blue_block_left_joystick_horizontal_axis);
        f("yellow_block_left_joystick_vertical_axis", yellow_block_left_joystick_vertical_axis);
        f("yellow_block_left_joystick_horizontal_axis", yellow_block_left_joystick_horizontal_axis);
        f("red_block_left_joystick_vertical_axis", red_block_left_joystick_vertical_axis);
        f("red_block_left_joystick_horizontal_axis", red_block_left_joystick_horizontal_axis);
        f("L2_pressed", L2_pressed);
        f("R2_pressed", R2_pressed);
    }
};
