/*
 * Animates the pieces of a cutscene, which set each other off by contact. The vortex fades in and
 * throws particles until the central cube touches it, then implodes and shrinks. The orbiting
 * cubes follow the angle and radius the director writes into them; once released they fly out,
 * brake and fall back, and their return to the central cube makes the glows and the overlay or the
 * dialog. The pieces ask cutscene_kind which cutscene is running, and without a director it
 * answers with the world one, so the director must stand before they are made.
 */
#include "special/cutscene_effects.h"

#include <algorithm>
#include <cmath>

#include "core/rules.h"
#include "effects/streaks.h"
#include "engine/assets/assets.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/light_cut.h"
#include "level/slide.h"
#include "special/cutscene.h"
#include "special/cutscene_dialog.h"
#include "names/effects.h"

namespace {

constexpr double kLight = rules::cube_light;
// Repeated subtraction need not land on exactly 0, so an alpha this close counts as gone.
constexpr double kEpsilon = 1e-9;

// The final cutscene: entry 1 of the rows that differ by cutscene.
size_t final_cutscene() { return cutscene_kind() == 2 ? 1 : 0; }
double random(double n) { return eng::world().random(n); }
bool coin() { return eng::world().random(1) < 0.5; }
double room_w() { return eng::world().room_width(); }
double room_h() { return eng::world().room_height(); }
void light_here(const eng::Instance& i, double size) { cut_light(i, size); }
void look(eng::Instance& i, const char* sprite) {
    i.sprite = eng::assets::sprite(sprite);
    i.frame = 0;
    i.frame_speed = 0;
}

constexpr vortex_particle_member kVortexParticles[] = {
    {"cutscene_vortex_particle", 1.25, 0.5, 0.025},
    {"cutscene_vortex_shadow_particle", 0.25, 1.5, 0.0125},
};

constexpr glow_member kGlows[] = {
    {"cutscene_glow", 6, {-7.5, -7.5}, {1, 1}, 0.25, false},
    {"cutscene_final_glow", 1, {-7.5, -3}, {1, 0.5}, 0, true},
};

constexpr int kLightShafts = 12;
constexpr int kFinalGlows = 3;
constexpr double kHeldGlow = 30;

}  // namespace

ENGINE_KIND(cutscene_vortex, eng::Instance, eng::contact<&cutscene_vortex::meet_cube>())
ENGINE_KIND(cutscene_vortex_shadow, eng::Instance)
ENGINE_FAMILY(vortex_particle, eng::Instance, kVortexParticles)
ENGINE_KIND(cutscene_implosion_big, eng::Instance)
ENGINE_KIND(cutscene_cubo_player, eng::Instance)
ENGINE_KIND(cutscene_cubo_player_collider, eng::Instance,
            eng::contact<&cutscene_cubo_player_collider::meet_cube>())
ENGINE_KIND(cutscene_cubo_player_particle, eng::Instance)
ENGINE_FAMILY(cutscene_glow_body, eng::Instance, kGlows)
ENGINE_KIND(cutscene_final_glow_light_shafts, eng::Instance)
ENGINE_KIND(cutscene_final_glow_sparkles_emitter, eng::Instance)
ENGINE_KIND(cutscene_final_glow_sparkles, eng::Instance)

bool faded_out(double alpha) { return alpha <= kEpsilon; }

// ------------------------------------------------------------------ the vortex

void cutscene_vortex::on_create() {
    look(*this, "cutscene_vortex");
    alpha = 0;
    size = 1;
    angle = 0;
    particle_countdown = 5;
    ending = 0;
    eng::create<cutscene_vortex_shadow>(x, y);
    // A lower depth is drawn in front: the shadow is at -y + 12, the vortex at -y + 6, the central
    // cube at -y - 1.
    depth = -y + 6;
    xscale = yscale = size / 6;
}

void cutscene_vortex::on_step() {
    if (ending == 0) {
        alpha = std::min(1.0, alpha + 0.0165);
        angle -= 2.5;
        xscale = yscale = size / 6;
        particle_countdown -= 1;
        // The countdown is not set again, so from the fifth step on one particle appears each
        // step.
        if (particle_countdown <= 0)
            eng::create(*eng::find_kind("cutscene_vortex_particle"), x - 16 + random(32), y - 16 + random(32));
        return;
    }
    // The scale is taken before the size falls, so the value below 0 that ends the vortex is not
    // shown. From 2, at 0.2 a step, that takes about eleven steps.
    xscale = yscale = size / 6;
    angle -= 7.5;
    size -= 0.2;
    // Both kinds of particle lose this on top of their own rate, so they dwindle together with the
    // vortex.
    eng::for_each<vortex_particle>([](vortex_particle& p) {
        p.xsize -= 0.2;
        p.ysize -= 0.2;
    });
}

