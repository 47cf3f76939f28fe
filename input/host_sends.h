#pragma once
// What a host's step is made of: rows run in order, most of them a key sent
// to every instance of a receiver for a pad input, the others the host's own
// blocks (the latch release, the level's guard, the reticle and the shots).
// Each row says in which part of the step it stands: the keyboard build's
// half, the gamepad build's half, the one body of the last two hosts.
#include <span>

#include "engine/io/input.h"
#include "engine/world/names.h"
#include "input/pad_reader.h"

class gamepad_host;

enum class host_input {
    pressed,  // the button went down this step
    held,     // the button is down
    stick,    // the left stick past the threshold toward `direction`
};

// Which of the host's latches a stick row keeps: each axis's in turn, the
// vertical one first.
enum host_latch { no_latch = -1, menu_v, menu_h, blue_v, blue_h, yellow_v, yellow_h, red_v, red_h, latch_count };

enum class host_block {
    send,          // the key to the receiver
    level_guard,   // the rows up to `else_branch` run only while no opening lines stand
    else_branch,   // the rows up to `end_level` run only while they do
    end_level,
    cursor_fade,   // a left-stick direction lets the reticle fade
    a_shot,        // A fires from the player cube
    trigger_shots,
    aim,           // the right stick, a shot's showing, the D-pad's fade
};

// Parts of the step a row stands in.
inline constexpr unsigned on_keyboard = 1, on_gamepad = 2, on_body = 4, everywhere = 7;

struct host_row {
    host_block block;
    unsigned parts;
    host_input input = host_input::pressed;
    pad_code button = pad_button_a;            // for pressed and held
    pad_direction direction = pad_direction::up;  // for stick
    const eng::KindName* receiver = nullptr;
    const eng::KindName* then_receiver = nullptr;  // sent the same key after the first
    eng::Key key = eng::Key::None;
    bool as_held = false;     // sent as a key held, not pressed
    bool ends_step = false;   // after the first receiver, when one exists
    host_latch latch = no_latch;
    bool latch_always = false;  // the cubes': written whenever the push holds
};

std::span<const host_row> host_program();
