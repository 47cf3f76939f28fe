#include "mechanisms/mirror.h"

#include <cmath>

#include "engine/world/names.h"
#include "engine/world/world.h"
#include "names/level.h"

namespace {

double wrap(double a) {
    double d = std::fmod(a, 360.0);
    return d < 0 ? d + 360 : d;
}

// A face runs along a line at `line` degrees (45 or 135) and takes the half
// circle of headings that go into it, from `from` for 180 degrees, both ends
// included.
struct face {
    double line, from;
};

face face_of(int qx, int qy) {
    if (qy < 0) return qx < 0 ? face{45, 225} : face{135, 135};  // up-left, up-right
    return qx > 0 ? face{45, 45} : face{135, 315};               // down-right, down-left
}

}  // namespace

ENGINE_KIND(mirror_sizeA, eng::Instance, eng::contact<&mirror_sizeA::meet_shot>("Player_Bullet_LD"))

double mirror_turn(double heading, int qx, int qy) {
    const face f = face_of(qx, qy);
    const double a = wrap(heading);
    if (wrap(a - f.from) > 180) return a;  // away from the face
    return wrap(2 * f.line - a);            // its ends map onto themselves
}

void mirror_sizeA::on_create() {
    sprite = eng::assets::sprite("spr_mirror_sizeA");
    mask_shape = eng::MaskShape::Diamond;
    frame_speed = 0;
    xscale = yscale = 1;
    angle = 0;
    projectile_angle = 0;
}

// Every step the shot overlaps it: the shot's heading is measured from where
// its straight run began, turned off the face of its quadrant (a shot right
// on one of the mirror's centre lines meets no face), and the shot is hidden
// and starts a new run from here.
void mirror_sizeA::meet_shot(eng::Instance& shot) {
    double& start_x = *names::Player_Bullet_LD_initial_x.in(shot);
    double& start_y = *names::Player_Bullet_LD_initial_y.in(shot);
    const double heading = eng::point_direction(start_x, start_y, shot.x, shot.y);
    projectile_angle = heading;
    if (shot.x != x && shot.y != y)
        projectile_angle = mirror_turn(heading, shot.x < x ? -1 : 1, shot.y < y ? -1 : 1);
    if (projectile_angle != heading) shot.set_direction(projectile_angle);
    shot.angle = projectile_angle;
    start_x = shot.x;
    start_y = shot.y;
    shot.visible = false;
    *names::Player_Bullet_LD_turn_me_back_on.in(shot) = 1;
}

void mirror_sizeA::describe(eng::FieldVisitor& f) { f("projectile_angle", projectile_angle); }
