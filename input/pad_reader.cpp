/*
 * Turns one pad's raw buttons and axes into what the pad's blocks ask: whether a button went down
 * or is down, how far an axis is pushed, whether a direction is given. Buttons and axes share one
 * code type, so two switches sort them, and a code of the wrong sort reads as false or 0. The
 * reader keeps only the pad's index; memory between steps lives in the caller's latches, which
 * take_direction sets but does not clear.
 */
#include "input/pad_reader.h"

#include <algorithm>
#include <cmath>

#include "core/rules.h"
#include "engine/io/input.h"

using eng::PadAxis;
using eng::PadButton;

// pad_moves serves the rows in this order, so on a diagonal push up goes before right.
const std::array<direction_row, 4> pad_directions{{
    {pad_direction::up, true, -1, 90, pad_dpad_up},
    {pad_direction::right, false, 1, 0, pad_dpad_right},
    {pad_direction::down, true, 1, 270, pad_dpad_down},
    {pad_direction::left, false, -1, 180, pad_dpad_left},
}};

const direction_row& direction_of(pad_direction d) {
    return *std::find_if(pad_directions.begin(), pad_directions.end(),
                         [d](const direction_row& r) { return r.dir == d; });
}

// The remainder keeps the result below a full turn: 270 becomes 450, then 90.
double opposite_angle(double angle) { return std::fmod(angle + 180, 360); }

namespace {

// How the engine names each button code; Count for the axes and triggers.
PadButton button_of(pad_code c) {
    switch (c) {
        case pad_button_a: return PadButton::A;
        case pad_button_b: return PadButton::B;
        case pad_button_x: return PadButton::X;
        case pad_button_y: return PadButton::Y;
        case pad_l1: return PadButton::LeftShoulder;
        case pad_r1: return PadButton::RightShoulder;
        case pad_back: return PadButton::Back;
        case pad_start: return PadButton::Start;
        case pad_left_stick_click: return PadButton::LeftStick;
        case pad_right_stick_click: return PadButton::RightStick;
        case pad_dpad_up: return PadButton::DpadUp;
        case pad_dpad_down: return PadButton::DpadDown;
        case pad_dpad_left: return PadButton::DpadLeft;
        case pad_dpad_right: return PadButton::DpadRight;
        default: return PadButton::Count;
    }
}

PadAxis axis_of(pad_code c) {
    switch (c) {
        case pad_l2: return PadAxis::TriggerLeft;
        case pad_r2: return PadAxis::TriggerRight;
        case pad_left_stick_x: return PadAxis::LeftX;
        case pad_left_stick_y: return PadAxis::LeftY;
        case pad_right_stick_x: return PadAxis::RightX;
        case pad_right_stick_y: return PadAxis::RightY;
        default: return PadAxis::Count;
    }
}

// A handler's pad number: a whole index, or -1 (no pad) for anything else.
int index_of(double controller_number) {
    // The negated test also turns away NaN, and the range is checked before the cast, which is
    // undefined for a double no int can hold.
    if (!(controller_number >= 0) || controller_number >= eng::kMaxPads) return -1;
    return static_cast<int>(controller_number) == controller_number ? static_cast<int>(controller_number) : -1;
}

}  // namespace

pad_reader::pad_reader(double controller_number) : n_(index_of(controller_number)) {}

bool pad_reader::connected() const { return eng::input::pad_connected(n_); }

bool pad_reader::pressed(pad_code c) const {
    const PadButton b = button_of(c);
    return b != PadButton::Count && eng::input::pad_pressed(n_, b);
}

bool pad_reader::held(pad_code c) const {
    const PadButton b = button_of(c);
    return b != PadButton::Count && eng::input::pad_held(n_, b);
}

// Whatever a driver reports, a stick stays within -1..1 and a trigger 0..1.
double pad_reader::value(pad_code c) const {
    const PadAxis a = axis_of(c);
    if (a == PadAxis::Count) return 0;
    const double v = eng::input::pad_axis(n_, a);
    // Only NaN differs from itself, and clamp would let it through.
    if (!(v == v)) return 0;
    const double low = (c == pad_l2 || c == pad_r2) ? 0 : -1;
    return std::clamp(v, low, 1.0);
}

bool pad_reader::gives(pad_direction d) const {
    const direction_row& r = direction_of(d);
    const double v = value(r.vertical ? pad_left_stick_y : pad_left_stick_x);
    const bool stick = r.sign < 0 ? v < -rules::pad_direction : v > rules::pad_direction;
    // The stick gives its direction for as long as it is pushed, the D-pad only in the step it
    // goes down.
    return stick || pressed(r.dpad);
}

bool pad_reader::stick_rests(bool vertical) const {
    const double v = value(vertical ? pad_left_stick_y : pad_left_stick_x);
    // A stick exactly on the threshold neither rests nor gives a direction.
    return v > -rules::pad_direction && v < rules::pad_direction;
}

bool pad_reader::fire_trigger(pad_code trigger) const { return value(trigger) >= rules::pad_trigger; }

bool take_direction(double& latch, const pad_reader& pad, const direction_row& r, bool driven_exists) {
    // A taken latch blocks both ways of its axis: after up leaves -1, down is refused too. With
    // nothing to drive, the latch stays free, so a stick still held acts once a piece appears.
    if (latch != 0 || !pad.gives(r) || !driven_exists) return false;
    latch = r.sign;
    return true;
}
