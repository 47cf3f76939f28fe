/*
 * Steps a size and an opacity from the `grow` and `fade` states; the fades leave `fade` as it is,
 * so its owner decides when one ends.
 */
#include "pause/pop_icon.h"

#include <algorithm>

#include "core/rules.h"

namespace {
constexpr double kFadeStep = 0.045;  // a full fade in 23 steps
}

void pop_icon::start_pop() {
    xscale = yscale = 0;
    scaleframe = 0;
    grow = 1;
    fade = 0;
    extra_size = 1;
}

void pop_icon::pop_step(double size_factor) {
    const double unit = 4 * extra_size;
    if (grow == 1) {
        if (scaleframe < 0.3 * unit) scaleframe += 0.05 * unit;
        if (scaleframe >= 0.3 * unit) grow = 0;
    }
    // Settling starts in the very step the peak is reached, so 1.2 is never drawn.
    if (grow == 0) {
        scaleframe -= 0.025 * unit;
        // With `extra_size` 1 the sixth step climbs to 1.2 and falls to 1.1, and the seventh lands
        // on 1. Setting `grow` to 0 at rest changes nothing drawn: 0.9 is clamped back to 1.
        if (scaleframe <= 0.25 * unit) {
            scaleframe = 0.25 * unit;
            grow = -1;
        }
    }
    xscale = yscale = size_factor * scaleframe * rules::hd_scale;
}

void pop_icon::fade_in_step() {
    if (fade == -1) alpha = std::min(1.0, alpha + kFadeStep);
}

void pop_icon::fade_out_step(floor f) {
    if (fade != 1) return;
    alpha -= kFadeStep;
    if (f == floor::held) alpha = std::max(0.0, alpha);
}

void pop_icon::describe(eng::FieldVisitor& f) {
    f("scaleframe", scaleframe);
    f("grow", grow);
    f("fade", fade);
    f("extra_size", extra_size);
}
