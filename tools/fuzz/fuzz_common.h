#pragma once
// What the fuzz harnesses share: the game booted once, headless, with its
// storage in a fresh folder of its own; each input starts from a restart of
// the whole game, so no input leaves anything to the next.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/io/input.h"
#include "engine/run/runner.h"
#include "engine/world/world.h"

namespace fuzz {

// Boots the game on the first call; then restarts it, as erasing the data does.
inline eng::World& fresh_game() {
    static const bool booted = [] {
        eng::RunOptions o;
        o.headless = true;  // a fresh storage folder, removed at exit
        o.render_scale = 1;
        o.game_flags["--platform"] = "0";
        if (!eng::boot_engine(o)) std::abort();
        eng::world().start();
        return true;
    }();
    (void)booted;
    eng::World& w = eng::world();
    eng::input::reset();  // nothing held over from the last input
    if (w.ended()) w.start();
    else w.restart_game();
    return w;
}

inline std::string text_of(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
