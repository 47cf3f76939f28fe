/*
 * Runs the level's key as two instances, an invisible pickup that takes the touch and a floating
 * key that only shows. The pickup creates its floating key, and take_level_key later removes both
 * and marks the attempt's records. The bob is a small loop in the end step: choose_leg picks a
 * direction and a goal, rise or sink heads for that goal, and arrival clears
 * set_animation_variables so that choose_leg can pick again.
 */
#include "level/collectible.h"

#include <array>

#include "core/checked.h"
#include "core/core_data.h"
#include "core/rules.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/level_in_play.h"
#include "level/light_cut.h"
#include "level/level_records.h"
#include "names/effects.h"

ENGINE_KIND(collectible, eng::Instance)
ENGINE_KIND(floating_key, eng::Instance)

namespace {

// One row for each HD value from 0 to 2, giving sprite, mask and scale. The key looks the same at
// 1 and 2, while the star below has its own sprite for each.
constexpr view_looks kKeyLooks{{
    {"spr_floating_key", "spr_12x12_colision_mask", 1},
    {"spr_floating_key_HD", "spr_72x72_colision_mask", rules::hd_scale},
    {"spr_floating_key_HD", "spr_72x72_colision_mask", rules::hd_scale},
}};
constexpr view_looks kStarLooks{{
    {"spr_floating_star", "spr_12x12_colision_mask", 1},
    {"spr_floating_star_HD", "spr_72x72_colision_mask", rules::hd_scale},
    {"spr_floating_star_25HD", "spr_72x72_colision_mask", rules::hd_scale},
}};

const eng::KindName floating_keys{"floating_key"};

bool on_special_level() {
    return special_level(core_data());
}

bool no_achievements_here() {
    const CoreData& core = core_data();
    return special_level(core) && core.special_level_achievement_system == 3;
}

// Reads slot 0 of the level's saved stars, not the attempt's collectible_collected flag.
bool key_star_held() {
    CoreData& core = core_data();
    return core::at_or(core::progress(core).level_stars_2d_array_data, level_in_play(core), 0, 0) == 1;
}

void destroy_every_floating_key() {
    eng::for_each<floating_key>([](floating_key& k) { eng::destroy(&k); });
}

}  // namespace

// ------------------------------------------------------------------ the pickup

void collectible::on_create() {
    if (no_achievements_here()) {
        eng::destroy(this);
        return;
    }
    // The pickup is the touch area only; what shows is the floating key.
    sprite = eng::assets::sprite("spr_collectible");
    visible = false;
    eng::create<floating_key>(x, y);
    // With the star already held, the floating key made just above goes too, so this test has to
    // follow its creation.
    if (key_star_held()) {
        destroy_every_floating_key();
        eng::destroy(this);
    }
}

// The pickup cuts the light, not the bobbing key, so the light does not move up and down with the
// art.
void collectible::on_end_step() {
    cut_light(*this, rules::cube_light);
}

void take_level_key(eng::Instance& cube, collectible& key, bool implosion) {
    // Two cubes can touch the pickup in one step; the second call ends here, so the implosion is
    // not doubled.
    if (key.destroyed()) return;
    if (implosion) eng::create(names::implosion_small, cube.x, cube.y);
    eng::for_each<level_records>([](level_records& r) { r.collectible_collected = 1; });
    destroy_every_floating_key();
    eng::destroy(&key);
}

// ------------------------------------------------------------------ the key that shows

VIEW_RECEIVER(floating_key, floating_keys, view_rank::key, false)

void floating_key::apply_view() {
    wear_look(*this, (on_special_level() ? kStarLooks : kKeyLooks)[core::whole_or<size_t>(HD, 0)]);
    frame = 0;
    frame_speed = 0;
    alpha = 1;
}

void floating_key::on_create() {
    Resize = 0;
    start_in_version_view();
    if (no_achievements_here()) {
        eng::destroy(this);
        return;
    }
    depth = -y;
    animation_on_off = 1;
    oscillate_distance = 2;
    oscillate_velocity = 0.15;
    ease_out_value = 1;
    x_initial = x;
    y_initial = y;
    y_goal = y_initial + 1;
    set_animation_variables = 0;
    motion_direction = 1;
}

void floating_key::on_step() { take_view(); }

// Picks a leg only when the last one is over. The second test reads the y_goal that the first may
// just have set. With y_initial 100, a key at 101 passes the first test and gets goal 101, then
// passes the second (101 > 100) and rises to 99. At 99 the second test fails (99 > 100), so it
// sinks to 101.
void floating_key::choose_leg() {
    if (set_animation_variables != 0) return;
    set_animation_variables = 1;
    if (y < y_goal + 1) {
        motion_direction = 1;
        y_goal = y_initial + oscillate_distance / 2;
    }
    if (y > y_goal - 1) {
        motion_direction = -1;
        y_goal = y_initial - oscillate_distance / 2;
    }
}

// Heads for the upper end, easing over the last `ease_out_value` px.
void floating_key::rise() {
    double spd = oscillate_velocity;
    if (y < y_goal + ease_out_value) spd = (y - y_goal) / ease_out_value;
    set_motion(eng::point_direction(x, y, x_initial, y_goal), spd);
    // Within half a pixel of the goal, y is set to it exactly, so the legs do not drift. Direction
    // 0 keeps the key still until choose_leg runs in the next end step.
    if (y < y_goal + ease_out_value && y - y_goal < 0.5) {
        y = y_goal;
        stop();
        motion_direction = 0;
        set_animation_variables = 0;
    }
}

// The mirror of rise: y grows downward, so the goal lies below and the differences change sign.
void floating_key::sink() {
    double spd = oscillate_velocity;
    if (y > y_goal - ease_out_value) spd = (y_goal - y) / ease_out_value;
    set_motion(eng::point_direction(x, y, x_initial, y_goal), spd);
    if (y > y_goal - ease_out_value && y - y_goal > -0.5) {
        y = y_goal;
        stop();
        motion_direction = 0;
        set_animation_variables = 0;
    }
}

// Any value of animation_on_off but 1 skips the whole loop and leaves the current speed as it is.
void floating_key::on_end_step() {
    if (animation_on_off != 1) return;
    choose_leg();
    if (motion_direction == -1) rise();
    else if (motion_direction == 1) sink();
}

void floating_key::describe(eng::FieldVisitor& f) {
    f("HD", HD);
    f("Resize", Resize);
    f("animation_on_off", animation_on_off);
    f("oscillate_distance", oscillate_distance);
    f("oscillate_velocity", oscillate_velocity);
    f("ease_out_value", ease_out_value);
    f("x_initial", x_initial);
    f("y_initial", y_initial);
    f("y_goal", y_goal);
    f("set_animation_variables", set_animation_variables);
    f("motion_direction", motion_direction);
}
