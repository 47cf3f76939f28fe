/*
 * Starts a mark at half opacity and dims it every step until it destroys itself, after about five
 * steps.
 */
#include "level/cubo_player_particle.h"

#include "engine/world.h"

ENGINE_KIND(cubo_player_particle, eng::Instance)

namespace {
constexpr double kFadePerStep = 0.1;
}

void cubo_player_particle::on_create() {
    sprite = eng::assets::sprite("spr_cubo_player_particle");
    frame_speed = 0;
    alpha = 0.5;
    // Cubes lie at depth -y, so the added 1 puts the mark just behind a cube at the same y.
    depth = -y + 1;
}

void cubo_player_particle::on_step() {
    alpha -= kFadePerStep;
    if (alpha <= 0) eng::destroy(this);
}
