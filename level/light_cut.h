#pragma once
// A light source's cut into the darkness of the room. The darkness map is the
// surface `light` of the room's `bg_lighting`; every light source of the game,
// from the cubes up, cuts into it the same way. With no bg_lighting, or no map
// yet, nothing is cut.
#include "engine/world/instance.h"

// True when the room holds a bg_lighting: only then do the sources light.
bool darkness_here();

// Cuts an ellipse W wide and S high centred on the room point (cx, cy) into the
// light map: white at the centre shading to black at the rim, taken away from
// the darkness, so the darkness under it is left as the fraction of the way
// to the rim. The box is the light's whatever its sign; a size of 0 cuts
// nothing. Leaves the normal blend and the screen as the drawing target.
void add_light(double cx, double cy, double S, double W);

// A round light of diameter `size` centred on the source: the middle of its
// collision box, or its position when it has none (slide.h).
void cut_light(const eng::Instance& source, double size);
