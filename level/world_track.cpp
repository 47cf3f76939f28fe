/*
 * Picks the music row for the level in play from a fixed table and finds its sound. world_track()
 * gives null when no row fits, and world_track_sound() accepts that null, so the result of one can
 * go straight into the other.
 */
#include "level/world_track.h"

#include <cmath>

#include "core/checked.h"
#include "level/level_in_play.h"

const std::array<world_track_row, kWorldTracks>& world_tracks() {
    static constexpr std::array<world_track_row, kWorldTracks> kTracks{{
        {"music_world_01", &CoreData::vol_music_world_01},
        {"music_world_02", &CoreData::vol_music_world_02},
        {"music_world_03", &CoreData::vol_music_world_03},
        {"music_world_04", &CoreData::vol_music_world_04},
        {"music_world_05", &CoreData::vol_music_world_05},
        {"music_world_06", &CoreData::vol_music_world_06},
        {"music_world_07", &CoreData::vol_music_world_07},
    }};
    return kTracks;
}

const world_track_row* world_track(const CoreData& c) {
    // Stays 0 for any other MODE, so the range test below turns every level away.
    int worlds = 0;
    if (c.MODE == 1) worlds = kWorldTracks;
    if (c.MODE == 2) worlds = rules::worlds(rules::second_game_levels);
    const double level = level_in_play(c);
    // A band holds the levels above its lower bound, up to its upper one.
    if (!(level > 0) || level > worlds * rules::levels_per_world) return nullptr;
    // Rounding up keeps a band's last level inside it: with ten levels a world, level 10 gives
    // band 1 and level 11 gives band 2, which is row 1.
    const int band = core::whole_or<int>(std::ceil(level / rules::levels_per_world), 0);
    return band >= 1 ? &world_tracks()[static_cast<size_t>(band - 1)] : nullptr;
}

const eng::Sound* world_track_sound(const world_track_row* t) {
    return t ? eng::assets::sound(t->name) : nullptr;
}
