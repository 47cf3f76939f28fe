#pragma once
// The kinds of special/ (the special levels and the cutscenes) and their fields that other
// subsystems reach by name. Each is declared here once, checked against the kinds when the game
// starts (engine/world/names.h).
#include <vector>

#include "engine/world/names.h"

namespace names {

inline const eng::KindName cutscene{"cutscene"};
inline const eng::KindName cutscene_unlocked_level_dialog{"cutscene_unlocked_level_dialog"};
inline const eng::KindName special_level_cubo{"special_level_cubo"};

}  // namespace names
