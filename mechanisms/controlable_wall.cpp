/*
 * Lets the player steer a block with keys while `controlable` is 1. A shot sets that flag and
 * holds the cubes; push() then starts a slide and marks it in `move`, and no new slide starts
 * until `move` is 0 again. Space only leaves a request, which on_step() turns into release().
 */
#include "mechanisms/controlable_wall.h"

#include "core/checked.h"
#include "core/platform_gate.h"
#include "core/rules.h"
#include "core/sound_gains.h"
#include "engine/assets/audio.h"
#include "engine/world/world.h"
#include "level/cubo_player.h"
#include "level/slide.h"
#include "mechanisms/mechanism_look.h"
#include "names/effects.h"

ENGINE_KIND(controlable_wall, eng::Instance, block_body::contacts())

namespace {

const eng::KindName steered_wall{"controlable_wall"};

constexpr view_looks kLooks{{
    {"spr_movable_wallC", "spr_24x24_colision_mask", 1},
    {"spr_controlable_wall_2D_HD", "spr_144x144_colision_mask", rules::hd_scale},
    {"spr_controlable_wall_25D_HD", "spr_144x144_colision_mask", rules::hd_scale},
}};

}  // namespace

VIEW_RECEIVER(controlable_wall, steered_wall, view_rank::steered_wall, false)

const view_looks& controlable_wall::looks() const { return kLooks; }

void controlable_wall::on_create() {
    start_block();
    controlable = 0;
}

void controlable_wall::on_step() {
    take_view();
    // Served before the hold below: release() has then set controlable to 0, so the cubes just
    // freed are not held again in the same step.
    if (release_asked_) {
        release_asked_ = false;
        release();
    }
    if (controlable == 1) hold_cubes(true);
    cap();
}

// The keyboard's keys; W, A, S and D stand for the arrows.
void controlable_wall::on_key_press(eng::Key k) {
    if (!on_platform(rules::Platform::keyboard_mouse)) return;
    // The second call ends only because an arrow has no alias of its own.
    if (const eng::Key arrow = move_key_alias(k); arrow != eng::Key::None) {
        on_key_press(arrow);
        return;
    }
    if (k == eng::Key::Space && controlable == 1) release_asked_ = true;
    // 0 is a real direction (right), so only a negative value means that the key moves nothing.
    if (const double dir = move_key_direction(k); dir >= 0) push(dir);
}

// A push is no counted move. While the wall still moves or settles it only
// holds the cubes again.
void controlable_wall::push(double direction) {
    if (controlable != 1) return;
    hold_cubes(true);
    if (move != 0) return;
    snap_to_grid(*this);
    pull_toward(*this, direction);
    move = 1;
    const double ax = eng::lengthdir_x(rules::cell, direction), ay = eng::lengthdir_y(rules::cell, direction);
    // Looks one cell ahead of the snapped place: direction 0 gives ax = rules::cell, ay = 0. A
    // wall there silences the slide sound only; `move` is already 1.
    if (!wall_at(*this, ax, ay)) {
        const eng::Sound* s = eng::assets::sound("snd_slide");
        eng::audio::play(s, false);
        eng::audio::set_gain(s, core::slide_gain);
    }
    if (eng::exists<cubo_player>()) every_player_may_switch(0);
}

void controlable_wall::release() {
    if (controlable != 1) return;
    hold_cubes(false);
    controlable = 0;
}

// The shot takes control in any state; the next push waits for the move to end.
void controlable_wall::shot_by(eng::Instance& shot) {
    eng::create(names::Implosion_Big, x, y);
    hold_cubes(true);
    controlable = 1;
    eng::destroy(&shot);
}

void controlable_wall::describe(eng::FieldVisitor& f) {
    f("controlable", controlable);
    f("move", move);
    f("HD", HD);
    f("Resize", Resize);
}
