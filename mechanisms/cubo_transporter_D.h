#pragma once
// The transporter kind: every pad belongs to it, and a cube that touches one
// rides it. This pad moves 1 px a step down and turns back at walls.
#include "engine/instance.h"
#include "level/view_receiver.h"

class cubo_wall_master;

class cubo_transporter_D : public eng::Instance, public view_receiver {
    ENGINE_KIND_DECL(cubo_transporter_D)
public:

    void on_create() override;
    void on_step() override;
    void meet_wall(cubo_wall_master& wall);
    void describe(eng::FieldVisitor& f) override;

protected:
    void apply_view() override;
};
