#pragma once
// The kinds of input/ (the gamepad and touch input) and their fields that other subsystems reach
// by name. Each is declared here once, checked against the kinds when the game
// starts (engine/world/names.h).
#include <vector>

#include "engine/world/names.h"

namespace names {

inline const eng::KindName gamepad_support{"gamepad_support"};
inline const eng::KindName mobile_input_manager{"mobile_input_manager"};

inline const eng::FieldName<double> mobile_input_manager_allow_shooting{mobile_input_manager,
                                                                        "allow_shooting"};
inline const eng::FieldName<double> mobile_input_manager_allow_swiping{mobile_input_manager,
                                                                       "allow_swiping"};
inline const eng::FieldName<double> mobile_input_manager_tap{mobile_input_manager, "tap"};

}  // namespace names
