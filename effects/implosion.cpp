/*
 * Sets off the flash and the streaks once, at creation, then spins and shrinks one body by copying
 * its own fields into the drawn scale and angle each step until the size runs out.
 */
#include "effects/implosion.h"

#include <array>

#include "core/core_data.h"
#include "effects/effect_point.h"
#include "effects/flash.h"
#include "effects/streaks.h"
#include "engine/world/world.h"

namespace {

constexpr std::array<implosion_member, 2> kImplosions{{
    {"Implosion_Big", false},
    {"implosion_small", true},
}};

constexpr double kStartSize = 10;
constexpr double kFadeIn = 0.045;
constexpr double kTurn = 30;

}  // namespace

ENGINE_FAMILY(implosion_body, eng::Instance, kImplosions)

void implosion_body::on_create() {
    eng::create<Flash>(x, y);
    alpha = 0;
    rot_direction = -1;
    rotate = 0;
    size = kStartSize;
    if (eng::world().random(1) < 0.5) rot_direction = 1;
    sprite = eng::assets::sprite("spr_Explosion_02_LD");
    frame = 0;
    frame_speed = 0;
    throw_streaks(Implosion_Big_Extra_Particles::kind(), mark_x(*this), mark_y(*this));
    depth = -y + eng::world().room_height() + 1;
}

void implosion_body::on_step() {
    // Copied before the change below, so the first step draws at 10 and the last value set is 1,
    // never 0.
    xscale = yscale = size;
    angle = rotate;
    // Ten steps of 0.045 reach 0.45, so the body never becomes opaque.
    alpha += kFadeIn;
    size -= 1;
    rotate += rot_direction == -1 ? kTurn : rot_direction == 1 ? -kTurn : 0;
    if (size <= 0) {
        eng::destroy(this);
        return;
    }
    // The other kind keeps the depth from its creation.
    if (member().depth_by_view) {
        const double H = eng::world().room_height();
        depth = core_data().HD == 2 ? -y - 2 : -y + H - 2;
    }
}

void implosion_body::on_draw() { draw_on_cell(*this); }

void implosion_body::describe(eng::FieldVisitor& f) {
    f("size", size);
    f("rotate", rotate);
    f("rot_direction", rot_direction);
}
