/*
 * Finds the sound's row in a table that ties it to an asset name and a CoreData volume, then sets
 * the gain before playing. The volume is read at play time, so a changed setting applies from the
 * next sound.
 */
#include "levelselect/menu_sound.h"

#include "core/core_data.h"
#include "core/texts.h"
#include "engine/assets/audio.h"
#include "engine/world/world.h"

namespace {

struct sound_row {
    menu_sound sound;
    const char* name;
    double CoreData::*gain;
};

constexpr sound_row kSounds[] = {
    {menu_sound::select, "snd_select", &CoreData::vol_snd_select},
    {menu_sound::other_select, "snd_other_select", &CoreData::vol_snd_other_select},
    {menu_sound::no_select, "snd_no_select", &CoreData::vol_snd_no_select},
    {menu_sound::slide, "snd_slide", &CoreData::vol_snd_slide},
};

}  // namespace

void play_menu_sound(menu_sound s) {
    for (const sound_row& row : kSounds) {
        // menu_sound::none has no row, so it plays nothing.
        if (row.sound != s) continue;
        const eng::Sound* snd = eng::assets::sound(row.name);
        eng::audio::set_gain(snd, core::applied_gain(core_data().*row.gain));
        eng::audio::play(snd, false, 1);
    }
}
