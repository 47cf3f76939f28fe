// Command-line flags the game itself reads (the engine lists them in --help).
#include "engine/run/runner.h"
#include "levelselect/command_line_level.h"

namespace {
struct GameFlags {
    GameFlags() {
        eng::register_flag("--platform", "N",
                           "input platform for this run: 0 keyboard and mouse, 1 gamepad, 2 touch");
        eng::register_flag("--level", "N",
                           "enter level N as the level select does (1-63, or 1-23 with --mode 2)");
        eng::register_flag("--mode", "M",
                           "the game to play, as the title chooses it: 1 the main game, 2 the second game");
        // Once a run, when it has started: a restart of the whole game
        // (erasing the data) starts from the intro again.
        eng::on_boot(
            [] { enter_level_from_command_line(eng::run_flag("--level"), eng::run_flag("--mode")); });
    }
} game_flags;
}  // namespace
