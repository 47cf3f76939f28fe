#include "level/cubo_player.h"

#include <array>

#include "core/checked.h"
#include "core/core_data.h"
#include "core/platform_gate.h"
#include "core/rules.h"
#include "effects/bg_lighting.h"
#include "effects/camera_shake.h"
#include "effects/effect_burst.h"
#include "engine/audio.h"
#include "engine/names.h"
#include "engine/world.h"
#include "level/collectible.h"
#include "level/copycat.h"
#include "level/counter_popups.h"
#include "level/cubo_goal.h"
#include "level/cubo_player_particle.h"
#include "level/fade_in.h"
#include "level/level_records.h"
#include "level/slide.h"
#include "mechanisms/cubo_transporter_D.h"
#include "mechanisms/sliding_blocks.h"
#include "pause/level_opening_dialog.h"
#include "pause/pause.h"
#include "walls/cubo_wall_master.h"

ENGINE_KIND(cubo_player, eng::Instance, eng::contact<&cubo_player::meet_wall>(),
            eng::contact<&cubo_player::meet_block>(), eng::contact<&cubo_player::meet_transporter>(),
            eng::contact<&cubo_player::meet_key>(), eng::contact<&cubo_player::meet_copycat>())

namespace {

const eng::KindName Explosion_01{"Explosion_01"};
const eng::KindName Explosion_02{"Explosion_02"};
const eng::KindName Explosion_Big{"Explosion_Big"};

struct cube_look {
    const char* sprite;
    const char* mask;  // nullptr: the sprite itself
    double scale;
};

// Looks by view mode: classic, flat high definition, 2.5D.
constexpr std::array<cube_look, 3> kLooks{{
    {"spr_cubo_player", nullptr, 1},
    {"spr_blue_block_2D_HD", "spr_72x72_colision_mask", rules::hd_scale},
    {"spr_blue_block_HD", "spr_72x72_colision_mask", rules::hd_scale},
}};

constexpr double kSlideGain = 0.5;


}  // namespace

void cubo_player::apply_look() {
    if (HD < 0 || HD > 2) return;
    const cube_look& l = kLooks[core::whole_or<size_t>(HD, 0)];
    sprite = eng::assets::sprite(l.sprite);
    mask = l.mask ? eng::assets::sprite(l.mask) : nullptr;
    xscale = yscale = l.scale;
}

void cubo_player::on_create() {
    snap_to_grid(*this);
    eng::for_each<cubo_goal>([](cubo_goal& g) { g.cubo_count += 1; });
    depth = -y - 1;
    HD = 0;
    apply_look();
    const CoreData* core = eng::first<CoreData>();
    if (core && (core->Version_QZ == 1 || core->Version_QZ == 2)) {
        HD = core->Version_QZ;
        apply_look();
    }
}

void cubo_player::on_key_press(eng::Key k) {
    using rules::Platform;
    if (move_key_direction(k) >= 0) {
        if (on_platform(Platform::keyboard_mouse) || on_platform(Platform::touch)) move_start(k);
    } else if (move_key_alias(k) != eng::Key::None) {
        if (on_platform(Platform::keyboard_mouse)) on_key_press(move_key_alias(k));
    } else if (k == eng::Key::Enter) {
        if (on_platform(Platform::keyboard_mouse)) open_pause();
    } else if (k == eng::Key::Escape) {
        on_key_press(eng::Key::Enter);
    } else if (k == eng::Key::M) {
        if (on_platform(Platform::gamepad)) open_pause();
    }
}

void cubo_player::move_start(eng::Key k) {
    if (eng::exists<level_opening_dialog>()) return;
    if (Move == 0) {
        const double dir = move_key_direction(k);
        snap_to_grid(*this);
        pull_toward(*this, dir);
        Move = 1;
        const double px = x + eng::lengthdir_x(rules::cell, dir);
        const double py = y + eng::lengthdir_y(rules::cell, dir);
        if (eng::place_empty(*this, px, py, &cubo_wall_master::kind())) {
            // A counted move: the next cell is open.
            const eng::Sound* s = eng::assets::sound("snd_slide");
            eng::audio::play(s, false);
            eng::audio::set_gain(s, kSlideGain);
            eng::for_each<level_records>([](level_records& r) { r.player_number_moves += 1; });
            eng::create<counter_moves_dialog>(x, y);
            can_change_perspective = 0;
        }
    }
    if (on_transport == 1) leave_transport = 1;
}

