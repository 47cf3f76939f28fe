#pragma once
// The input platform the build plays with, as the handlers gate on it. With no
// CoreData standing (a bare test room) the build's default holds.
#include "core/core_data.h"
#include "core/rules.h"
#include "engine/world.h"

inline double game_platform() {
    const CoreData* c = eng::first<CoreData>();
    return c ? c->Game_Platform : static_cast<double>(rules::default_platform);
}

inline bool on_platform(rules::Platform p) { return rules::is_platform(game_platform(), p); }
