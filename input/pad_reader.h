#pragma once
// One pad as the gamepad input reads it: its buttons, triggers and sticks by
// the codes the game numbers them with, the four directions at the stick's
// threshold or a D-pad press, and the latch that lets one push act once.
#include <array>

// The pad's inputs, by the game's codes.
enum pad_code : int {
    pad_button_a = 32769,
    pad_button_b,
    pad_button_x,
    pad_button_y,
    pad_l1,
    pad_r1,
    pad_l2,  // the triggers, read as values from 0 to 1
    pad_r2,
    pad_back,
    pad_start,
    pad_left_stick_click,
    pad_right_stick_click,
    pad_dpad_up,
    pad_dpad_down,
    pad_dpad_left,
    pad_dpad_right,
    pad_left_stick_x,  // the sticks, read as values from -1 to 1, right and down positive
    pad_left_stick_y,
    pad_right_stick_x,
    pad_right_stick_y,
};

enum class pad_direction { up, right, down, left };

// What each direction is, in the order the blocks test them.
struct direction_row {
    pad_direction dir;
    bool vertical;     // its axis
    double sign;       // its latch's value: -1 up and left, 1 down and right
    double angle;      // the gravity direction of a move, in degrees
    pad_code dpad;
};
extern const std::array<direction_row, 4> pad_directions;  // up, right, down, left
const direction_row& direction_of(pad_direction d);
double opposite_angle(double angle);

class pad_reader {
public:
    explicit pad_reader(double controller_number);

    bool connected() const;
    // Went down in this step.
    bool pressed(pad_code c) const;
    bool held(pad_code c) const;
    // A stick from -1 to 1 or a trigger from 0 to 1, brought within its range.
    double value(pad_code c) const;

    // The stick past the threshold that way, or the D-pad pressed this step.
    bool gives(pad_direction d) const;
    bool gives(const direction_row& r) const { return gives(r.dir); }
    // The left stick strictly inside the threshold on that axis: its
    // latches are free again. At the threshold itself it is neither.
    bool stick_rests(bool vertical) const;
    bool fire_trigger(pad_code trigger) const;  // pulled to the firing point

private:
    int n_;
};

// The stick latch: a direction is taken only while its latch is free (0), and
// taking it sets the latch to the direction's sign, but only when the thing it
// drives exists; the push is used up even when that thing refuses it.
bool take_direction(double& latch, const pad_reader& pad, const direction_row& r, bool driven_exists);
