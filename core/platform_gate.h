#pragma once
// The input platform the build plays with, as the handlers gate on it.
#include "core/core_data.h"
#include "core/rules.h"
#include "engine/world/world.h"

inline double game_platform() { return core_data().Game_Platform; }

inline bool on_platform(rules::Platform p) { return rules::is_platform(game_platform(), p); }
