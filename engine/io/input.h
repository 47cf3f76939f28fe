#pragma once
// Keyboard, mouse, touch and gamepads. The platform layer (SDL2) or a test feeds
// the same injection calls; the step loop turns them into events.
#include <memory>
#include <string>
#include <string_view>

namespace eng {

enum class Key : int {
    None = 0,
    Left, Up, Right, Down,
    Space, Enter, Escape, Backspace, Tab, Shift, Control, Alt,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// Key names as the input scripts write them: "Left", "Space", "A", "1", "F5".
Key key_from_name(std::string_view name);
std::string key_name(Key k);

enum class MouseEvent {
    LeftPressed,        // left button went down over this instance
    LeftHeld,           // left button is down over this instance
    LeftReleased,       // left button went up over this instance
    GlobalLeftPressed,  // left button went down anywhere
    GlobalLeftHeld,
    GlobalLeftReleased,
    WheelUp,
    WheelDown,
    MouseEnter,  // the pointer came over this instance since the previous step
    MouseLeave,  // the pointer left this instance since the previous step
};

enum class PadButton : int {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick,
    LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};
enum class PadAxis : int { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

PadButton pad_button_from_name(std::string_view name);  // "a", "dpad_up", "left_shoulder" ...
PadAxis pad_axis_from_name(std::string_view name);      // "leftx", "righty" ...

// The asynchronous system event, delivered between steps.
struct SystemEvent {
    enum Type { PadDiscovered, PadLost } type;
    int pad;
};

constexpr int kMaxPads = 8;

namespace input {

// --- reads, valid during a step ---
bool key_held(Key k);
bool key_pressed(Key k);   // went down since the previous step
bool key_released(Key k);  // went up since the previous step
bool any_key_pressed();
// False when no key is held, pressed or released this step: the step then
// has no key events to send.
bool keys_in_use();

double mouse_x();  // room coordinates
double mouse_y();
double mouse_gui_x();  // view coordinates (0..view width)
double mouse_gui_y();
bool mouse_held();
bool mouse_pressed();
bool mouse_released();
bool wheel_up();
bool wheel_down();

bool pad_connected(int pad);
bool pad_held(int pad, PadButton b);
bool pad_pressed(int pad, PadButton b);
bool pad_released(int pad, PadButton b);
double pad_axis(int pad, PadAxis a);  // -1..1, with the pad's dead zone applied
void set_pad_deadzone(int pad, double dz);
double pad_deadzone(int pad);
std::string pad_description(int pad);

// --- injection (platform layer and tests) ---
void inject_key(Key k, bool down);
void inject_mouse_move(double room_x, double room_y);  // room coordinates
void inject_mouse_button(bool down);
void inject_wheel(int dir);  // +1 up, -1 down
void inject_pad_connect(int pad, std::string description = "pad");
void inject_pad_disconnect(int pad);
void inject_pad_button(int pad, PadButton b, bool down);
void inject_pad_axis(int pad, PadAxis a, double value);  // clamped to -1..1

// --- step loop ---
// Latches what was injected since the previous step into this step's state.
void begin_step();
// Forgets press/release edges after the step.
void end_step();
// Pending system events (pad discovered / lost), taken once.
bool take_system_event(SystemEvent& out);
// Everything released and forgotten (new game, tests).
void reset();

// The whole input state (live and latched), for the engine's whole-state save.
struct SavedState;
std::shared_ptr<const SavedState> save_state();
void restore_state(const SavedState& s);

}  // namespace input
}  // namespace eng