void cutscene_vortex::on_end_step() {
    if (!(size < 0)) return;
    eng::destroy_all<vortex_particle>();
    eng::destroy_all<cutscene_vortex_shadow>();
    eng::destroy(this);
}

void cutscene_vortex::meet_cube(cutscene_cubo_player&) {
    // The cube is made on the vortex's own spot and can touch it again on later steps; without
    // this test size would go back to 2 each time and the vortex would not end.
    if (ending == 1) return;
    eng::create<cutscene_implosion_big>(x, y);
    ending = 1;
    size = 2;
}

void cutscene_vortex::describe(eng::FieldVisitor& f) {
    f("size", size);
    f("particle_countdown", particle_countdown);
    f("ending", ending);
}

void cutscene_vortex_shadow::on_create() {
    look(*this, "cutscene_vortex_shadow");
    snap_to_grid(*this);
    angle = 45;
    particle_countdown = 5;
    alpha = 0;
    depth = -y + 12;
}

void cutscene_vortex_shadow::on_step() {
    alpha = std::min(0.2, alpha + 0.005);
    angle += 5;
    xscale = -2.0 / 6;
    yscale = 2.0 / 6;
    particle_countdown -= 1;
    if (particle_countdown <= 0)
        eng::create(*eng::find_kind("cutscene_vortex_shadow_particle"), x - 24 + random(48), y - 24 + random(48));
    light_here(*this, kLight);
}

void vortex_particle::on_create() {
    const vortex_particle_member& m = member();
    look(*this, m.kind);
    alpha = m.alpha;
    xsize = m.size_low + random(m.size_low);
    ysize = m.size_low + random(m.size_low);
    xscale = xsize;
    yscale = ysize;
    angle = 0;
}

void vortex_particle::on_step() {
    const vortex_particle_member& m = member();
    const cutscene_vortex* v = eng::first<cutscene_vortex>();
    if (v) move_towards(v->x, v->y, 1);
    alpha -= m.rate;
    xscale = xsize;
    yscale = ysize;
    xsize = std::max(0.0, xsize - m.rate);
    ysize = std::max(0.0, ysize - m.rate);
    // Arrival is a 2 px box and not an equality, since moves of 1 px need not land on the centre.
    const bool home = v && std::abs(x - v->x) <= 2 && std::abs(y - v->y) <= 2;
    if (alpha < 0 || home) eng::destroy(this);
}

void vortex_particle::describe(eng::FieldVisitor& f) {
    f("xsize", xsize);
    f("ysize", ysize);
}

// ------------------------------------------------------------------ the vortex's implosion

void cutscene_implosion_big::on_create() {
    create_scenery("Flash", x, y);
    alpha = 0;
    angle = 0;
    size = 10;
    spin = coin() ? 1 : -1;
    look(*this, "spr_Explosion_02_LD");
    throw_streaks(Implosion_Big_Extra_Particles::kind(), x, y);
    depth = -y - 24;
}

void cutscene_implosion_big::on_step() {
    xscale = yscale = size;
    alpha += 0.045;
    size -= 1;
    angle += spin == -1 ? 30 : -30;
    if (size <= 0) eng::destroy(this);
}

// ------------------------------------------------------------------ the central cube

void cutscene_cubo_player::on_create() {
    start_y = y;
    sinking = 0;
    phase_started = 0;
    alpha = 0;
    look(*this, "cutscene_cubo_player");
    if (cutscene_kind() == 2) {
        look(*this, "spr_cubo_transporter_01");
        alpha = 1;
    }
    mask = eng::assets::sprite("spr_72x72_colision_mask");
    xscale = yscale = rules::hd_scale;
    update_cube_sprites = 0;
}

// It hovers: a gravity of 0.175 against a friction of 0.2 drifts it at 0.175
// px a step, turning each time it passes 1 px from where it began.
void cutscene_cubo_player::on_step() {
    light_here(*this, kLight);
    // One half of the hover. Gravity is set once at its start; passing the limit flips sinking and
    // clears speed and pull, so the next half starts from rest.
    const auto phase = [&](double dir, bool passed) {
        if (phase_started == 0) {
            gravity = 0.175;
            gravity_direction = dir;
            phase_started = 1;
        }
        friction = 0.2;
        if (passed) {
            sinking = 1 - sinking;
            vspeed = 0;
            gravity = 0;
            phase_started = 0;
        }
    };
    // Sinking is tested first, so its end starts the rise in the same step, while the end of a
    // rise waits for the next step. A new cube has sinking at 0 and rises first.
    if (sinking == 1) phase(270, y > start_y + 1);
    if (sinking == 0) phase(90, y < start_y - 1);
    if (update_cube_sprites == 1) {
        look(*this, "spr_blue_block_HD");
        update_cube_sprites = 0;
    }
    depth = -y - 1;
    if (alpha < 1) alpha += 0.075;
}

