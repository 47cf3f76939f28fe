#pragma once
// The kinds of pause/ (the pause and the opening dialog) and their fields that other subsystems
// reach by name. Each is declared here once, checked against the kinds when the game starts
// (engine/world/names.h).
#include <vector>

#include "engine/world/names.h"

namespace names {

inline const eng::KindName level_opening_dialog{"level_opening_dialog"};
inline const eng::KindName pause{"pause"};

}  // namespace names
