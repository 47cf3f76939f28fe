#pragma once
// Debris: the particles a burst throws. Each flies off at the speed and in the
// direction its maker gave, is pulled down by a gravity that depends on how
// fast it goes while its vertical motion is damped, fades and removes itself.
// A particle of 5 pixels a step or less is slow, a faster one fast, taken
// anew every step. Two kinds, one body; the table in the .cpp gives what each
// changes (its look at creation and how fast it fades).
#include "engine/world/family.h"
#include "engine/world/instance.h"

struct debris_member {
    const char* kind;
    const char* sprite;
    double slow_xspan, slow_yspan;  // slow scale: 0.25 + rnd(span) on each axis
    double fast_times;              // fast scale: the slow one times this; 0 for 1
    double fade;                    // alpha lost a step
};

class debris_particle : public eng::Instance {
    ENGINE_FAMILY_DECL(debris_particle, debris_member)
public:
    void on_create() override;
    void on_step() override;
};

// A burst's debris at (x, y): 24 slow particles at 1 to 4 pixels a step for
// the classic art, 25 at four times that for the high-definition art, each
// in a direction of its own.
void throw_debris(double x, double y, bool high_definition);
