#pragma once
// The kinds of effects/ (the effects) and their fields that other subsystems reach
// by name. Each is declared here once, checked against the kinds when the game
// starts (engine/world/names.h).
#include <vector>

#include "engine/world/names.h"

namespace names {

inline const eng::KindName Explosion_01{"Explosion_01"};
inline const eng::KindName Explosion_02{"Explosion_02"};
inline const eng::KindName Explosion_Big{"Explosion_Big"};
inline const eng::KindName Implosion_Big{"Implosion_Big"};
inline const eng::KindName background_star_creator{"background_star_creator"};
inline const eng::KindName bg_lighting{"bg_lighting"};
inline const eng::KindName camera_shake_hard{"camera_shake_hard"};
inline const eng::KindName camera_shake_soft{"camera_shake_soft"};
inline const eng::KindName impact_soft{"impact_soft"};
inline const eng::KindName implosion_small{"implosion_small"};

inline const eng::FieldName<double> bg_lighting_light{bg_lighting, "light"};

}  // namespace names
