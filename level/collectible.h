#pragma once
// The level's key: `collectible` is the pickup the cubes touch, and
// `floating_key` the key the player sees bobbing on it. The first cube that
// touches the pickup takes the key for this attempt (star 0).
#include "engine/world/instance.h"
#include "level/view_receiver.h"

class collectible : public eng::Instance {
    ENGINE_KIND_DECL(collectible)
public:
    void on_create() override;
    void on_end_step() override;
    void describe(eng::FieldVisitor&) override {}
};

class floating_key : public eng::Instance, public view_receiver {
    ENGINE_KIND_DECL(floating_key)
public:
    double animation_on_off = 1;
    double oscillate_distance = 2;
    double oscillate_velocity = 0.15;
    double ease_out_value = 1;
    double x_initial = 0, y_initial = 0;
    double y_goal = 0;
    double set_animation_variables = 0;
    double motion_direction = 1;

    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    void describe(eng::FieldVisitor& f) override;

protected:
    // The key's look, or the star's on a special level.
    void apply_view() override;

private:
    void choose_leg();
    void rise();
    void sink();
};

// A cube takes the key: an implosion at the cube (when asked), the attempt's
// flag set, every floating key and the pickup removed.
void take_level_key(eng::Instance& cube, collectible& key, bool implosion);
