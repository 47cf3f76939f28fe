#pragma once
// What the level mechanisms share: the way a switch faces, hangs on what holds
// it and is pressed by a cube, and the look that follows its facing.
//
// Every mechanism with a look is a view receiver (level/view_receiver.h): it
// starts in the view that CoreData's Version_QZ asks for and serves the view
// switch's requests in its own step. A look changes only the drawing; the
// touch area stays one cell (or two by two for the big blocks) in every view.
//
// Pieces that turn (switches, side switches, arrows) turn about the middle of
// their cell, so they stand at the centre of it, with art whose origin is its
// centre and whose own box (a full cell) is their touch area. Pieces that
// never turn stand at the top-left corner of their cell, as cubes and walls do.
#include "engine/world/instance.h"
#include "level/view_receiver.h"

// The way a switch faces: away from the wall (or the block) it hangs on.
enum class facing { left, up, right, down };

struct facing_row {
    double mount_dx, mount_dy;  // where its wall stands, from the switch
    double hd_frame;            // the frame of its high-definition art
    bool side_mount;            // its wall is to the left or the right of it
    double classic_angle;       // the classic art is drawn facing right
    double classic_xscale;      // -1: mirrored instead of turned
};
const facing_row& facing_of(facing f);

// The look of a facing piece in view `hd`: `look`'s sprite and scale, with
// its own box for a mask, not animated; the classic view turns (or mirrors)
// the art by the facing, the high-definition views show the facing's frame.
void wear_facing_look(eng::Instance& i, facing f, const view_look& look, double hd);

// True when a wall of any height, solid or not, overlaps the piece's touch
// area moved by (dx, dy).
bool wall_at(const eng::Instance& i, double dx, double dy);

// A cube presses a switch that faces `f` only while it does not move along
// the switch's wall: across a wall above or below it, up or down beside one.
bool presses(facing f, const eng::Instance& cube);

// Where a piece of `cells` x `cells` cells that stands at its top-left corner
// has its middle.
double centre_x(const eng::Instance& i, double cells);
double centre_y(const eng::Instance& i, double cells);

// The view to start in: CoreData's Version_QZ (0 with no CoreData).
double version_view();
