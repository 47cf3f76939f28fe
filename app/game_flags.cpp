// Command-line flags the game itself reads (the engine lists them in --help).
#include "engine/runner.h"

namespace {
struct GameFlags {
    GameFlags() {
        eng::register_flag("--platform", "N",
                           "input platform for this run: 0 keyboard and mouse, 1 gamepad, 2 touch");
    }
} game_flags;
}  // namespace
