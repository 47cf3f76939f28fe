#pragma once
// The formation cube's view switch (Q by -1, E by +1). It reaches fewer kinds
// than the player cube's: the cube itself and CoreData, the copycats and the
// walls (held within 0 to 2 by the switch), the key, the star markers and the
// goal with its shadow (each keeps its own view within bounds), and the grid
// overlay (held by the switch). Transporters, switches, arrows, portals and
// the blocks are not pushed. It drops no depth checker: a formation resting
// in a raised wall of the 2.5D view stays where it stands.
class special_level_cubo;

void switch_formation_view(special_level_cubo& cube, double by);
