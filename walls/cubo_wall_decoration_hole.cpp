#include "walls/cubo_wall_decoration_hole.h"

#include "core/rules.h"
#include "engine/assets/assets.h"
#include "engine/world/world.h"

ENGINE_KIND(cubo_wall_decoration_hole, eng::Instance)

// Its art covers its cell at the high-definition scale in every view, and so
// does its shape: a raised wall that breaks finds the mark it laid.
void cubo_wall_decoration_hole::on_create() {
    sprite = eng::assets::sprite("spr_wall_decoration_hole");
    frame = 0;
    frame_speed = 0;
    xscale = yscale = rules::hd_scale;
    depth = rules::band_depth(y, rules::band::floor_marks, eng::world().room_height());
}
