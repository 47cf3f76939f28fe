#include "special/special_level_cubo.h"

#include "core/rules.h"
#include "engine/assets.h"
#include "engine/world.h"
#include "level/cubo_goal.h"

ENGINE_KIND(special_level_cubo, eng::Instance)
ENGINE_KIND(special_level_attacherB, eng::Instance)

void special_level_cubo::on_create() {
    sprite = eng::assets::sprite("spr_special_level_cubo");
    mask = eng::assets::sprite("spr_72x72_colision_mask");
    xscale = yscale = rules::hd_scale;
    attached_cubos.assign(10, 0);
    attached_cubos[5] = id;
    eng::for_each<cubo_goal>([](cubo_goal& g) { g.cubo_count += 1; });
}

void special_level_cubo::describe(eng::FieldVisitor& f) {
    f("attached_cubos", attached_cubos);
    f("level_finished", level_finished);
    f("Move", Move);
}

void special_level_attacherB::describe(eng::FieldVisitor& f) { f("activated", activated); }
