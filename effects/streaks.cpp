#include "effects/streaks.h"

#include "effects/effect_point.h"
#include "engine/world/world.h"
#include "level/cubo_goal.h"

ENGINE_KIND(Explosion_Big_Extra_Particles, eng::Instance)
ENGINE_KIND(Implosion_Big_Extra_Particles, eng::Instance,
            eng::contact<&Implosion_Big_Extra_Particles::meet_goal>(),
            eng::contact<&Implosion_Big_Extra_Particles::meet_vortex>("cutscene_vortex"))

namespace {

constexpr int kSectors = 16;
constexpr double kSector = 360.0 / kSectors;
constexpr int kFullSpeedSector = 10;  // 225 to 247.5 degrees
constexpr double kSlowest = 18, kFastest = 36;
constexpr double kAlphaStep = 0.125;
constexpr int kRewind = 5;  // an implosion's streak starts this many steps out

}  // namespace

void throw_streaks(const eng::Kind& kind, double x, double y) {
    eng::World& w = eng::world();
    for (int k = 0; k < kSectors; ++k) {
        const double dir = w.random_range(kSector * k, kSector * (k + 1));
        const double speed = k == kFullSpeedSector ? kFastest : w.random_range(kSlowest, kFastest);
        w.create(kind, x, y, [&](eng::Instance& s) { s.set_motion(dir, speed); });
    }
}

void streak::on_create() {
    eng::World& w = eng::world();
    sprite = eng::assets::sprite("spr_cubo_player_bullet");
    frame = 0;
    frame_speed = 0;
    alpha = w.random_range(0.25, 0.75);
    x_size = w.random_range(7, 15);
    y_size = 0;
    xscale = x_size;
    yscale = w.random_range(0.25, 0.75);
    angle = direction();
}

void streak::describe(eng::FieldVisitor& f) {
    f("x_size", x_size);
    f("y_size", y_size);
}

// ------------------------------------------------------------------ outward

// Drawn with the thickness it had before this step's growth, so it is not
// seen in its first step; once faded it is gone, as nothing more of it shows.
void Explosion_Big_Extra_Particles::on_step() {
    xscale = x_size;
    yscale = y_size;
    angle = direction();
    alpha -= kAlphaStep;
    y_size += eng::world().random_range(1, 2);
    if (faded_out(alpha)) eng::destroy(this);
}

// ------------------------------------------------------------------ inward

void Implosion_Big_Extra_Particles::on_create() {
    streak::on_create();
    eng::World& w = eng::world();
    for (int pass = 0; pass < kRewind; ++pass) {
        angle = direction();
        alpha -= kAlphaStep;
        y_size = w.random_range(1, 2);
        x += hspeed;
        y += vspeed;
    }
    xprevious = x;
    yprevious = y;
    set_velocity(-hspeed, -vspeed);
}

// Its art points outward along its line, so it is drawn mirrored: the length
// toward the point it flies to, the thickness of the step before.
void Implosion_Big_Extra_Particles::on_step() {
    xscale = -x_size;
    yscale = -y_size;
    alpha += kAlphaStep;
    y_size = -(1 + eng::world().random(1));
    if (alpha >= 1) eng::destroy(this);
}

void Implosion_Big_Extra_Particles::meet_goal(cubo_goal&) { touched(); }
void Implosion_Big_Extra_Particles::meet_vortex(eng::Instance&) { touched(); }

void Implosion_Big_Extra_Particles::touched() {
    y_size /= 2;
    if (y_size <= 0) eng::destroy(this);
}
