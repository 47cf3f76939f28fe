#pragma once
// The mirror: a diamond standing on one corner, centred on its position, that
// turns the player's shot off the face of the quadrant the shot is in. It
// looks the same in every view. The cubes' rules name no mirror: cubes slide
// over its cell as over the floor, so a level keeps it off their paths or
// uses it as open floor.
#include "engine/world/instance.h"

class mirror_sizeA : public eng::Instance {
    ENGINE_KIND_DECL(mirror_sizeA)
public:
    double projectile_angle = 0;  // the heading of the shot it met last, once turned

    void on_create() override;
    void meet_shot(eng::Instance& shot);
    void describe(eng::FieldVisitor& f) override;
};

// The heading (degrees, 0 to below 360) a shot moving on `heading` leaves
// with after meeting the face of the quadrant (qx, qy) of a mirror: qx -1
// left of its middle, +1 right; qy -1 above, +1 below. A heading that does
// not go into the face, or that runs along it, comes back unchanged.
double mirror_turn(double heading, int qx, int qy);
