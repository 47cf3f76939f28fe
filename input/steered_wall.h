#pragma once
// The steerable wall as the pad and touch drive it: a direction slides it
// while the player steers it, and a fire input (a tap on touch) lets it go.
#include "engine/world/instance.h"

// While `wall` is steered and a player cube stands, a push toward `angle`
// (degrees); the wall holds the cubes and slides once at rest.
void steer_wall(eng::Instance& wall, double angle);
// Every steered wall is let go and the cubes with it.
void release_steered_walls();
