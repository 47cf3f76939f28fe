#pragma once
// The tile rule: in the flat and 2.5D views a wall shows the one frame, of
// sixteen, that joins it to the walls on its four neighbouring cells.
#include "engine/world/instance.h"

// The neighbouring cells, as the tile rule asks them.
struct wall_neighbours {
    bool up = false, right = false, down = false, left = false;
};

// The frame that stands for a set of neighbours: 0 none; 1-4 one (up, right,
// down, left); 5-8 two at a corner, clockwise from up and right; 9 up and
// down; 10 right and left; 11-14 three, missing left, up, right and down in
// turn; 15 all four.
int wall_tile_frame(const wall_neighbours& n);

// Which neighbouring cells of `wall` hold a wall of any kind, height, hit
// points or solidity: its own collision mask moved one cell each way.
wall_neighbours wall_neighbours_of(const eng::Instance& wall);
