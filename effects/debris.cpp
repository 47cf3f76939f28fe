#include "effects/debris.h"

#include <array>

#include "engine/world/names.h"
#include "engine/world/world.h"

namespace {

constexpr std::array<debris_member, 2> kDebris{{
    // kind                  sprite                    slow x  slow y  fast  fade
    {"impact_particle",      "spr_impact_particle",    0.5,    0.5,    0,    0.03},
    {"Explosion_Particle",   "spr_explosion_particle", 1.25,   1.5,    4,    0.015},
}};

constexpr double kSlowest = 5;  // a speed at or below this is slow
constexpr double kGone = 0.015;  // fainter than this, a particle is removed

struct speed_class {
    double gravity, damping;
};
constexpr speed_class kSlow{0.5, 0.25}, kFast{2, 1};

bool slow(const eng::Instance& p) { return p.speed() <= kSlowest; }

// Gravity straight down; a rise is slowed by d, then a fall is slowed by d.
void pull(eng::Instance& p, const speed_class& c) {
    p.gravity = c.gravity;
    p.gravity_direction = 270;
    double v = p.vspeed;
    if (v < 0) v += c.damping;
    if (v > 0) v -= c.damping;
    if (v != p.vspeed) p.set_velocity(p.hspeed, v);
}

const eng::KindName impact_particle{"impact_particle", &debris_particle::kind};

}  // namespace

ENGINE_FAMILY(debris_particle, eng::Instance, kDebris)

void debris_particle::on_create() {
    const debris_member& m = member();
    eng::World& w = eng::world();
    sprite = eng::assets::sprite(m.sprite);
    frame_speed = 0;
    alpha = 0.25 + w.random(0.75);
    angle = 0;
    if (slow(*this) || m.fast_times > 0) {
        xscale = 0.25 + w.random(m.slow_xspan);
        yscale = 0.25 + w.random(m.slow_yspan);
        if (!slow(*this)) {
            xscale *= m.fast_times;
            yscale *= m.fast_times;
        }
    } else {
        xscale = yscale = 1;
    }
}

void debris_particle::on_step() {
    alpha -= member().fade;
    if (alpha < kGone) {
        eng::destroy(this);
        return;
    }
    // Damping a slow fall into a rise can make it fast in the same step.
    if (slow(*this)) pull(*this, kSlow);
    if (!slow(*this)) pull(*this, kFast);
}

void throw_debris(double x, double y, bool high_definition) {
    eng::World& w = eng::world();
    const int n = high_definition ? 25 : 24;
    const double times = high_definition ? 4 : 1;
    for (int i = 0; i < n; ++i) {
        const double speed = (1 + w.random(3)) * times;
        const double dir = w.random(360);
        eng::world().create(impact_particle, x, y, [&](eng::Instance& p) { p.set_motion(dir, speed); });
    }
}
