#include "mechanisms/speed_arrow.h"

#include <cmath>

#include "core/core_data.h"
#include "core/rules.h"
#include "engine/world/world.h"
#include "level/cube_body.h"
#include "level/copycat.h"
#include "level/cubo_player.h"
#include "level/slide.h"
#include "mechanisms/mechanism_look.h"

namespace {

constexpr arrow_member kArrows[] = {
    {"speed_arrows_U", true, 1},
    {"speed_arrows_R", false, 1},
    {"speed_arrows_D", true, -1},
    {"speed_arrows_L", false, -1},
};

constexpr double kFrames = 0.5;
constexpr double kClassicAlpha = 0.25;
constexpr double kHdAlpha = 0.5;

// Worlds 1 and 2 share their art; there is no 2.5D art, so view 2 shows the flat one.
constexpr const char* kWorldArt[] = {"spr_moving_arrow_HDv1", "spr_moving_arrow_HDv1",
                                     "spr_moving_arrow_HDv3", "spr_moving_arrow_HDv4",
                                     "spr_moving_arrow_HDv5", "spr_moving_arrow_HDv6",
                                     "spr_moving_arrow_HDv7"};

double current_world() {
    return core_data().current_world;
}

}  // namespace

ENGINE_FAMILY(speed_arrow, eng::Instance, kArrows, eng::contact<&speed_arrow::meet_cube>())
VIEW_RECEIVER_FAMILY(speed_arrow, kArrows, view_rank::speed_arrows, false)

const char* arrow_art_of_world(double world) {
    const int w = world >= 1 && world <= 7 ? static_cast<int>(world) : 1;
    return kWorldArt[w - 1];
}

double speed_arrow::push_direction() const {
    if (member().vertical) return velocity_direction > 0 ? 90 : 270;
    return velocity_direction > 0 ? 0 : 180;
}

// The art points down: a vertical arrow flips it by the sign of its vertical
// scale, a horizontal one turns it a quarter round either way.
void speed_arrow::point() {
    const double size = HD == 0 ? 1 : rules::hd_scale;
    xscale = size;
    if (member().vertical) {
        yscale = velocity_direction > 0 ? -size : size;
        angle = 0;
    } else {
        yscale = size;
        angle = velocity_direction > 0 ? 90 : -90;
    }
}

// Views 1 and 2 show the same flat art of the current world.
void speed_arrow::apply_view() {
    wear_look(*this, HD == 0 ? view_look{"spr_moving_arrow", nullptr, 1}
                             : view_look{arrow_art_of_world(current_world()), nullptr, rules::hd_scale});
    frame_speed = kFrames;
    alpha = HD == 0 ? kClassicAlpha : kHdAlpha;
    point();
}

void speed_arrow::on_create() {
    velocity_direction = member().first_direction;
    change_direction = 1;
    HD = 0;
    apply_view();
    frame = 0;
    // The arrows start in the flat view whenever the level starts in high definition.
    if (version_view() >= 1) {
        HD = 1;
        apply_view();
    }
}

void speed_arrow::on_step() {
    take_view();
    if (change_direction == 0) {
        velocity_direction = -velocity_direction;
        point();
        change_direction = 1;
    }
}

void speed_arrow::meet_cube(cube_body& cube) {
    if (cube.meets_mechanisms()) push(cube, cube.Move);
}

// After the step's motion, on every cube on the arrow: a speed against the
// push is halved; then, unless a wall (solid or not) stands 1 px toward the
// push, the cube is pulled that way and counts as moving.
void speed_arrow::push(eng::Instance& cube, double& Move) {
    const double dir = push_direction();
    const double dx = eng::lengthdir_x(1, dir), dy = eng::lengthdir_y(1, dir);
    const bool vertical = member().vertical;
    const double along = vertical ? cube.vspeed : cube.hspeed;
    const double toward = vertical ? dy : dx;
    if (along * toward < 0) {
        if (vertical) cube.vspeed /= 2;
        else cube.hspeed /= 2;
    }
    if (!wall_at(cube, dx, dy)) {
        pull_toward(cube, dir);
        Move = 1;
    }
}

void reverse_every_arrow() {
    eng::for_each<speed_arrow>([](speed_arrow& a) { a.change_direction = 0; });
}

void speed_arrow::describe(eng::FieldVisitor& f) {
    f("velocity_direction", velocity_direction);
    f("change_direction", change_direction);
    f("HD", HD);
    f("Resize", Resize);
}
