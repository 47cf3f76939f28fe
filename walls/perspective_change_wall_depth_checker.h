#pragma once
// The depth probe. When the view steps down from the 2.5D view, raised and
// sunk walls turn solid again under cubes that rest in their cells; the view
// switch drops one of these at every cube first. The first wall it meets is
// judged: a sunk wall under the cube breaks (hit points 0), a raised wall over
// it arms the probe, which then blows up every cube it touches and restarts
// the level; a wall of normal height leaves it spent.
#include "walls/wall_probe.h"

class cubo_wall_master;
class cube_body;

class perspective_change_wall_depth_checker : public wall_probe {
    ENGINE_KIND_DECL(perspective_change_wall_depth_checker)
public:
    double wall_colision = 0;
    double destroy_cubo = 0;

    void on_create() override;
    void describe(eng::FieldVisitor& f) override;

    void meet_wall(cubo_wall_master& wall);
    // The cubes it takes: the player cube and the copycats.
    void meet_cube(cube_body& cube);

protected:
    double life() const override { return 3; }
};
