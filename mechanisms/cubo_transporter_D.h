#pragma once
// The transporter kind: every pad belongs to it, and a cube that touches one
// rides it. This pad moves 1 px a step down and turns back at walls.
#include "engine/instance.h"

class cubo_wall_master;

class cubo_transporter_D : public eng::Instance {
    ENGINE_KIND_DECL(cubo_transporter_D)
public:
    double HD = 0;
    double Resize = 0;

    void on_create() override;
    void on_step() override;
    void meet_wall(cubo_wall_master& wall);
    void describe(eng::FieldVisitor& f) override;

private:
    void apply_look();
};
