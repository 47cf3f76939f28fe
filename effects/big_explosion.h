#pragma once
// The big explosion where a cube is lost: a flash over the view, sixteen
// streaks flying out, debris, and a large body that spins, grows and fades
// with its light. Only one body stands at a time: one made while another
// lives is refused, though its flash, streaks and debris still show.
#include "engine/world/instance.h"

class Explosion_Big : public eng::Instance {
    ENGINE_KIND_DECL(Explosion_Big)
public:
    double growth = 0;          // the body is drawn at scale 1.5 + growth
    double rotate = 0;          // its angle
    double rot_direction = -1;  // -1 turns counter-clockwise, 1 clockwise
    double size = 0;            // the diameter of its last light

    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    void on_draw() override;
    void describe(eng::FieldVisitor& f) override;
};
