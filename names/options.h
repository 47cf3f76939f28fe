#pragma once
// The kinds of options/ (the options screen) and their fields that other subsystems reach
// by name. Each is declared here once, checked against the kinds when the game
// starts (engine/world/names.h).
#include <vector>

#include "engine/world/names.h"

namespace names {

inline const eng::KindName options_menu_handler{"options_menu_handler"};

}  // namespace names
