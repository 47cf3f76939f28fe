// Input state. Injections (from SDL2 or a test) change the "live" state at any
// time; begin_step() latches it into what the step reads, so every handler of
// one step sees the same keys, and a run replays the same way every time.
//
// A key pressed and released between two steps counts as pressed AND released
// in the next step (not held): a short tap is never lost, and it costs no extra
// step to show. Released then pressed again between steps reads as held,
// pressed and released.
#include "engine/io/input.h"

#include <array>
#include <cctype>
#include <cmath>
#include <deque>

#include "engine/world/world.h"

namespace eng {

namespace {

// One on/off control with its edges.
struct Button {
    bool down = false;                     // live
    bool went_down = false, went_up = false;  // since the last latch
    bool held = false, pressed = false, released = false;  // this step

    // True when the control changed (the state then has something to latch).
    bool inject(bool d) {
        if (d == down) return false;  // key repeat or a duplicate event
        down = d;
        (d ? went_down : went_up) = true;
        return true;
    }
    void latch() {
        held = down;
        pressed = went_down;
        released = went_up;
        went_down = went_up = false;
    }
    void end_step() { pressed = released = false; }
};

struct Pad {
    bool live_connected = false, connected = false;
    std::string description;
    std::array<Button, static_cast<size_t>(PadButton::Count)> buttons{};
    std::array<double, static_cast<size_t>(PadAxis::Count)> live_axes{}, axes{};
    double deadzone = 0;
};

struct State {
    std::array<Button, static_cast<size_t>(Key::Count)> keys{};
    Button mouse;
    double live_mx = 0, live_my = 0, live_gx = 0, live_gy = 0;
    double mx = 0, my = 0, gx = 0, gy = 0;
    int live_wheel_up = 0, live_wheel_down = 0;
    bool wheel_up = false, wheel_down = false;
    std::array<Pad, kMaxPads> pads{};
    std::deque<SystemEvent> events;
    // Nearly every step has no input at all, so the buttons are walked only
    // when one changed since the latch (`changed`) or some edge of this step
    // is still set (`edges`). `keys_in_use`: some key is held, pressed or
    // released this step.
    bool changed = false, edges = false, keys_in_use = false;
};

State g;

void inject(Button& b, bool down) {
    if (b.inject(down)) g.changed = true;
}

// Each button as the step sees it: latched, or with this step's edges cleared.
template <class Fn>
void each_button(Fn&& fn) {
    for (Button& b : g.keys) fn(b);
    fn(g.mouse);
    for (Pad& p : g.pads)
        for (Button& b : p.buttons) fn(b);
}

bool valid_pad(int pad) { return pad >= 0 && pad < kMaxPads; }
constexpr size_t idx(Key k) { return static_cast<size_t>(k); }
constexpr size_t idx(PadButton b) { return static_cast<size_t>(b); }
constexpr size_t idx(PadAxis a) { return static_cast<size_t>(a); }
constexpr bool valid(Key k) { return k > Key::None && k < Key::Count; }
constexpr bool valid(PadButton b) { return b >= PadButton::A && b < PadButton::Count; }
constexpr bool valid(PadAxis a) { return a >= PadAxis::LeftX && a < PadAxis::Count; }

double clamp_axis(double v) {
    if (!(v == v)) return 0;  // NaN from a broken driver reads as centred
    return v < -1 ? -1 : (v > 1 ? 1 : v);
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

const std::array<std::string, idx(Key::Count)>& key_names() {
    static const auto names = [] {
        std::array<std::string, idx(Key::Count)> n{};
        const char* fixed[] = {"Left", "Up",  "Right", "Down",      "Space", "Enter",
                               "Escape", "Backspace", "Tab", "Shift", "Control", "Alt"};
        for (size_t i = 0; i < 12; ++i) n[idx(Key::Left) + i] = fixed[i];
        for (size_t i = 0; i < 26; ++i) n[idx(Key::A) + i] = std::string(1, static_cast<char>('A' + i));
        for (size_t i = 0; i < 10; ++i) n[idx(Key::Num0) + i] = std::string(1, static_cast<char>('0' + i));
        for (size_t i = 0; i < 12; ++i) n[idx(Key::F1) + i] = "F" + std::to_string(i + 1);
        return n;
    }();
    return names;
}

constexpr const char* kPadButtonNames[] = {
    "a",          "b",          "x",          "y",             "back",
    "guide",      "start",      "leftstick",  "rightstick",    "left_shoulder",
    "right_shoulder", "dpad_up", "dpad_down", "dpad_left",     "dpad_right"};
static_assert(std::size(kPadButtonNames) == static_cast<size_t>(PadButton::Count));

constexpr const char* kPadAxisNames[] = {"leftx",  "lefty",       "rightx",
                                         "righty", "lefttrigger", "righttrigger"};
static_assert(std::size(kPadAxisNames) == static_cast<size_t>(PadAxis::Count));

const Pad* pad_at(int pad) { return valid_pad(pad) ? &g.pads[static_cast<size_t>(pad)] : nullptr; }

}  // namespace

Key key_from_name(std::string_view name) {
    const auto& names = key_names();
    for (size_t i = idx(Key::Left); i < idx(Key::Count); ++i)
        if (same_name(name, names[i])) return static_cast<Key>(i);
    // "Num7" is accepted too, the enum's own spelling of the main-row digits.
    if (name.size() == 4 && same_name(name.substr(0, 3), "num") && name[3] >= '0' && name[3] <= '9')
        return static_cast<Key>(idx(Key::Num0) + static_cast<size_t>(name[3] - '0'));
    return Key::None;
}

std::string key_name(Key k) { return valid(k) ? key_names()[idx(k)] : std::string(); }

PadButton pad_button_from_name(std::string_view name) {
    for (size_t i = 0; i < std::size(kPadButtonNames); ++i)
        if (same_name(name, kPadButtonNames[i])) return static_cast<PadButton>(i);
    return PadButton::Count;
}

PadAxis pad_axis_from_name(std::string_view name) {
    for (size_t i = 0; i < std::size(kPadAxisNames); ++i)
        if (same_name(name, kPadAxisNames[i])) return static_cast<PadAxis>(i);
    return PadAxis::Count;
}

namespace input {

// --- reads ---

bool key_held(Key k) { return valid(k) && g.keys[idx(k)].held; }
bool key_pressed(Key k) { return valid(k) && g.keys[idx(k)].pressed; }
bool key_released(Key k) { return valid(k) && g.keys[idx(k)].released; }
bool any_key_pressed() {
    if (!g.edges) return false;
    for (const Button& b : g.keys)
        if (b.pressed) return true;
    return false;
}

double mouse_x() { return g.mx; }
double mouse_y() { return g.my; }
double mouse_gui_x() { return g.gx; }
double mouse_gui_y() { return g.gy; }
bool mouse_held() { return g.mouse.held; }
bool mouse_pressed() { return g.mouse.pressed; }
bool mouse_released() { return g.mouse.released; }
bool wheel_up() { return g.wheel_up; }
bool wheel_down() { return g.wheel_down; }

bool pad_connected(int pad) {
    const Pad* p = pad_at(pad);
    return p && p->connected;
}
bool pad_held(int pad, PadButton b) {
    const Pad* p = pad_at(pad);
    return p && valid(b) && p->buttons[idx(b)].held;
}
bool pad_pressed(int pad, PadButton b) {
    const Pad* p = pad_at(pad);
    return p && valid(b) && p->buttons[idx(b)].pressed;
}
bool pad_released(int pad, PadButton b) {
    const Pad* p = pad_at(pad);
    return p && valid(b) && p->buttons[idx(b)].released;
}
double pad_axis(int pad, PadAxis a) {
    const Pad* p = pad_at(pad);
    if (!p || !valid(a)) return 0;
    double v = p->axes[idx(a)];
    return std::fabs(v) < p->deadzone ? 0 : v;
}
void set_pad_deadzone(int pad, double dz) {
    if (!valid_pad(pad)) return;
    g.pads[static_cast<size_t>(pad)].deadzone = (dz == dz) ? (dz < 0 ? 0 : (dz > 1 ? 1 : dz)) : 0;
}
double pad_deadzone(int pad) {
    const Pad* p = pad_at(pad);
    return p ? p->deadzone : 0;
}
std::string pad_description(int pad) {
    const Pad* p = pad_at(pad);
    return p && p->connected ? p->description : std::string();
}

// --- injection ---

void inject_key(Key k, bool down) {
    if (valid(k)) inject(g.keys[idx(k)], down);
}

void inject_mouse_move(double room_x, double room_y) {
    g.live_mx = room_x;
    g.live_my = room_y;
    // The view is the one on screen when the pointer moved.
    const View& v = world().view();
    g.live_gx = room_x - v.x;
    g.live_gy = room_y - v.y;
}

void inject_mouse_button(bool down) { inject(g.mouse, down); }

void inject_wheel(int dir) {
    if (dir > 0) ++g.live_wheel_up;
    if (dir < 0) ++g.live_wheel_down;
}

void inject_pad_connect(int pad, std::string description) {
    if (!valid_pad(pad)) return;
    Pad& p = g.pads[static_cast<size_t>(pad)];
    p.description = std::move(description);
    if (p.live_connected) return;
    p.live_connected = true;
    g.events.push_back({SystemEvent::PadDiscovered, pad});
}

// A pad pulled out mid-play lets go of everything it held, so nothing stays
// pressed forever; the game hears of it through the PadLost event.
void inject_pad_disconnect(int pad) {
    if (!valid_pad(pad)) return;
    Pad& p = g.pads[static_cast<size_t>(pad)];
    if (!p.live_connected) return;
    p.live_connected = false;
    for (Button& b : p.buttons) inject(b, false);
    p.live_axes.fill(0);
    g.events.push_back({SystemEvent::PadLost, pad});
}

void inject_pad_button(int pad, PadButton b, bool down) {
    if (!valid_pad(pad) || !valid(b)) return;
    Pad& p = g.pads[static_cast<size_t>(pad)];
    if (p.live_connected) inject(p.buttons[idx(b)], down);
}

void inject_pad_axis(int pad, PadAxis a, double value) {
    if (!valid_pad(pad) || !valid(a)) return;
    Pad& p = g.pads[static_cast<size_t>(pad)];
    if (p.live_connected) p.live_axes[idx(a)] = clamp_axis(value);
}

// --- step loop ---

// The last step's edges end; `keys_in_use` is left to the keys still held.
void clear_edges() {
    each_button([](Button& b) { b.end_step(); });
    g.edges = false;
    g.keys_in_use = false;
    for (const Button& b : g.keys) g.keys_in_use = g.keys_in_use || b.held;
}

void begin_step() {
    if (g.changed) {
        // Some button changed: latch them all, and note what this step holds.
        bool edges = false, keys = false;
        each_button([&](Button& b) {
            b.latch();
            edges = edges || b.pressed || b.released;
        });
        for (const Button& b : g.keys) keys = keys || b.held || b.pressed || b.released;
        g.changed = false;
        g.edges = edges;
        g.keys_in_use = keys;
    } else if (g.edges) {
        clear_edges();  // all a latch would do when nothing changed
    }
    g.mx = g.live_mx;
    g.my = g.live_my;
    g.gx = g.live_gx;
    g.gy = g.live_gy;
    g.wheel_up = g.live_wheel_up > 0;
    g.wheel_down = g.live_wheel_down > 0;
    g.live_wheel_up = g.live_wheel_down = 0;
    for (Pad& p : g.pads) {
        p.connected = p.live_connected;
        p.axes = p.live_axes;
    }
}

void end_step() {
    g.wheel_up = g.wheel_down = false;
    if (g.edges) clear_edges();
}

bool keys_in_use() { return g.keys_in_use; }

bool take_system_event(SystemEvent& out) {
    if (g.events.empty()) return false;
    out = g.events.front();
    g.events.pop_front();
    return true;
}

void reset() { g = State{}; }

struct SavedState {
    State state;
};
std::shared_ptr<const SavedState> save_state() { return std::make_shared<SavedState>(SavedState{g}); }
void restore_state(const SavedState& s) { g = s.state; }

}  // namespace input
}  // namespace eng
