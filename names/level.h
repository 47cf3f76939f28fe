#pragma once
// The kinds of level/ (the level) and their fields that other subsystems reach
// by name. Each is declared here once, checked against the kinds when the game
// starts (engine/world/names.h).
#include <vector>

#include "engine/world/names.h"

namespace names {

inline const eng::KindName Player_Bullet_LD{"Player_Bullet_LD"};
inline const eng::KindName collectible{"collectible"};
inline const eng::KindName copycat_body{"copycat_body"};
inline const eng::KindName cubo_copycat{"cubo_copycat"};
inline const eng::KindName cubo_goal{"cubo_goal"};
inline const eng::KindName cubo_inverted_copycat{"cubo_inverted_copycat"};
inline const eng::KindName cubo_player{"cubo_player"};
inline const eng::KindName level_finisher{"level_finisher"};
inline const eng::KindName level_records{"level_records"};

inline const eng::FieldName<double> Player_Bullet_LD_initial_x{Player_Bullet_LD, "initial_x"};
inline const eng::FieldName<double> Player_Bullet_LD_initial_y{Player_Bullet_LD, "initial_y"};
inline const eng::FieldName<double> Player_Bullet_LD_turn_me_back_on{Player_Bullet_LD,
                                                                     "turn_me_back_on"};
inline const eng::FieldName<double> level_records_player_number_blocks_destroyed{
    level_records, "player_number_blocks_destroyed"};
inline const eng::FieldName<double> level_records_player_number_moves{level_records,
                                                                      "player_number_moves"};

}  // namespace names
