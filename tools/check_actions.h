#pragma once
// What a player can do in one step, as a line of an input script: the move
// keys, and a shot at a point ("click X Y") once shots are open. A path the
// search finds is then a script the game itself replays (`cubo --input`),
// through the same code that plays the stored solutions.
#include <string>
#include <vector>

#include "tools/play_state.h"

namespace level_check {

struct Action {
    std::vector<std::string> event;  // the script event without its step: {"key", "Left"}
    bool starts_cubes = false;       // does nothing unless some cube rests
    // A volley: this many shots at the same point, each fired once the one
    // before has landed, as many as the wall aimed at has hit points left.
    int shots = 0;
};

// The actions open in the state the world stands in now. Shots are tried
// only while every cube rests, when `shots` allows them: a volley aimed at
// the middle of each solid wall the player sees first along that line (two
// aims that would hit the same wall are one action), enough to break it. A
// wall worn by shots but left standing is therefore never tried: only a
// copycat's bumps or the player's own wear a wall part of the way.
std::vector<Action> actions_now(const PlayState& state, bool shots);

// Applies the action's input around the step `step` (counted from the room's
// entry, from 1): the press before it, the release after it, as a script
// would.
void apply_before_step(const Action& a, long step);
void apply_after_step(const Action& a, long step);

// The action as a line of an input script: its first press, or one shot
// of a volley.
std::string script_line(const Action& a, long step);

}  // namespace level_check
