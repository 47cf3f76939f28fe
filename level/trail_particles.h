#pragma once
// The marks that moving things leave behind: each stands where it was made,
// turns, shrinks and fades for 14 steps, then removes itself. One body; the
// table in the .cpp gives what each kind changes.
//   cubo_player_particle   behind the sliding cubes, and the puff of a shot
//                          leaving its cube; it also goes once it reaches the
//                          goal, so that no trail lingers there
//   player_bullet_particle behind a shot, lighting the dark as it shrinks
#include "engine/world/family.h"
#include "engine/world/instance.h"
#include "engine/world/names.h"

struct trail_member {
    const char* kind;
    const char* sprite;
    double start_size;      // each axis starts at this plus a random [0, 1)
    bool gone_in_goal;      // removed within 2 px of the goal's position
    bool lights;            // cuts a light of its width in the end step
};

class trail_particle : public eng::Instance {
    ENGINE_FAMILY_DECL(trail_particle, trail_member)
public:
    double Xsize = 1, Ysize = 1;  // drawn scale on each axis
    double Rotate = 0;            // drawn angle, degrees

    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    void describe(eng::FieldVisitor& f) override;
};

extern const eng::KindName cubo_player_particle;
extern const eng::KindName player_bullet_particle;
