#include "title/blink_cycle.h"

namespace title {

namespace {

struct Change {
    double at;    // the counter's value that ends the phase
    double from;  // the phase it ends
    double to;
    double speed;  // of the next phase
};

constexpr Change kChanges[] = {
    {30, 0, 1, blink_slow},
    {120, 1, 2, blink_still},
    {blink_length, 2, 0, blink_fast},
};

}  // namespace

std::optional<double> blink_cycle(double& i, double& animation) {
    i += 1;
    for (const Change& c : kChanges) {
        if (i != c.at || animation != c.from) continue;
        animation = c.to;
        if (c.to == 0) i = 0;
        return c.speed;
    }
    return std::nullopt;
}

}  // namespace title
