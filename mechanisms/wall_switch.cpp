#include "mechanisms/wall_switch.h"

#include "core/rules.h"
#include "engine/world/world.h"
#include "level/cube_body.h"
#include "level/copycat.h"
#include "level/cubo_player.h"
#include "mechanisms/cubo_transporter_D.h"
#include "mechanisms/speed_arrow.h"

namespace {

constexpr const char* kPurple2d = "spr_purple_switch_2D_HD";
constexpr const char* kPurple25d = "spr_purple_switch_25D_HD";
constexpr const char* kGreen2d = "spr_green_switch_2D_HD";
constexpr const char* kGreen25d = "spr_green_switch_25D_HD";

constexpr wall_switch_member kSwitches[] = {
    // The purple switches show every hidden transporter; their wall is
    // looked for from their first step on.
    {"switch_T", facing::down, kPurple2d, kPurple25d, &show_hidden_transporters, false},
    {"switch_R", facing::right, kPurple2d, kPurple25d, &show_hidden_transporters, false},
    {"switch_B", facing::up, kPurple2d, kPurple25d, &show_hidden_transporters, false},
    {"switch_L", facing::left, kPurple2d, kPurple25d, &show_hidden_transporters, false},
    // The green ones turn every speed arrow round; their wall must stand
    // when they are made.
    {"speed_arrow_flipper_switch_U", facing::up, kGreen2d, kGreen25d, &reverse_every_arrow, true},
    {"speed_arrow_flipper_switch_R", facing::right, kGreen2d, kGreen25d, &reverse_every_arrow, true},
    {"speed_arrow_flipper_switch_D", facing::down, kGreen2d, kGreen25d, &reverse_every_arrow, true},
    {"speed_arrow_flipper_switch_L", facing::left, kGreen2d, kGreen25d, &reverse_every_arrow, true},
};

}  // namespace

ENGINE_FAMILY(wall_switch, eng::Instance, kSwitches, eng::contact<&wall_switch::meet_cube>())
VIEW_RECEIVER_FAMILY(wall_switch, kSwitches, [](const wall_switch_member& m) {
    return m.press == &reverse_every_arrow ? view_rank::flipper_switches : view_rank::switches;
}, false)

// The high-definition looks stand above what lies below them on the screen.
void wall_switch::apply_view() {
    const wall_switch_member& m = member();
    const view_looks looks{{{"spr_switch", nullptr, 1},
                            {m.flat_art, nullptr, rules::hd_scale},
                            {m.art_25d, nullptr, rules::hd_scale}}};
    wear_facing_look(*this, m.faces, looks[HD == 0 ? 0 : HD == 1 ? 1 : 2], HD);
    depth = HD == 0 ? 0 : -y - 1;
}

bool wall_switch::mounted() const {
    const facing_row& f = facing_of(member().faces);
    return wall_at(*this, f.mount_dx, f.mount_dy);
}

void wall_switch::on_create() {
    start_in_version_view();
    if (member().needs_wall_at_creation && !mounted()) eng::destroy(this);
}

void wall_switch::on_step() {
    take_view();
    if (HD == 2) depth = -y - 1;
    if (!mounted()) eng::destroy(this);
}

void wall_switch::meet_cube(cube_body& cube) {
    if (cube.meets_mechanisms()) touched_by(cube);
}

// A touch that fails the press test does nothing: the cube passes over.
void wall_switch::touched_by(const eng::Instance& cube) {
    if (destroyed() || !presses(member().faces, cube)) return;
    member().press();
    eng::destroy(this);
}

void wall_switch::describe(eng::FieldVisitor& f) {
    f("HD", HD);
    f("Resize", Resize);
}
