/*
 * Unseen probe that turns touching a wall into a re-tiling request.
 */
#include "walls/block_sprite_checker.h"

#include "engine/world/world.h"
#include "walls/cubo_wall_master.h"

ENGINE_KIND(block_sprite_checker, eng::Instance, eng::contact<&block_sprite_checker::meet_wall>())

void block_sprite_checker::on_create() {
    wall_probe::on_create();
    // Set after the base's setup, which therefore cannot overwrite it.
    alpha = 0;
}

void block_sprite_checker::meet_wall(cubo_wall_master& wall) {
    wall.check_my_sprite = 1;
    eng::destroy(this);
}
