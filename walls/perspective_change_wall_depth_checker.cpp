/*
 * Settles a cell by the first wall met: meet_wall latches the verdict in two flags, and meet_cube
 * takes cubes only once those flags arm it.
 */
#include "walls/perspective_change_wall_depth_checker.h"

#include "effects/camera_shake.h"
#include "engine/world/world.h"
#include "level/cube_body.h"
#include "level/copycat.h"
#include "level/cubo_player.h"
#include "level/fade_in.h"
#include "walls/cubo_wall_master.h"

using checker = perspective_change_wall_depth_checker;

ENGINE_KIND(perspective_change_wall_depth_checker, eng::Instance,
            eng::contact<&checker::meet_wall>(), eng::contact<&checker::meet_cube>())

void checker::on_create() {
    // Without this call i would stay 0 and the first step would destroy the probe.
    wall_probe::on_create();
    wall_colision = 0;
    destroy_cubo = 0;
}

void checker::meet_wall(cubo_wall_master& wall) {
    // Walls met later are ignored, so they cannot change the verdict.
    if (wall_colision != 0) return;
    if (wall.z_depth > 0) destroy_cubo = 1;
    if (wall.z_depth < 0) {
        // This only marks the wall: its own on_step finds hp at 0 and calls break_apart.
        wall.hp = 0;
        eng::destroy(this);
    }
    wall_colision = 1;
}

// Armed, it stays until its steps run out and takes every cube it touches.
void checker::meet_cube(cube_body& cube) {
    if (!cube.meets_mechanisms()) return;
    if (wall_colision != 1 || destroy_cubo != 1) return;
    cube_body::explode(cube);
    eng::create<camera_shake_hard>(cube.x, cube.y);
    eng::create<fade_in>(cube.x, cube.y);
    eng::destroy(&cube);
}

void checker::describe(eng::FieldVisitor& f) {
    wall_probe::describe(f);
    f("wall_colision", wall_colision);
    f("destroy_cubo", destroy_cubo);
}
