/*
 * Moves a small arrow back and forth and turns a click on it into a key press for the options
 * screen. start_swing() stores the centre and the first goal; swing_step() then picks a leg
 * whenever set_animation_variables is 0 and steers toward its end until rest() clears the flag
 * again. dialog_arrow adds the fade-in, and its two subclasses supply only a Look.
 */
#include "core/dialog_arrows.h"

#include "engine/assets/assets.h"
#include "engine/drawing/draw.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "names/options.h"

ENGINE_KIND(btn_next_arrow, eng::Instance)
ENGINE_KIND(btn_previous_arrow, eng::Instance)

namespace {
// The options screen's controller (a subsystem above), whose presses the arrows perform.
}  // namespace

namespace {
const dialog_arrow::Look kNextArrow{"spr_btn_next_arrow", eng::Key::Right, 1};
const dialog_arrow::Look kPreviousArrow{"spr_btn_next_arrow", eng::Key::Left, -1};
}  // namespace

const dialog_arrow::Look& btn_next_arrow::look() const { return kNextArrow; }
const dialog_arrow::Look& btn_previous_arrow::look() const { return kPreviousArrow; }

void dialog_arrow::on_create() {
    sprite = eng::assets::sprite(look().sprite);
    xscale = look().xscale;
    start_swing(1);
    alpha = image_alpha;
}

void dialog_arrow::on_step() {
    if (fading == 1 && image_alpha < 1) {
        // At the default alpha_speed of 0.15 the seventh step would reach 1.05 and is cut to 1.
        image_alpha += alpha_speed;
        if (image_alpha > 1) image_alpha = 1;
    }
    swing_step();
}

// ------------------------------------------------------------------ the swing

void swinging_arrow::start_swing(double first_way) {
    x_initial = x;
    y_initial = y;
    // With x 100 and oscillate_distance 2 the goal is 101 or 99. The first choose_leg() compares x
    // with this goal, which is how first_way decides the first leg.
    x_goal = x_initial + first_way * oscillate_distance / 2;
    motion_direction = first_way;
}

void swinging_arrow::swing_step() {
    if (set_animation_variables == 0) choose_leg();
    if (motion_direction == -1) head_left();
    else if (motion_direction == 1) head_right();
}

// At or left of the centre it heads right; right of it, it heads left. The two
// 1s are fixed pixel distances.
void swinging_arrow::choose_leg() {
    set_animation_variables = 1;
    if (x < x_goal + 1) {
        motion_direction = 1;
        x_goal = x_initial + oscillate_distance / 2;
    }
    // Not an else of the first test, since the goal may just have changed: at rest on 101 the
    // first test keeps 101 and this one turns to 99; at rest on 99 the first sets 101 and this one
    // fails.
    if (x > x_goal - 1) {
        motion_direction = -1;
        x_goal = x_initial - oscillate_distance / 2;
    }
}

void swinging_arrow::head_left() {
    const double dir = eng::point_direction(x, y, x_goal, y_initial);
    set_motion(dir, oscillate_velocity);
    if (x < x_goal + ease_out_value) {
        // Inside the last ease_out_value pixels the speed follows the gap: with a value of 1 and
        // 0.8 px left it is 0.8, enough to land in one step.
        set_motion(dir, (x - x_goal) / ease_out_value);
        if (x - x_goal < 0.5) rest();
    }
}

void swinging_arrow::head_right() {
    const double dir = eng::point_direction(x, y, x_goal, y_initial);
    set_motion(dir, oscillate_velocity);
    if (x > x_goal - ease_out_value) {
        set_motion(dir, (x_goal - x) / ease_out_value);
        if (x - x_goal > -0.5) rest();
    }
}

void swinging_arrow::rest() {
    x = x_goal;
    motion_direction = 0;
    set_animation_variables = 0;
    // Cancels the speed set_motion() gave just before, so the arrow stands still until the next
    // leg is chosen.
    hspeed = 0;
}

void dialog_arrow::on_mouse(eng::MouseEvent e) {
    if (e != eng::MouseEvent::LeftPressed) return;
    if (eng::Instance* handler = eng::first(names::options_menu_handler))
        handler->on_key_press(look().key);
}

// The ordinary drawing of its sprite, at its own opacity.
void dialog_arrow::on_draw() {
    alpha = image_alpha;
    eng::draw::self(*this);
}

void swinging_arrow::describe(eng::FieldVisitor& f) {
    f("x_initial", x_initial);
    f("y_initial", y_initial);
    f("oscillate_distance", oscillate_distance);
    f("oscillate_velocity", oscillate_velocity);
    f("ease_out_value", ease_out_value);
    f("x_goal", x_goal);
    f("motion_direction", motion_direction);
    f("set_animation_variables", set_animation_variables);
}

void dialog_arrow::describe(eng::FieldVisitor& f) {
    swinging_arrow::describe(f);
    f("fading", fading);
    f("image_alpha", image_alpha);
    f("alpha_speed", alpha_speed);
}
