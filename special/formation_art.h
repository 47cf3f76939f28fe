#pragma once
// The formation's joined art: the cube and every live slot show the piece of
// art their live neighbours call for, so the formation reads as one body.
// The pass also gives the cube, every slot and every loose block the mask and
// scale of the view, and the loose blocks their whole look.
class special_level_cubo;

// The sprite name of cell k's joined art in `view` (0..2), and the frame a
// live set calls for: the cube's from its live edges, a corner's from its two
// edges, an edge's from its two corners; -1 where the look stays as it is.
const char* joined_sprite(int k, int view);
int joined_frame(int k, const bool (&live)[10]);

void formation_art_pass(special_level_cubo& cube, double view);
