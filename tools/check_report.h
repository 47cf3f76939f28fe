#pragma once
// The level checker's reports: a table for people, JSON for tools.
#include <string>
#include <vector>

#include "tools/level_checker.h"

namespace level_check {

// One line a level: targets, the four shortest finishes, states, rest states
// and dead ends; `scripts` adds the presses of each finish under its line.
std::string report_table(const std::vector<LevelReport>& reports, bool scripts);

std::string report_json(const std::vector<LevelReport>& reports);

// A stored solution: the all-stars finish as a whole run's input script,
// with the press that confirms the score board once it takes one. Empty when
// the level has no such finish.
std::string solution_file(const LevelReport& r);

// True when the level holds its targets: a finish with every star within
// them, and no finish of any kind in fewer counted moves than the target.
bool holds_targets(const LevelReport& r);

}  // namespace level_check
