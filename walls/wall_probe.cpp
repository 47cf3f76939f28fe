/*
 * Gives probes an unseen collision shape and a step countdown.
 */
#include "walls/wall_probe.h"

#include "engine/assets/assets.h"
#include "engine/world/world.h"

void wall_probe::on_create() {
    i = life();
    sprite = nullptr;
    mask = eng::assets::sprite("spr_12x12_colision_mask");
    visible = false;
}

void wall_probe::on_step() {
    // A life of 3 runs 2, 1, 0, so the third step destroys it.
    i -= 1;
    if (i <= 0) eng::destroy(this);
}

void wall_probe::describe(eng::FieldVisitor& f) { f("i", i); }
