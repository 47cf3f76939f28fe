#pragma once
// Implosions, where something is taken in: a flash over the view, sixteen
// streaks flying in from all sides, and a spinning body that shrinks as it
// fades in, gone in its tenth step. Any number may stand at once. Two kinds,
// one body; they differ only in the body's depth after its creation (the
// table in the .cpp).
#include "engine/world/family.h"
#include "engine/world/instance.h"

struct implosion_member {
    const char* kind;
    bool depth_by_view;  // from its first step, drawn by the view mode, over the cubes
};

class implosion_body : public eng::Instance {
    ENGINE_FAMILY_DECL(implosion_body, implosion_member)
public:
    double size = 10;           // its scale, one less a step; it ends at 0
    double rotate = 0;
    double rot_direction = -1;  // -1 turns counter-clockwise, 1 clockwise

    void on_create() override;
    void on_step() override;
    void on_draw() override;
    void describe(eng::FieldVisitor& f) override;
};
