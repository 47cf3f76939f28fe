#pragma once
// The gains the sound effects are played at. CoreData turns the effects
// volume into its `vol_snd_*` fields from this table and sets them on the
// sounds; the sound generator (tools/sound) reads this file to make each
// file as loud as the game plays it, so keep one row a line in this form.
#include "core/core_data.h"

namespace core {

struct effect_gain {
    const char* sound;
    double CoreData::*field;
    double per_level;  // the gain for each level of `sfx_volume` (0 to 10)
};

inline constexpr effect_gain kEffectGains[] = {
    {"snd_select", &CoreData::vol_snd_select, 0.0175},
    {"snd_no_select", &CoreData::vol_snd_no_select, 0.025},
    {"snd_other_select", &CoreData::vol_snd_other_select, 0.025},
    {"snd_slide", &CoreData::vol_snd_slide, 0.1},
    {"snd_laser_shot", &CoreData::vol_snd_laser_shot, 0.00675},
    {"snd_explosion", &CoreData::vol_snd_explosion, 0.00275},
};

// A cube's counted move, a pad's move and the steered wall play snd_slide at
// this gain, set at once over the volume's.
inline constexpr double slide_gain = 0.5;

}  // namespace core
