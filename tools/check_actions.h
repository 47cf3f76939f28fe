#pragma once
// What a player can do in one step, as a line of an input script: the move
// keys now, a shot at a point ("click X Y") and whatever the mechanisms open
// later. A path the search finds is then a script the game itself replays
// (`cubo --input`), through the same code that plays the stored solutions.
#include <string>
#include <vector>

#include "tools/play_state.h"

namespace level_check {

struct Action {
    std::vector<std::string> event;  // the script event without its step: {"key", "Left"}
    bool starts_cubes = false;       // does nothing unless some cube rests
};

// The actions open in the state the world stands in now.
std::vector<Action> actions_now(const PlayState& state);

// Applies the action's input around the step `step` (counted from the room's
// entry, from 1): the press before it, the release after it, as a script
// would.
void apply_before_step(const Action& a, long step);
void apply_after_step(const Action& a, long step);

// The action as a line of an input script.
std::string script_line(const Action& a, long step);

}  // namespace level_check
