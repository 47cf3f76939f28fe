#pragma once
// Which wall a shot strikes when its box reaches several in one step. A
// slanted shot's box (the bounds of its turned sprite) is much wider than
// the shot looks, and at 12 px a step it often comes to touch two walls at
// once; the one made first is not always the one it flew into.
#include "engine/instance.h"

// Of the walls `shot` overlaps at the end of this step's move (solid ones
// only, when asked), the one it meets first: the first its line of flight
// runs into, then those its box only grazes, the first touched first; the
// older wall on a tie. `touched` is the wall the collision came with, kept
// when no wall is found.
eng::Instance& wall_struck(const eng::Instance& shot, eng::Instance& touched, bool solid_only);
