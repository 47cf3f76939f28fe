#include "mechanisms/cubo_transporter_D.h"

#include "core/checked.h"
#include "core/rules.h"
#include "engine/world/world.h"
#include "level/slide.h"
#include "mechanisms/mechanism_look.h"
#include "walls/cubo_wall_master.h"

namespace {

constexpr double kClassicAlpha = 0.25;
// The high-definition art runs at creation only; a change of view stops it.
constexpr double kStartingHdFrames = 0.25;

constexpr transporter_member kTransporters[] = {
    // kind                                 motion  across hd alpha classic frames hidden
    {"cubo_transporter",                     0, 0,  false, 1,       0.25, false},
    {"cubo_transporter_U",                   0, -1, false, 0.25,    0.25, false},
    {"cubo_transporter_R",                   1, 0,  true,  0.25,    0.25, false},
    {"cubo_transporter_D",                   0, 1,  false, 0.25,    0.25, false},
    {"cubo_transporter_L",                   -1, 0, true,  0.25,    0.25, false},
    {"cubo_transporter_switch_activated",    0, 0,  false, 1,       0,    true},
};

constexpr view_looks kLooks{{
    {"spr_cubo_transporter_01", "spr_12x12_colision_mask", 1},
    {"spr_cubo_transporter_01_2D_HD", "spr_72x72_colision_mask", rules::hd_scale},
    {"spr_cubo_transporter_01_25D_HD", "spr_72x72_colision_mask", rules::hd_scale},
}};

const eng::KindName transporters{"cubo_transporter_D"};
const eng::KindName hidden_pad{"cubo_transporter_switch_activated", &cubo_transporter_D::kind};

}  // namespace

ENGINE_FAMILY(cubo_transporter_D, eng::Instance, kTransporters,
              eng::contact<&cubo_transporter_D::meet_wall>())
VIEW_RECEIVER(cubo_transporter_D, transporters, view_rank::transporters, false)

void cubo_transporter_D::apply_view() {
    const transporter_member& m = member();
    wear_look(*this, kLooks[core::whole_or<size_t>(HD, 0)]);
    alpha = HD == 0 ? kClassicAlpha : m.hd_alpha;
    frame_speed = HD == 0 ? m.classic_frames : 0;
}

void cubo_transporter_D::on_create() {
    const transporter_member& m = member();
    hspeed = m.hspeed;
    vspeed = m.vspeed;
    start_in_version_view();
    if (HD != 0 && !m.hidden) {
        frame = 0;
        frame_speed = kStartingHdFrames;
    }
    // Kept for life, also by a pad that moves: pads lie below walls and cubes.
    depth = -y + 2 * eng::world().room_height() - 1;
    if (m.hidden) {
        activate = 0;
        xscale = yscale = 0;  // nothing sees it or touches it
        angle = 0;
    }
}

// A hidden pad keeps the view switch's requests (and the steps of HD they
// bring) until it is shown, then takes the look of the view it holds.
void cubo_transporter_D::on_step() {
    if (activate == 1) take_view();
}

// A wall (of any height) turns a moving pad back along its axis. Against a
// solid one the engine has put it back first, so it never enters a wall.
void cubo_transporter_D::meet_wall(cubo_wall_master&) {
    snap_to_grid(*this);
    if (member().turns_across) hspeed = -hspeed;
    else vspeed = -vspeed;
}

void show_hidden_transporters() {
    eng::for_each(hidden_pad, [](eng::Instance& i) {
        auto& pad = static_cast<cubo_transporter_D&>(i);
        pad.Resize = 1;
        pad.activate = 1;
    });
}

void cubo_transporter_D::describe(eng::FieldVisitor& f) {
    f("HD", HD);
    f("Resize", Resize);
    if (member().hidden) f("activate", activate);
}