void cutscene_cubo_player::describe(eng::FieldVisitor& f) {
    f("start_y", start_y);
    f("sinking", sinking);
    f("update_cube_sprites", update_cube_sprites);
}

// ------------------------------------------------------------------ the orbiting cubes

void cutscene_cubo_player_collider::on_create() {
    collide = 0;
    invert_gravity_timer = 10;
    trail_countdown = 15;
    look(*this, "cutscene_cubo_player_collider");
    if (cutscene_kind() == 2) look(*this, "spr_cubo_transporter_01");
    mask = eng::assets::sprite("spr_72x72_colision_mask");
    xscale = yscale = rules::hd_scale;
    update_cube_sprites = 0;
}

void cutscene_cubo_player_collider::on_step() {
    light_here(*this, kLight);
    trail_countdown -= 1;
    // From the sixteenth step on, one trail particle every step: the countdown is not set again.
    if (trail_countdown < 0) eng::create<cutscene_cubo_player_particle>(middle_x(*this), middle_y(*this));
    act_by_state();
    if (update_cube_sprites == 1) {
        look(*this, "spr_blue_block_HD");
        update_cube_sprites = 0;
    }
    // Depth follows height in the room: a cube on the lower half of the ring passes in front of
    // the central one, which is at -y - 1, and a cube on the upper half passes behind it.
    depth = -y;
}

// Moves the cube by its state: 0 on the ring, 1 driven outward, 2 braking, 3 falling back to the
// centre. The director takes it from 0 to 1; the later changes are made here.
void cutscene_cubo_player_collider::act_by_state() {
    const double cx = room_w() / 2, cy = room_h() / 2;
    if (collide == 0) {
        // On the ring, an ellipse half as high as wide, about the central cube.
        const cutscene_cubo_player* c = eng::first<cutscene_cubo_player>();
        const double ox = c ? c->x : cx, oy = c ? c->y : cy;
        // Position is written directly, so no speed builds up here and the cube starts its flight
        // from rest. At radius 80, angle 0 is 80 px to the right and angle 90 is 40 px up.
        x = ox + eng::lengthdir_x(center_distance, circle_position);
        y = oy + eng::lengthdir_y(center_distance / 2, circle_position);
        return;
    }
    if (collide == 1) {
        gravity = 0.5;
        // Points from the centre to the cube, so it pushes outward; ten steps of 0.5 bring about 5
        // px a step.
        gravity_direction = eng::point_direction(cx, cy, x, y);
        invert_gravity_timer -= 1;
        if (invert_gravity_timer <= 0) collide = 2;
        return;
    }
    if (collide == 2) {
        gravity = 0;
        // Takes the outward speed off in about five steps; both components must reach 0 before the
        // cube turns back.
        friction = 1;
        if (hspeed != 0 || vspeed != 0) return;
        // Left at 1, the friction would eat the speed that the gravity of 1 adds each step.
        friction = 0;
        collide = 3;
    }
    gravity = 1;
    gravity_direction = eng::point_direction(x, y, cx, cy);
}

// Back at the central cube: the world cutscene implodes at every return and,
// while no dialog stands, makes the glows and an overlay; the final cutscene
// crowns the cube, implodes once at a time and opens the dialog at once.
void cutscene_cubo_player_collider::meet_cube(cutscene_cubo_player& cube) {
    // A cube on the ring, driven outward or braking can overlap the central cube too; the final
    // ring is even made on its spot. Only a falling cube counts as returned.
    if (collide != 3) return;
    const bool dialog = eng::exists<cutscene_unlocked_level_dialog>();
    if (cutscene_kind() != 2) {
        eng::create(names::Implosion_Big, cube.x, cube.y);
        if (!dialog) {
            eng::create(*eng::find_kind("cutscene_glow"), x, y);
            eng::create(*eng::find_kind("cutscene_final_glow"), x, y);
            eng::create<fade_in_to_unlocked_level_dialog>(x, y);
        }
    } else {
        look(cube, "spr_final_CUBO");
        cube.xscale = cube.yscale = 2;
        cube.angle = 0;
        if (!eng::exists(names::Implosion_Big)) eng::create(names::Implosion_Big, cube.x, cube.y);
        if (!dialog) {
            eng::create(*eng::find_kind("cutscene_final_glow"), x, y);
            eng::create<cutscene_unlocked_level_dialog>(x, y);
            eng::create<cutscene_final_glow_sparkles_emitter>(room_w() / 2, room_h() / 2);
        }
    }
    eng::destroy(this);
}