void cubo_player::open_pause() {
    if (eng::exists<level_opening_dialog>() || eng::exists<class pause>() || eng::exists<fade_in>())
        return;
    eng::create<class pause>(eng::world().room_width() / 2, eng::world().room_height() / 2);
}

void cubo_player::on_step() {
    add_light(light_centre_x(*this), light_centre_y(*this), rules::cube_light, rules::cube_light);
    if (Resize == 1) {
        apply_look();
        Resize = 0;
    }
    count_leave_transport(on_transport, leave_transport, leave_transport_timer,
                          leave_transport_time);
    depth = -y;
    cap_speed(*this);
    if (create_particles == 1) {
        if (vspeed != 0) eng::create<cubo_player_particle>(x, y);
        if (hspeed != 0) eng::create<cubo_player_particle>(x, y);
    }
    ask_restart_when_outside(*this);
}

void cubo_player::on_end_step() {
    add_light(light_centre_x(*this), light_centre_y(*this), rules::cube_light, rules::cube_light);
    if (Move != 1) return;
    if (eng::exists<copycat_body>()) {
        death_countdown = 0;
        return;
    }
    death_countdown += 1;
    if (death_countdown >= kDeathSteps) {
        eng::create(Explosion_01, x, y);
        eng::create(Explosion_02, x, y);
        eng::create(Explosion_Big, x, y);
        eng::create<fade_in>(x, y);
        eng::destroy(this);
    }
}

void cubo_player::stop_slide(cubo_wall_master* wall) {
    slide_stop(*this);
    Move = 0;
    can_change_perspective = 1;
    eng::create<camera_shake_soft>(x, y);
    if (wall && break_walls == 1) wear_wall(*wall);
}

void cubo_player::ride(const eng::Instance& transporter) {
    if (on_transport == 0 && leave_transport == 0) on_transport = 1;
    if (on_transport == 1 && leave_transport == 0) {
        eng::Instance::stop();
        Move = 0;
        can_change_perspective = 1;
        gravity = 0;
        x = transporter.x;
        y = transporter.y;
    }
}

void cubo_player::crash_into(eng::Instance& copycat) {
    eng::create(Explosion_01, copycat.x, copycat.y);
    eng::create(Explosion_02, copycat.x, copycat.y);
    eng::create(Explosion_Big, copycat.x, copycat.y);
    eng::create<camera_shake_hard>(x, y);
    eng::create<fade_in>(x, y);
    eng::destroy(&copycat);
    eng::destroy(this);
}

void cubo_player::meet_wall(cubo_wall_master& wall) {
    if (wall.solid && Move == 1) stop_slide(&wall);
}

void cubo_player::meet_block(sliding_block&) {
    if (Move == 1 && blocked_movement == 0) stop_slide(nullptr);
}

void cubo_player::meet_transporter(cubo_transporter_D& transporter) { ride(transporter); }

void cubo_player::meet_key(collectible& key) { take_level_key(*this, key, true); }

void cubo_player::meet_copycat(copycat_body& copycat) {
    if (!overlaps_goal(*this)) crash_into(copycat);
}

void cubo_player::describe(eng::FieldVisitor& f) {
    f("Move", Move);
    f("can_change_perspective", can_change_perspective);
    f("break_walls", break_walls);
    f("shoot_walls", shoot_walls);
    f("on_transport", on_transport);
    f("leave_transport", leave_transport);
    f("leave_transport_time", leave_transport_time);
    f("leave_transport_timer", leave_transport_timer);
    f("create_particles", create_particles);
    f("HD", HD);
    f("Resize", Resize);
    f("death_countdown", death_countdown);
    f("blocked_movement", blocked_movement);
}
