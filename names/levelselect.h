#pragma once
// The kinds of levelselect/ (the level select) and their fields that other subsystems reach
// by name. Each is declared here once, checked against the kinds when the game
// starts (engine/world/names.h).
#include <vector>

#include "engine/world/names.h"

namespace names {

inline const eng::KindName level_select{"level_select"};
inline const eng::KindName record_dialog{"record_dialog"};

inline const eng::FieldName<double> level_select_current_world{level_select, "current_world"};
inline const eng::FieldName<double> level_select_level_selected{level_select, "level_selected"};

}  // namespace names
