#include "mechanisms/cubo_transporter_D.h"

#include "core/checked.h"
#include "core/core_data.h"
#include "core/rules.h"
#include "engine/world.h"
#include "level/slide.h"
#include "walls/cubo_wall_master.h"

ENGINE_KIND(cubo_transporter_D, eng::Instance, eng::contact<&cubo_transporter_D::meet_wall>())

namespace {
constexpr double kAlpha = 0.25;
constexpr double kClassicFrames = 0.25;

constexpr view_looks kLooks{{
    {"spr_cubo_transporter_01", "spr_12x12_colision_mask", 1},
    {"spr_cubo_transporter_01_2D_HD", "spr_72x72_colision_mask", rules::hd_scale},
    {"spr_cubo_transporter_01_25D_HD", "spr_72x72_colision_mask", rules::hd_scale},
}};

const eng::KindName transporters{"cubo_transporter_D"};
}  // namespace

VIEW_RECEIVER(cubo_transporter_D, transporters, view_rank::transporters, false)

void cubo_transporter_D::apply_view() {
    wear_look(*this, kLooks[core::whole_or<size_t>(HD, 0)]);
    alpha = kAlpha;
    frame_speed = HD == 0 ? kClassicFrames : 0;
}

void cubo_transporter_D::on_create() {
    vspeed = 1;
    const CoreData* core = eng::first<CoreData>();
    HD = clamp_view(core ? core->Version_QZ : 0);
    apply_view();
    frame_speed = kClassicFrames;
    depth = -y + 2 * eng::world().room_height() - 1;
}

void cubo_transporter_D::on_step() {
    take_view();
}

// A wall turns the pad back along its axis.
void cubo_transporter_D::meet_wall(cubo_wall_master&) {
    snap_to_grid(*this);
    vspeed = -vspeed;
}

void cubo_transporter_D::describe(eng::FieldVisitor& f) {
    f("HD", HD);
    f("Resize", Resize);
}
