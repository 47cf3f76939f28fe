#pragma once
// Which wall a shot strikes when its box reaches several in one step. A
// slanted shot's box (the bounds of its turned sprite) is much wider than
// the shot looks, and at 12 px a step it often comes to touch two walls at
// once; the one made first is not always the one it flew into.
#include <vector>

#include "engine/world/instance.h"

// Of the walls `shot` overlaps at the end of this step's move (solid ones
// only, when asked), the one it meets first: the first its line of flight
// runs into, then those its box only grazes, the first touched first; the
// older wall on a tie. `touched` is the wall the collision came with, kept
// when no wall is found.
eng::Instance& wall_struck(const eng::Instance& shot, eng::Instance& touched, bool solid_only);

// The same pick among `walls` only, in their creation order: those the shot
// meets at the end of its move, ranked as above. `wall_struck` is this over
// every wall; a tool that already knows which walls are near asks this.
eng::Instance& wall_struck_among(const eng::Instance& shot, eng::Instance& touched, bool solid_only,
                                 const std::vector<eng::Instance*>& walls);
