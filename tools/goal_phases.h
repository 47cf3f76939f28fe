#pragma once
// The goal's turn, where it can change what happens.
//
// The ordinary goal turns 2.5 degrees a step, all the time, and its box (the
// bounds of its turned mask, swollen for a few steps after each arrival) is
// what a cube meets. Two states alike in all else but the goal's angle play
// alike until a cube comes near enough for the angle to decide whether and
// when the goal takes it. The search leaves the angle out of its key and
// carries instead the set of waits the player could still have made at the
// last rest node (where waiting changes nothing else): any of the 144 at a
// node. When a step brings a cube near the goal, the step is played once for
// each group of waits that give the goal a different box, the outcomes that
// differ part, and each keeps only its own waits. The script made from the
// search waits at the node for the one it took.
#include <bitset>
#include <vector>

#include "engine/world/instance.h"

namespace level_check {

constexpr int kGoalPhases = 144;  // 360 degrees at 2.5 a step
using GoalWaits = std::bitset<kGoalPhases>;

// The goal that turns (the ordinary goal), or nullptr.
eng::Instance* turning_goal();

// The boxes of the pieces the goal takes, as they stand: taken before a step,
// compared after it.
std::vector<eng::Rect> goal_takers();

// Groups of `waits` that give the goal a different box in the step just
// played, when a piece the goal takes came near enough (its box before or
// after the step, `before` the former) for it to matter: one group (all of
// them) when nothing came near. Each group's first wait stands for it.
std::vector<GoalWaits> goal_wait_groups(const GoalWaits& waits, const std::vector<eng::Rect>& before);

// Turns the goal as if the player had waited `w` more steps at the last node.
void turn_goal_by_waiting(int w);

// `waits` seen from a world turned by `w` more steps of waiting.
GoalWaits waits_after_turning(const GoalWaits& waits, int w);

}  // namespace level_check
