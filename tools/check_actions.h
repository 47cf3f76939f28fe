#pragma once
// What a player can do in one step of a level, as lines of an input script:
// a move key, a view key, or a move key and a view key together. Shots are
// not actions of the search: it takes their hits when something looks at a
// wall (shot_credit.h). A path the search finds is then a script the game
// itself replays (`cubo --input`), through the same code that plays the
// stored solutions.
#include <string>
#include <vector>

namespace level_check {

struct Action {
    std::vector<std::string> keys;  // pressed in the same step, for one step: {"Left"}, {"Left", "Q"}
    bool starts_cubes = false;      // holds a move key: does nothing unless some cube rests
    bool view = false;              // holds Q or E: steps the view
    int direction = -1;             // the move key's direction (degrees), -1 for none
};

// Left, Up, Right, Down, Q, E, then each move key with Q and with E.
const std::vector<Action>& every_action();

// Applies the action's input around the step `step` (counted from the room's
// entry, from 1): the presses before it, the releases after it, as a script
// would.
void apply_before_step(const Action& a, long step);
void apply_after_step(const Action& a, long step);

// The action as lines of an input script.
std::vector<std::string> script_lines(const Action& a, long step);

}  // namespace level_check
