/*
 * Shakes the view by adding an offset to its position and later taking the same offset away. The
 * state is shake_cycle_step: at -1 a new offset is drawn and applied, at 0 the view swings to the
 * far side, at 1 it returns and shake_duration drops by one. Signs and offsets must not change
 * within a cycle, or the view would not return to its place.
 */
#include "effects/camera_shake.h"

#include <cmath>

#include "core/core_data.h"
#include "engine/world/world.h"

ENGINE_KIND(camera_shake_soft, eng::Instance)
ENGINE_KIND(camera_shake_hard, eng::Instance)

void camera_shake::on_create() {
    visible = false;
    alpha = 0;
    if (core_data().screen_shake_ON == 0) {
        eng::destroy(this);
        return;
    }
    shake_duration = 3;
    // Taken here because power() is virtual: the base constructor could not reach the subclass's
    // override.
    shake_strength = power();
    decrease_strength_at_duration = 3;
    decrease_strength_by = shake_strength / decrease_strength_at_duration;
    max_random_extra_xstrength = max_random_extra_ystrength = 0.5;
    decrease_extra_random_strengths_at_duration = 3;
    decrease_max_random_extra_xstrength_by =
        max_random_extra_xstrength / decrease_strength_at_duration;
    decrease_max_random_extra_ystrength_by =
        max_random_extra_ystrength / decrease_strength_at_duration;
    x_shake_value = y_shake_value = 0;
    shake_hdirection = shake_vdirection = 0;
    shake_cycle_step = -1;
}

// The view moves `times` the cycle's offsets: +1 off, -2 across, +1 back.
// A vertical sign of +1 moves the view up.
void camera_shake::move_view(double times) {
    eng::View& v = eng::world().view();
    v.x += times * shake_hdirection * x_shake_value;
    v.y -= times * shake_vdirection * y_shake_value;
}

void camera_shake::start_cycle() {
    eng::World& w = eng::world();
    shake_hdirection = w.irandom(1) == 0 ? -1 : 1;
    shake_vdirection = w.irandom(1) == 0 ? -1 : 1;
    // Lowered before use, so a soft shake runs at 2/3, 1/3 and about 0, a hard one at 2, 1 and 0.
    // The third cycle's offset therefore truncates to 0.
    if (decrease_strength_at_duration > shake_duration - 1) shake_strength -= decrease_strength_by;
    if (decrease_extra_random_strengths_at_duration > shake_duration - 1) {
        max_random_extra_xstrength -= decrease_max_random_extra_xstrength_by;
        max_random_extra_ystrength -= decrease_max_random_extra_ystrength_by;
    }
    const eng::View& v = w.view();
    // In a view 1280 wide the first soft cycle gives 12.8 x (2/3 + up to 1/3), cut to 8 to 12
    // pixels. Whole numbers keep the cycle's sum exact.
    x_shake_value = std::trunc(v.w / 100 * (shake_strength + w.random(max_random_extra_xstrength)));
    y_shake_value = std::trunc(v.h / 100 * (shake_strength + w.random(max_random_extra_ystrength)));
}

void camera_shake::on_step() {
    if (shake_duration <= 0) return;
    if (shake_cycle_step == -1) {
        start_cycle();
        shake_cycle_step = 0;
        move_view(1);
    } else if (shake_cycle_step == 0) {
        shake_cycle_step = 1;
        move_view(-2);
    } else {
        shake_duration -= 1;
        shake_cycle_step = -1;
        move_view(1);
    }
}

// The duration reaches 0 only in the step that brings the view back; removing a shake earlier in a
// cycle would leave the view displaced.
void camera_shake::on_end_step() {
    if (shake_duration == 0) eng::destroy(this);
}

void camera_shake::describe(eng::FieldVisitor& f) {
    f("shake_duration", shake_duration);
    f("shake_strength", shake_strength);
    f("decrease_strength_at_duration", decrease_strength_at_duration);
    f("decrease_strength_by", decrease_strength_by);
    f("max_random_extra_xstrength", max_random_extra_xstrength);
    f("max_random_extra_ystrength", max_random_extra_ystrength);
    f("decrease_extra_random_strengths_at_duration", decrease_extra_random_strengths_at_duration);
    f("decrease_max_random_extra_xstrength_by", decrease_max_random_extra_xstrength_by);
    f("decrease_max_random_extra_ystrength_by", decrease_max_random_extra_ystrength_by);
    f("x_shake_value", x_shake_value);
    f("y_shake_value", y_shake_value);
    f("shake_hdirection", shake_hdirection);
    f("shake_vdirection", shake_vdirection);
    f("shake_cycle_step", shake_cycle_step);
}