void cutscene_cubo_player_collider::describe(eng::FieldVisitor& f) {
    f("center_distance", center_distance);
    f("circle_position", circle_position);
    f("collide", collide);
    f("invert_gravity_timer", invert_gravity_timer);
    f("update_cube_sprites", update_cube_sprites);
}

void cutscene_cubo_player_particle::on_create() {
    look(*this, "cutscene_cubo_player_particle");
    alpha = 1;
    angle = 0;
    xsize = 2 + random(1);
    ysize = 2 + random(1);
    xscale = xsize;
    yscale = ysize;
}

void cutscene_cubo_player_particle::on_step() {
    light_here(*this, rules::shot_trail_light * xsize);
    alpha -= 0.075;
    angle += 5;
    xscale = xsize;
    yscale = ysize;
    xsize = std::max(0.0, xsize - 0.15);
    ysize = std::max(0.0, ysize - 0.15);
    if (alpha < 0) eng::destroy(this);
    depth = -y + 3;
}

// ------------------------------------------------------------------ the glows

void cutscene_glow_body::on_create() {
    const glow_member& m = member();
    look(*this, m.kind);
    size = 0;
    angle = 0;
    alpha = m.alpha[final_cutscene()];
    if (m.final_chain && final_cutscene() == 1) {
        if (!eng::exists<cutscene_final_glow_light_shafts>())
            for (int i = 0; i < kLightShafts; ++i) eng::create<cutscene_final_glow_light_shafts>(x, y);
        alarm[0] = 10;
    }
}

void cutscene_glow_body::on_alarm(int n) {
    // Each new glow sets its own alarm and makes the next one ten steps later; the third finds the
    // count full and the chain ends.
    if (n == 0 && eng::count(&kind_of()) < kFinalGlows) eng::create(kind_of(), x, y);
}

void cutscene_glow_body::on_step() {
    const glow_member& m = member();
    xscale = yscale = size / m.divisor;
    size += 3;
    // The scale grows 0, 3 and so on to 18, then jumps to 30 and is held there. In the world
    // cutscene the same glow keeps growing until the overlay removes it.
    if (m.final_chain && final_cutscene() == 1 && size > 20) size = kHeldGlow;
    angle += m.turn[final_cutscene()];
    depth = -room_h();
    // The small glow loses 0.25 a step and goes on the fourth; the final glow has a fade of 0 and
    // stays until the overlay clears it.
    if (m.fade > 0) {
        alpha -= m.fade;
        if (faded_out(alpha)) eng::destroy(this);
    }
}

void cutscene_glow_body::describe(eng::FieldVisitor& f) { f("size", size); }

void cutscene_final_glow_light_shafts::on_create() {
    look(*this, "cutscene_final_glow_light_shafts");
    alpha = 0.25 + random(0.5);
    xscale = 2 * room_w();
    yscale = 1 + random(9);
    angle = coin() ? random(180) : -random(180);
    rate = 1.5 + random(2.5);
    x -= 6;
    y += 9;
    depth = -room_h();
}

// Each ray turns away from 0; one at exactly 0 stays.
void cutscene_final_glow_light_shafts::on_step() {
    if (angle > 0) angle += rate;
    else if (angle < 0) angle -= rate;
}

void cutscene_final_glow_sparkles_emitter::on_create() { alarm[0] = 45; }

void cutscene_final_glow_sparkles_emitter::on_alarm(int n) {
    if (n != 0) return;
    eng::create<cutscene_final_glow_sparkles>(x, y);
    // Set again each time: the first sparkle comes after 45 steps, then one every 3 until the
    // overlay destroys the emitter.
    alarm[0] = 3;
}

void cutscene_final_glow_sparkles::on_create() {
    look(*this, "cutscene_final_glow_sparkles");
    x += -72 + random(144);
    y += -24 + random(48);
    // Aimed after the random shift, so the sparkle flies away from the centre through the place it
    // starts at.
    set_motion(eng::point_direction(room_w() / 2, room_h() / 2, x, y), 1 + random(1.5));
    size = 1 + random(2.5);
    growth = 0.1;
    alpha = 1;
    xscale = yscale = 0;
    // The sign is the turning direction that on_step reads back; adding or taking 3 there moves
    // the angle away from 0, so the sign lasts.
    angle = coin() ? 1 : -1;
    depth = -room_h() - 1;
}

void cutscene_final_glow_sparkles::on_step() {
    angle += angle > 0 ? 3 : -3;
    size += growth;
    xscale = yscale = size;
    alpha -= 0.01;
    if (faded_out(alpha)) eng::destroy(this);
}
