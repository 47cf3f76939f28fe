#pragma once
// The room-entry reveal: an opaque overlay hides the room for 45 steps, two
// panels split apart from the centre line (not in the level select), and the
// overlay then fades out over 50 steps.
#include "engine/world/instance.h"

class fade_out : public eng::Instance {
    ENGINE_KIND_DECL(fade_out)
public:
    double fade_in_timer = 0;  // steps since creation

    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;
};

// A room-sized panel that falls away from the centre line under gravity.
class Opening_Panels : public eng::Instance {
    ENGINE_KIND_DECL(Opening_Panels)
public:
    void on_create() override;
    void on_step() override;
};
