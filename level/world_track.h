#pragma once
// The music of each world: seven looped tracks, one a world of the main game;
// the second game's three worlds play the first three. Each plays at the gain
// held in its own field of CoreData. The level rooms start the track of the
// level in play, and the fade that ends an attempt lets it go.
#include <array>

#include "core/core_data.h"
#include "core/rules.h"
#include "engine/assets/assets.h"

struct world_track_row {
    const char* name;
    double CoreData::*gain;
};

inline constexpr int kWorldTracks = rules::worlds(rules::main_game_levels);

// Track w is row w - 1.
const std::array<world_track_row, kWorldTracks>& world_tracks();

// The track of the level in play: MODE 1 by the band of ten of `current_level`
// (worlds 1 to 7), MODE 2 by that of `current_level_mb` (worlds 1 to 3). None
// for another MODE, or for a level outside every band (0: none chosen yet).
const world_track_row* world_track(const CoreData& c);

// The track's sound; nullptr for none.
const eng::Sound* world_track_sound(const world_track_row* t);
