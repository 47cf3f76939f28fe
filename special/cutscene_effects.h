#pragma once
// What the cutscene director makes, and what those make in turn: the vortex
// with its shadow, its inflowing particles and its implosion; the hovering
// central cube and the ring of orbiting cubes with their trails; the glows of
// their return; and in the final cutscene the final glows, light shafts and
// sparkles. Only the orbiting cubes carry logic: they obey the director,
// fly out when released and come back to the central cube, which ends the
// cutscene. The rest are visuals that run on their own numbers; a kind that
// differs between the cutscenes reads the director's `Cutscene`.
#include "engine/world/family.h"
#include "engine/world/instance.h"

class cutscene_cubo_player;

class cutscene_vortex : public eng::Instance {
    ENGINE_KIND_DECL(cutscene_vortex)
public:
    double size = 1;
    double particle_countdown = 5;
    double ending = 0;  // 1 once the central cube has met it

    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    void meet_cube(cutscene_cubo_player& cube);
    void describe(eng::FieldVisitor& f) override;
};

class cutscene_vortex_shadow : public eng::Instance {
    ENGINE_KIND_DECL(cutscene_vortex_shadow)
public:
    double particle_countdown = 5;
    void on_create() override;
    void on_step() override;
};

// The two inflowing particles: one body, a row each.
struct vortex_particle_member {
    const char* kind;
    double alpha;       // at creation
    double size_low;    // each axis: size_low + random(size_low)
    double rate;        // alpha and sizes lost a step
};

class vortex_particle : public eng::Instance {
    ENGINE_FAMILY_DECL(vortex_particle, vortex_particle_member)
public:
    double xsize = 1, ysize = 1;
    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;
};

class cutscene_implosion_big : public eng::Instance {
    ENGINE_KIND_DECL(cutscene_implosion_big)
public:
    double size = 10;
    double spin = -1;
    void on_create() override;
    void on_step() override;
};

class cutscene_cubo_player : public eng::Instance {
    ENGINE_KIND_DECL(cutscene_cubo_player)
public:
    double start_y = 0;
    double sinking = 0;        // 0 rising, 1 sinking
    double phase_started = 0;  // the phase's gravity is set
    double update_cube_sprites = 0;

    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;
};

class cutscene_cubo_player_collider : public eng::Instance {
    ENGINE_KIND_DECL(cutscene_cubo_player_collider)
public:
    double center_distance = 0;
    double circle_position = 0;
    double collide = 0;  // 0 orbiting, 1 flying out, 2 braking, 3 returning
    double invert_gravity_timer = 10;
    double trail_countdown = 15;
    double update_cube_sprites = 0;

    void on_create() override;
    void on_step() override;
    void meet_cube(cutscene_cubo_player& cube);
    void describe(eng::FieldVisitor& f) override;

private:
    void act_by_state();
};

class cutscene_cubo_player_particle : public eng::Instance {
    ENGINE_KIND_DECL(cutscene_cubo_player_particle)
public:
    double xsize = 2, ysize = 2;
    void on_create() override;
    void on_step() override;
};

// The two glows: one body, a row each; the final glow differs between the
// cutscenes.
struct glow_member {
    const char* kind;
    double divisor;      // of the drawn scale
    double turn[2];      // a step, in the world and the final cutscene
    double alpha[2];     // at creation, in each
    double fade;         // alpha lost a step (0: it stays until removed)
    bool final_chain;    // in the final cutscene: held at 30, the shafts and two more
};

class cutscene_glow_body : public eng::Instance {
    ENGINE_FAMILY_DECL(cutscene_glow_body, glow_member)
public:
    double size = 0;
    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;
};

class cutscene_final_glow_light_shafts : public eng::Instance {
    ENGINE_KIND_DECL(cutscene_final_glow_light_shafts)
public:
    double rate = 1.5;
    void on_create() override;
    void on_step() override;
};

class cutscene_final_glow_sparkles_emitter : public eng::Instance {
    ENGINE_KIND_DECL(cutscene_final_glow_sparkles_emitter)
public:
    void on_create() override;
    void on_alarm(int n) override;
    void on_draw() override {}
};

class cutscene_final_glow_sparkles : public eng::Instance {
    ENGINE_KIND_DECL(cutscene_final_glow_sparkles)
public:
    double size = 1;
    double growth = 0.1;
    void on_create() override;
    void on_step() override;
};

// A stepped alpha that has run out: 0 or less, give or take the sum's
// rounding, so a fade of ten steps of 0.1 takes ten steps.
bool faded_out(double alpha);
