#pragma once
// The title screen's blinking rhythm, shared by the press-start prompt and the
// highlighted menu entries: 30 steps of fast frames, 90 of slow ones, then 120
// held on the first frame, 240 steps in all, over and over. Each user keeps
// the counter and the phase in fields of its own and names the art to show.
#include <optional>

namespace title {

// The frame speeds of the three phases.
inline constexpr double blink_fast = 0.5;
inline constexpr double blink_slow = 0.1;
inline constexpr double blink_still = 0;
inline constexpr double blink_length = 240;

// Counts one step of the cycle. At a change of phase it returns the frame
// speed the art now plays at; the user then sets its art again and restarts
// it at frame 0. A phase that is none of 0, 1 and 2 (a user that has not
// started yet) counts steps and never changes.
std::optional<double> blink_cycle(double& i, double& animation);

}  // namespace title
