#include "level/cubo_player.h"

#include "core/platform_gate.h"
#include "core/rules.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/copycat.h"
#include "level/fade_in.h"
#include "level/player_bullet.h"
#include "level/view_switch.h"
#include "names/input.h"
#include "names/pause.h"

ENGINE_KIND(cubo_player, cube_body, cube_body::contacts())

namespace {

// The touch recogniser of the input subsystem: its tap releases a shot.

// The player cube is the sliding cube as it stands.
constexpr cube_rules kPlayerCube{};

// Looks by view mode: classic, flat high definition, 2.5D.
constexpr view_looks kLooks{{
    {"spr_cubo_player", nullptr, 1},
    {"spr_blue_block_2D_HD", "spr_72x72_colision_mask", rules::hd_scale},
    {"spr_blue_block_HD", "spr_72x72_colision_mask", rules::hd_scale},
}};

const eng::KindName player_cube{"cubo_player"};

}  // namespace

VIEW_RECEIVER(cubo_player, player_cube, view_rank::player_cube, true)

const cube_rules& cubo_player::rules() const { return kPlayerCube; }
const view_looks& cubo_player::looks() const { return kLooks; }

// A counted move blocks the view switch until the cube comes to rest.
void cubo_player::moved(bool counted) {
    if (counted) can_change_perspective = 0;
}

void cubo_player::on_key_press(eng::Key k) {
    using rules::Platform;
    if (k == eng::Key::Enter) {
        if (on_platform(Platform::keyboard_mouse)) open_pause();
    } else if (k == eng::Key::Escape) {
        on_key_press(eng::Key::Enter);
    } else if (k == eng::Key::M) {
        if (on_platform(Platform::gamepad)) open_pause();
    } else if (k == eng::Key::Space) {
        if (on_platform(Platform::keyboard_mouse)) shoot();
    } else if (k == eng::Key::Q || k == eng::Key::E) {
        if (on_platform(Platform::keyboard_mouse)) change_view(k == eng::Key::Q ? -1 : 1);
    } else {
        cube_body::on_key_press(k);
    }
}

// A press anywhere shoots with the mouse; on a touch screen only the release
// the touch recogniser takes for a tap does, while it holds `tap` at 1. The
// wheel stands for Q (up) and E (down).
void cubo_player::on_mouse(eng::MouseEvent e) {
    using rules::Platform;
    switch (e) {
        case eng::MouseEvent::GlobalLeftPressed:
            if (on_platform(Platform::keyboard_mouse)) {
                shoot();
            } else if (on_platform(Platform::touch)) {
                eng::Instance* touch = eng::first(names::mobile_input_manager);
                if (touch && *names::mobile_input_manager_tap.in(*touch) == 1) shoot();
            }
            break;
        case eng::MouseEvent::WheelUp: on_key_press(eng::Key::Q); break;
        case eng::MouseEvent::WheelDown: on_key_press(eng::Key::E); break;
        default: break;
    }
}

void cubo_player::shoot() {
    if (may_shoot(shoot_walls) && Move == 0) fire_shot(*this);
}

// The view changes in the main game only, and not while a counted move runs.
void cubo_player::change_view(double by) {
    if (can_change_perspective == 1 && core_data().MODE == 1) switch_view(*this, by);
}

void cubo_player::open_pause() {
    if (eng::exists(names::level_opening_dialog) || eng::exists(names::pause) ||
        eng::exists<fade_in>())
        return;
    eng::create(names::pause, eng::world().room_width() / 2, eng::world().room_height() / 2);
}

void cubo_player::on_end_step() {
    cube_body::on_end_step();
    if (Move != 1) return;
    if (eng::exists<copycat_body>()) {
        death_countdown = 0;
        return;
    }
    death_countdown += 1;
    if (death_countdown >= kDeathSteps) {
        explode(*this);
        eng::create<fade_in>(x, y);
        eng::destroy(this);
    }
}

void cubo_player::describe(eng::FieldVisitor& f) {
    f("Move", Move);
    f("can_change_perspective", can_change_perspective);
    f("break_walls", break_walls);
    f("shoot_walls", shoot_walls);
    describe_transport(f);
    f("create_particles", create_particles);
    f("HD", HD);
    f("Resize", Resize);
    f("death_countdown", death_countdown);
    f("blocked_movement", blocked_movement);
}
