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
// One level's report as report_json writes it, an object indented by two.
std::string report_json_object(const LevelReport& r);
// A string as JSON writes it.
std::string json_quoted(const std::string& s);

// A stored solution: the all-stars finish as a whole run's input script,
// with the press that confirms the score board once it takes one. Empty when
// the level has no such finish.
std::string solution_file(const LevelReport& r);

// The windows of a finish's presses made while a cube slid, a line each:
// "  6 key Left: steps 3 to 9 (7 wide)", with "or more" where the window may
// be wider.
std::string report_windows(const Finish& f, const std::vector<PressWindow>& windows);

// True when the level holds its targets: a finish with every star within
// them, and no finish of any kind in fewer counted moves than the target.
bool holds_targets(const LevelReport& r);

}  // namespace level_check
