#include "level/trail_particles.h"

#include <algorithm>
#include <cmath>

#include "core/rules.h"
#include "engine/assets/assets.h"
#include "engine/world/world.h"
#include "level/cubo_goal.h"
#include "level/light_cut.h"

namespace {

constexpr trail_member kTrails[] = {
    {"cubo_player_particle", "spr_cubo_player_particle", 2, true, false},
    {"player_bullet_particle", "spr_player_bullet_particle", 1, false, true},
};

constexpr double kFade = 0.075;   // alpha lost a step
constexpr double kTurn = 5;       // degrees a step
constexpr double kShrink = 0.15;  // scale lost a step on each axis
constexpr double kNearGoal = 2;   // px, on each axis

bool near_goal(const eng::Instance& i) {
    const cubo_goal* goal = eng::first<cubo_goal>();
    return goal && std::abs(i.x - goal->x) <= kNearGoal && std::abs(i.y - goal->y) <= kNearGoal;
}

}  // namespace

ENGINE_FAMILY(trail_particle, eng::Instance, kTrails)

const eng::KindName cubo_player_particle{"cubo_player_particle", &trail_particle::kind};
const eng::KindName player_bullet_particle{"player_bullet_particle", &trail_particle::kind};

void trail_particle::on_create() {
    const trail_member& m = member();
    eng::World& w = eng::world();
    sprite = eng::assets::sprite(m.sprite);
    frame_speed = 0;
    alpha = 1;
    Xsize = m.start_size + w.random(1);
    Ysize = m.start_size + w.random(1);
    Rotate = 0;
    xscale = Xsize;
    yscale = Ysize;
    angle = 0;
    depth = -y + 1;  // just behind a cube on the same row
}

// Drawn this step at the size it had, then smaller for the next.
void trail_particle::on_step() {
    alpha -= kFade;
    Rotate += kTurn;
    xscale = Xsize;
    yscale = Ysize;
    angle = Rotate;
    Xsize = std::max(0.0, Xsize - kShrink);
    Ysize = std::max(0.0, Ysize - kShrink);
    if (alpha < 0 || (member().gone_in_goal && near_goal(*this))) eng::destroy(this);
}

void trail_particle::on_end_step() {
    if (member().lights) {
        const double d = rules::shot_trail_light * Xsize;
        add_light(x, y, d, d);
    }
}

void trail_particle::describe(eng::FieldVisitor& f) {
    f("Xsize", Xsize);
    f("Ysize", Ysize);
    f("Rotate", Rotate);
}
