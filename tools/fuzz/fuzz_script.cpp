// Input scripts as anyone may write them: any bytes read as a script and
// played through the real game from the level select, for a bounded number
// of steps.
#include <algorithm>

#include "fuzz_common.h"

namespace {
constexpr long kMostSteps = 90;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto script = eng::parse_script(fuzz::text_of(data, size), "fuzz-script");
    eng::World& w = fuzz::fresh_game();
    w.goto_room("Menu");
    long last = 0;
    for (const eng::ScriptEvent& e : script) last = std::max(last, e.step);
    const long steps = std::min(last + 2, kMostSteps);
    for (long s = 1; s <= steps && !w.ended(); ++s) {
        eng::apply_script_step(script, s);
        w.step();
    }
    w.draw_frame();
    return 0;
}
