#include "mechanisms/cubo_transporter_D.h"

#include "core/core_data.h"
#include "core/rules.h"
#include "engine/world.h"
#include "walls/cubo_wall_master.h"

ENGINE_KIND(cubo_transporter_D, eng::Instance, eng::contact<&cubo_transporter_D::meet_wall>())

namespace {
constexpr double kAlpha = 0.25;
constexpr double kClassicFrames = 0.25;
}  // namespace

void cubo_transporter_D::apply_look() {
    if (HD <= 0) HD = 0;
    if (HD >= 2) HD = 2;
    if (HD == 0) {
        sprite = eng::assets::sprite("spr_cubo_transporter_01");
        mask = eng::assets::sprite("spr_12x12_colision_mask");
        xscale = yscale = 1;
    } else {
        sprite = eng::assets::sprite(HD == 1 ? "spr_cubo_transporter_01_2D_HD"
                                             : "spr_cubo_transporter_01_25D_HD");
        mask = eng::assets::sprite("spr_72x72_colision_mask");
        xscale = yscale = rules::hd_scale;
    }
    alpha = kAlpha;
}

void cubo_transporter_D::on_create() {
    vspeed = 1;
    const CoreData* core = eng::first<CoreData>();
    HD = core ? core->Version_QZ : 0;
    apply_look();
    frame_speed = kClassicFrames;
    depth = -y + 2 * eng::world().room_height() - 1;
}

void cubo_transporter_D::on_step() {
    if (Resize == 1) {
        apply_look();
        frame_speed = HD == 0 ? kClassicFrames : 0;
        Resize = 0;
    }
}

// A wall turns the pad back along its axis.
void cubo_transporter_D::meet_wall(cubo_wall_master&) {
    x = eng::snap(x, 2);
    y = eng::snap(y, 6);
    vspeed = -vspeed;
}

void cubo_transporter_D::describe(eng::FieldVisitor& f) {
    f("HD", HD);
    f("Resize", Resize);
}
