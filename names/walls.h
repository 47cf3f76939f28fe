#pragma once
// The kinds of walls/ (the walls) and their fields that other subsystems reach
// by name. Each is declared here once, checked against the kinds when the game
// starts (engine/world/names.h).
#include <vector>

#include "engine/world/names.h"

namespace names {

inline const eng::KindName cubo_wall_master{"cubo_wall_master"};
inline const eng::KindName perspective_change_wall_depth_checker{
    "perspective_change_wall_depth_checker"};

inline const eng::FieldName<double> cubo_wall_master_check_my_sprite{cubo_wall_master,
                                                                     "check_my_sprite"};
inline const eng::FieldName<double> cubo_wall_master_hp{cubo_wall_master, "hp"};

}  // namespace names
