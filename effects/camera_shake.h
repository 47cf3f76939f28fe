#pragma once
// The view shakes: three cycles of three steps, each moving the view by
// +d, -2d and +d on each axis (whole pixels, a random sign per axis), with d
// shrinking from cycle to cycle. Every cycle sums to zero, so shakes that run
// at once add up and the view ends exactly where it stood. The hard shake is
// the soft one three times as strong. Nothing shakes with screen shake off.
#include "engine/world/instance.h"

class camera_shake : public eng::Instance {
public:
    double shake_duration = 3;
    double shake_strength = 1;
    double decrease_strength_at_duration = 3;
    double decrease_strength_by = 1.0 / 3;
    double max_random_extra_xstrength = 0.5, max_random_extra_ystrength = 0.5;
    double decrease_extra_random_strengths_at_duration = 3;
    double decrease_max_random_extra_xstrength_by = 0.5 / 3;
    double decrease_max_random_extra_ystrength_by = 0.5 / 3;
    double x_shake_value = 0, y_shake_value = 0;
    double shake_hdirection = 0, shake_vdirection = 0;
    double shake_cycle_step = -1;

    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    void describe(eng::FieldVisitor& f) override;

protected:
    // The strength at creation, in hundredths of the view's size.
    virtual double power() const = 0;

private:
    void start_cycle();
    void move_view(double times);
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
