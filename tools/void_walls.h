#pragma once
// Walls that a cube passes only to leave the room, whose wear by shots helps
// no finish except through the lines of fire their breaking opens.
//
// A wall W is one when every cube that could pass its cell would go on, with
// no wall and nothing else in its way, out of the room. A cube out of the
// room never comes back and the level finishes only when every cube is in,
// so in a finish no cube ever passes W's cell: it stops against W while W
// stands, and W's hit points tell only when W breaks, which in a finish opens
// nothing but a line of fire through its cell. So the search takes no hit on
// such a wall when something looks at it; it breaks one only as a choice of
// its own at a rest node, where the lines of fire through the gap reach a
// wall that shots could not strike before (level_checker.cpp). (A cube still
// wears such a wall by its bumps, as the game does.)
//
// The test is made once, on the room as it starts, and is kept to rooms
// whose only pieces are walls of normal height, the player and the copycats,
// the key and the goal (and what only shows): with any other piece (a
// mechanism that carries, stops or turns cubes, the formation whose slots
// reach beyond its cube, raised and sunk walls that cubes pass in the 2.5D
// view) no wall counts as one.
#include <vector>

namespace level_check {

// Ids of the walls of the room as it stands that a cube passes only to leave.
std::vector<int> walls_cubes_pass_only_to_leave();

// True when nothing a cube can meet stands outside the room, so a cube out of
// the room can never come back: the attempt will not be finished.
bool nothing_outside_the_room();
// True when some cube now stands outside the room.
bool a_cube_is_outside();

}  // namespace level_check
