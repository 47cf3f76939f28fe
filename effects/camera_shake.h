#pragma once
// The view shakes: three cycles of three steps (off in a random direction,
// across, and back), then the view stands where it stood. The hard shake is
// the soft one three times as strong. Nothing shakes with screen shake off.
#include "engine/instance.h"

class camera_shake : public eng::Instance {
public:
    double shake_step = 0;  // steps shaken so far
    double strength = 0;    // px off the resting view
    double view_x0 = 0, view_y0 = 0;
    double off_x = 0, off_y = 0;

    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;

protected:
    virtual double power() const = 0;
};

class camera_shake_soft : public camera_shake {
    ENGINE_KIND_DECL(camera_shake_soft)
protected:
    double power() const override { return 1; }
};

class camera_shake_hard : public camera_shake {
    ENGINE_KIND_DECL(camera_shake_hard)
protected:
    double power() const override { return 3; }
};
