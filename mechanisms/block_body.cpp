#include "mechanisms/block_body.h"

#include "core/checked.h"
#include "core/rules.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/cube_body.h"
#include "level/copycat.h"
#include "level/cubo_player.h"
#include "level/fade_in.h"
#include "level/slide.h"
#include "mechanisms/controlable_wall.h"
#include "mechanisms/mechanism_look.h"
#include "mechanisms/sliding_blocks.h"
#include "walls/cubo_wall_master.h"
#include "names/effects.h"

namespace {

// A stop at a cube, which the block spares, settles for longer.
constexpr double kSettleAfterCube = 15;
constexpr int kProbeSteps = 3;

}  // namespace

ENGINE_KIND(movable_wall_colision_checker, eng::Instance,
            eng::contact<&movable_wall_colision_checker::meet_wall>())

void every_player_may_switch(double may) {
    eng::for_each<cubo_player>([may](cubo_player& p) { p.can_change_perspective = may; });
}

std::vector<eng::Contact> block_body::contacts() {
    return {eng::contact<&block_body::meet_wall>(), eng::contact<&block_body::meet_sliding_block>(),
            eng::contact<&block_body::meet_steerable_wall>(), eng::contact<&block_body::meet_door>("door"),
            eng::contact<&block_body::meet_cube>(),
            eng::contact<&block_body::meet_shot>("Player_Bullet_LD")};
}

void block_body::apply_view() {
    wear_look(*this, looks()[core::whole_or<size_t>(HD, 0)]);
    frame = 0;
    frame_speed = 0;
}

void block_body::start_block() {
    solid = true;
    move = 0;
    start_in_version_view();
    if (HD != 0) depth = -y;
}

// No view switch while a block moves.
void block_body::on_begin_step() {
    if (moving() && eng::exists<cubo_player>()) every_player_may_switch(0);
}

void block_body::on_alarm(int n) {
    if (n == 0) move = 0;
}

void block_body::cap() { cap_speed(*this); }

void block_body::hold_cubes(bool held) {
    const double v = held ? 1 : 0;
    eng::for_each<cubo_player>([v](cubo_player& c) { c.Move = c.blocked_movement = v; });
    eng::for_each<copycat_body>([v](copycat_body& c) { c.Move = c.blocked_movement = v; });
}

// A wall that is not solid (raised or sunk, in the 2.5D view) is passed through.
void block_body::meet_wall(cubo_wall_master& wall) {
    if (wall.solid) meet_obstacle();
}
void block_body::meet_sliding_block(sliding_block&) { meet_obstacle(); }
void block_body::meet_steerable_wall(controlable_wall&) { meet_obstacle(); }
void block_body::meet_door(eng::Instance&) { meet_obstacle(); }

// The probes go into the cells just beyond the faces it moves toward, from
// where it stands when it meets the obstacle; then it stops flush.
void block_body::meet_obstacle() {
    drop_probes(hspeed, vspeed);
    if (move == 1) block_stop(settle_after_obstacle());
}

void block_body::drop_probes(double h, double v) {
    const double n = cells();
    const double half = n * rules::cell / 2, beyond = half + rules::cell / 2;
    const double cx = centre_x(*this, n), cy = centre_y(*this, n);
    auto probe_row = [&](double px, double py, double step_x, double step_y) {
        for (int k = 0; k < static_cast<int>(n); ++k) {
            const double along = -half + rules::cell / 2 + k * rules::cell;
            eng::create<movable_wall_colision_checker>(px + step_x * along - rules::cell / 2,
                                                       py + step_y * along - rules::cell / 2);
        }
    };
    if (h < 0) probe_row(cx - beyond, cy, 0, 1);
    if (h > 0) probe_row(cx + beyond, cy, 0, 1);
    if (v < 0) probe_row(cx, cy - beyond, 1, 0);
    if (v > 0) probe_row(cx, cy + beyond, 1, 0);
}

void block_body::block_stop(double settle) {
    slide_stop(*this);
    gravity_direction = 0;
    alarm[0] = static_cast<int>(settle);
    eng::create(names::camera_shake_soft, x, y);
    if (eng::exists<cubo_player>()) every_player_may_switch(1);
}

// With a wall (solid or not) within one step of its motion the block stops
// and the cube is spared; else a moving block crushes the cube and slides on.
void block_body::meet_cube(cube_body& cube) {
    if (!cube.meets_mechanisms()) return;
    if (wall_at(*this, hspeed, vspeed)) {
        block_stop(kSettleAfterCube);
        return;
    }
    if (!moving()) return;
    cube_body::explode(cube);
    eng::create<fade_in>(cube.x, cube.y);
    eng::destroy(&cube);
}

// The sliding blocks swallow the shot.
void block_body::shot_by(eng::Instance& shot) { eng::destroy(&shot); }

void block_body::meet_shot(eng::Instance& shot) {
    if (!shot.destroyed()) shot_by(shot);
}

// ------------------------------------------------------------------ the probe

void movable_wall_colision_checker::on_create() {
    mask = eng::assets::sprite("spr_12x12_colision_mask");
    visible = false;
    alarm[0] = kProbeSteps;
}

void movable_wall_colision_checker::on_alarm(int n) {
    if (n == 0) eng::destroy(this);
}

// A wall at full strength is never harmed; one at 1 breaks by its own rule.
void movable_wall_colision_checker::meet_wall(cubo_wall_master& wall) {
    if (destroyed()) return;
    wear_wall(wall, true);
    eng::destroy(this);
}
