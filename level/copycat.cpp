#include "level/copycat.h"

#include <array>
#include <cmath>

#include "core/checked.h"
#include "core/core_data.h"
#include "core/platform_gate.h"
#include "core/rules.h"
#include "effects/bg_lighting.h"
#include "effects/camera_shake.h"
#include "effects/effect_burst.h"
#include "engine/names.h"
#include "engine/world.h"
#include "level/collectible.h"
#include "level/cubo_goal.h"
#include "level/cubo_player.h"
#include "level/cubo_player_particle.h"
#include "level/fade_in.h"
#include "level/slide.h"
#include "mechanisms/cubo_transporter_D.h"
#include "mechanisms/sliding_blocks.h"
#include "pause/level_opening_dialog.h"
#include "walls/cubo_wall_master.h"

namespace {

const eng::KindName impact_soft{"impact_soft"};
const eng::KindName Explosion_01{"Explosion_01"};
const eng::KindName Explosion_02{"Explosion_02"};
const eng::KindName Explosion_Big{"Explosion_Big"};

constexpr std::array<copycat_member, 2> kCopycats{{
    {"cubo_copycat", 0, {"spr_cubo_copycat", "spr_yellow_block_2D_HD", "spr_yellow_block_HD"}, true},
    {"cubo_inverted_copycat", 1, {"spr_cubo_inverted_copycat", "spr_red_block_2D_HD", "spr_red_block_HD"}, false},
}};



void every_player_may_switch(double v) {
    eng::for_each<cubo_player>([v](cubo_player& p) { p.can_change_perspective = v; });
}

}  // namespace

ENGINE_FAMILY(copycat_body, eng::Instance, kCopycats, eng::contact<&copycat_body::meet_wall>(),
              eng::contact<&copycat_body::meet_block>(),
              eng::contact<&copycat_body::meet_transporter>(),
              eng::contact<&copycat_body::meet_key>(), eng::contact<&copycat_body::meet_copycat>())

// The art follows InvertedAtitude rather than the kind, so a copycat set to
// move against the key also shows the red art.
void copycat_body::apply_look() {
    if (HD < 0 || HD > 2) return;
    const int v = core::whole_or<int>(HD, 0);
    const copycat_member& look = kCopycats[InvertedAtitude == 1 ? 1 : 0];
    sprite = eng::assets::sprite(look.sprite[v]);
    if (v == 0) {
        mask = nullptr;
        xscale = yscale = 1;
    } else {
        mask = eng::assets::sprite("spr_72x72_colision_mask");
        xscale = yscale = rules::hd_scale;
    }
}

void copycat_body::on_create() {
    eng::for_each<cubo_goal>([](cubo_goal& g) { g.cubo_count += 1; });
    InvertedAtitude = member().InvertedAtitude;
    depth = -y - 1;
    HD = 0;
    apply_look();
    const CoreData* core = eng::first<CoreData>();
    if (core && (core->Version_QZ == 1 || core->Version_QZ == 2)) {
        HD = core->Version_QZ;
        apply_look();
    }
}

double copycat_body::direction_of(eng::Key k) const {
    const double d = move_key_direction(k);
    if (d < 0) return d;
    return InvertedAtitude == 1 ? std::fmod(d + 180, 360) : d;
}

void copycat_body::on_key_press(eng::Key k) {
    using rules::Platform;
    if (move_key_direction(k) >= 0) {
        if (on_platform(Platform::keyboard_mouse) || on_platform(Platform::touch)) move_start(k);
    } else if (move_key_alias(k) != eng::Key::None) {
        if (on_platform(Platform::keyboard_mouse)) on_key_press(move_key_alias(k));
    }
}

void copycat_body::move_start(eng::Key k) {
    if (!eng::exists<cubo_player>() || eng::exists<level_opening_dialog>()) return;
    if (Move == 0) {
        pull_toward(*this, direction_of(k));
        Move = 1;
        every_player_may_switch(0);
    }
    if (on_transport == 1) leave_transport = 1;
}

void copycat_body::on_begin_step() {
    if ((hspeed != 0 || vspeed != 0) && eng::exists<cubo_player>()) every_player_may_switch(0);
}

void copycat_body::on_step() {
    count_leave_transport(on_transport, leave_transport, leave_transport_timer,
                          leave_transport_time);
    if (Resize == 1) {
        apply_look();
        Resize = 0;
    }
    depth = -y;
    cap_speed(*this);
    if (vspeed != 0) eng::create<cubo_player_particle>(x, y);
    if (hspeed != 0) eng::create<cubo_player_particle>(x, y);
    ask_restart_when_outside(*this);
}

void copycat_body::on_end_step() {
    add_light(light_centre_x(*this), light_centre_y(*this), rules::cube_light, rules::cube_light);
}

// `by` is the wall or block stopped against; `wall` is set for a wall.
void copycat_body::stop_slide(eng::Instance& by, cubo_wall_master* wall) {
    slide_stop(*this);
    Move = 0;
    if (!wall) eng::create(impact_soft, by.x, by.y);
    if (wall && break_walls == 1) wear_wall(*wall);
    if (eng::exists<cubo_player>()) every_player_may_switch(1);
}

void copycat_body::ride(const eng::Instance& transporter) {
    if (on_transport == 0 && leave_transport == 0) on_transport = 1;
    if (on_transport == 1 && leave_transport == 0) {
        stop();
        Move = 0;
        gravity = 0;
        x = transporter.x;
        y = transporter.y;
        if (eng::exists<cubo_player>()) every_player_may_switch(1);
    }
}

// This copycat survives its own crash; the other one does not.
void copycat_body::crash_into(eng::Instance& other) {
    eng::create(Explosion_01, other.x, other.y);
    eng::create(Explosion_02, other.x, other.y);
    eng::create(Explosion_Big, other.x, other.y);
    const bool same_kind = &other.kind_of() == &kind_of();
    if (same_kind || member().shakes_on_other_kind) eng::create<camera_shake_hard>(x, y);
    eng::create<fade_in>(x, y);
    eng::destroy(&other);
}

void copycat_body::meet_wall(cubo_wall_master& wall) {
    if (wall.solid) stop_slide(wall, &wall);
}

void copycat_body::meet_block(sliding_block& block) {
    if (blocked_movement == 0) stop_slide(block, nullptr);
}

void copycat_body::meet_transporter(cubo_transporter_D& transporter) { ride(transporter); }

void copycat_body::meet_key(collectible& key) { take_level_key(*this, key, true); }

void copycat_body::meet_copycat(copycat_body& other) {
    if (!overlaps_goal(*this)) crash_into(other);
}

void copycat_body::describe(eng::FieldVisitor& f) {
    f("Move", Move);
    f("InvertedAtitude", InvertedAtitude);
    f("break_walls", break_walls);
    f("on_transport", on_transport);
    f("leave_transport", leave_transport);
    f("leave_transport_time", leave_transport_time);
    f("leave_transport_timer", leave_transport_timer);
    f("HD", HD);
    f("Resize", Resize);
    f("blocked_movement", blocked_movement);
}
