#pragma once
// The streaks of the big explosion and of the implosions: the player's shot
// art stretched along a line through the effect's point. The big explosion's
// fly out, thickening as they fade; an implosion's start five step lengths out
// and fly back in, darkening to full until they vanish, or vanish at once on
// touching the goal or the cutscene's vortex.
#include "engine/world/instance.h"

class cubo_goal;

// What both kinds set up at their creation, with their motion already given.
class streak : public eng::Instance {
public:
    double x_size = 0;  // its length, as a horizontal scale
    double y_size = 0;  // its thickness, as the kind uses it

    void on_create() override;
    void describe(eng::FieldVisitor& f) override;
};

class Explosion_Big_Extra_Particles : public streak {
    ENGINE_KIND_DECL(Explosion_Big_Extra_Particles)
public:
    void on_step() override;
};

class Implosion_Big_Extra_Particles : public streak {
    ENGINE_KIND_DECL(Implosion_Big_Extra_Particles)
public:
    void on_create() override;
    void on_step() override;
    void meet_goal(cubo_goal& goal);
    void meet_vortex(eng::Instance& vortex);

private:
    // A touch of what it flies into: halved, and gone unless it was just made.
    void touched();
};

// Sixteen streaks of `kind` from (x, y), one in each 22.5-degree sector, at
// 18 to 36 pixels a step; the one of the sector from 225 degrees always at 36.
void throw_streaks(const eng::Kind& kind, double x, double y);
