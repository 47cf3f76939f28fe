#pragma once
// The kinds of title/ (the intro and the title screen) and their fields that other subsystems reach
// by name. Each is declared here once, checked against the kinds when the game
// starts (engine/world/names.h).
#include <vector>

#include "engine/world/names.h"

namespace names {

inline const eng::KindName PlimskScreenObject{"PlimskScreenObject"};
inline const eng::KindName PressSpace{"PressSpace"};
inline const eng::KindName fade_in_to_intro{"fade_in_to_intro"};
inline const eng::KindName intro_dialog_narration{"intro_dialog_narration"};
inline const eng::KindName options_vertical_handler{"options_vertical_handler"};
inline const eng::KindName version_number{"version_number"};

}  // namespace names
