#pragma once
// The kinds of scoreboard/ (the score board) and their fields that other subsystems reach
// by name. Each is declared here once, checked against the kinds when the game
// starts (engine/world/names.h).
#include <vector>

#include "engine/world/names.h"

namespace names {

inline const eng::KindName score_background{"score_background"};
inline const eng::KindName score_board_checkboxV{"score_board_checkboxV"};
inline const eng::KindName score_board_checkboxX{"score_board_checkboxX"};
inline const eng::KindName score_board_panel{"score_board_panel"};
inline const eng::KindName score_board_stage_complete{"score_board_stage_complete"};

inline const eng::FieldName<double> score_board_checkboxV_fade{score_board_checkboxV, "fade"};
inline const eng::FieldName<double> score_board_checkboxV_grow{score_board_checkboxV, "grow"};
inline const eng::FieldName<double> score_board_checkboxV_scaleframe{score_board_checkboxV,
                                                                     "scaleframe"};
inline const eng::FieldName<double> score_board_stage_complete_timer{score_board_stage_complete,
                                                                     "timer"};

}  // namespace names
