#pragma once
// The steerable wall as the pad and touch drive it: a direction slides it
// while the player steers it, and a fire input (a tap on touch) lets it go.
// Until the mechanisms bring its steering fields, it stands as a plain block
// and neither does anything.
#include "engine/instance.h"
#include "engine/names.h"

// While `wall` is steered: every cube is held, and a wall at rest slides
// toward `angle` (degrees), sounding when the next cell is free.
void steer_wall(eng::Instance& wall, double angle);
// Every steered wall is let go and the cubes with it.
void release_steered_walls();

extern const eng::KindName steered_wall;
