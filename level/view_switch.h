#pragma once
// The view-mode switch: one step down (-1) or up (+1) from the player cube's
// view, pushed to every receiver of the registry (view_receiver.h) in its
// order. Each receiver gets Resize 1 and its HD stepped by one, and redraws
// itself in its own next step; the switch itself redraws nothing. The kinds
// the registry marks as clamped by the switch (the cubes, the walls, the grid
// overlay) are brought back to the bound at once; CoreData's HD moves with
// the player cube and takes the bound with it. Leaving the 2.5D view drops a
// depth checker on every cube, since a cube may stand inside a raised or sunk
// wall there.
//
// The player cube's Q, E and wheel call it behind their gates; a gamepad's
// shoulder buttons may call it the same way.
class cubo_player;

void switch_view(cubo_player& cube, double by);
