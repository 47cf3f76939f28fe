#pragma once
// `--level N` and `--mode M`: start any level from the command line. The game
// is chosen as the title chooses it (MODE, Version_QZ and HD), the level's
// world page is shown, and the level is entered as the level select enters it.
// Bad values are reported on stderr and the run goes on where it stands (a
// headless run then ends with exit code 2).
#include <string>

// Empty texts mean the flag was not given. Returns true when a level room was entered.
bool enter_level_from_command_line(const std::string& level, const std::string& mode);

// Whole numbers only: "7" but not "7.5", "x" or "".
bool parse_whole_number(const std::string& text, long& out);
