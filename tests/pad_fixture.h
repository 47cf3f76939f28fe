#pragma once
// A fixture for the gamepad input: the real game booted headless on the
// gamepad build, with pad 0 plugged in and its handler made, and helpers to
// press its buttons and lean its sticks between steps.
#include <string>
#include <vector>

#include "core_test_game.h"
#include "engine/io/input.h"
#include "engine/run/runner.h"
#include "input/gamepad_handler.h"
#include "input/pad_reader.h"

namespace cubo_test {

using eng::PadAxis;
using eng::PadButton;

class PadGame : public CoreGame {
protected:
    void SetUp() override {
        boot({{"--platform", "1"}});
        connect(0);
    }

    // Plugs pad n in; the next step announces it.
    static void connect(int n) {
        eng::input::inject_pad_connect(n);
        eng::world().step();
    }
    static gamepad_handler* handler(int n = 0) {
        gamepad_handler* found = nullptr;
        eng::for_each<gamepad_handler>([&](gamepad_handler& h) {
            if (h.controller_number == n) found = &h;
        });
        return found;
    }
    // A button down for one step, up before the next.
    static void press(PadButton b, int n = 0) {
        eng::input::inject_pad_button(n, b, true);
        eng::world().step();
        eng::input::inject_pad_button(n, b, false);
    }
    static void lean(PadAxis a, double v, int n = 0) { eng::input::inject_pad_axis(n, a, v); }

};

// A key script's presses as pad presses: the arrows (and W, A, S, D) on the
// D-pad, Space on A, Enter on Start, Q and E on the shoulders; the rest of
// the script as it stands.
// Only the events from step `from` on, each `shift` steps later.
std::string pad_script_from_keys(const std::vector<eng::ScriptEvent>& keys, long from = 1, long shift = 0);

}  // namespace cubo_test
