/*
 * Launches a shot from a cube's middle and flies it until it leaves its rectangle or strikes a
 * wall. The aim is taken once, at creation, so moving the pointer later does not steer it.
 * Contacts pass through meet_wall to strike, which settles which wall takes the damage and then
 * destroys the shot. Callers are expected to ask may_shoot first, because fire_shot checks nothing
 * itself.
 */
#include "level/player_bullet.h"

#include "core/core_data.h"
#include "core/game_progress.h"
#include "core/rules.h"
#include "engine/assets/assets.h"
#include "engine/assets/audio.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/level_records.h"
#include "level/light_cut.h"
#include "level/shot_target.h"
#include "level/slide.h"
#include "level/trail_particles.h"
#include "names/effects.h"
#include "names/pause.h"

ENGINE_KIND(Player_Bullet_LD, eng::Instance,
            eng::contact<&Player_Bullet_LD::meet_wall>("cubo_wall_master"))

namespace {

// Stretched along its flight.
constexpr double kLength = 3, kWidth = 0.64;

}  // namespace

void Player_Bullet_LD::on_create() {
    turn_me_back_on = 0;
    initial_x = x;
    initial_y = y;
    eng::create(cubo_player_particle, x, y);
    sprite = eng::assets::sprite("spr_cubo_player_bullet");
    frame = 0;
    frame_speed = 0;
    move_towards(eng::input::mouse_x(), eng::input::mouse_y(), rules::shot_speed);
    xscale = kLength;
    yscale = kWidth;
    // Read after move_towards, which sets the motion that direction() reports; the stretched
    // sprite then lies along the flight.
    angle = direction();
    const eng::Sound* s = eng::assets::sound("snd_laser_shot");
    eng::audio::play(s, false);
    eng::audio::set_gain(s, core_data().vol_snd_laser_shot);
}

void Player_Bullet_LD::on_step() {
    eng::create(player_bullet_particle, x, y);
    // The view's corner and the room's size make the rectangle it may fly in.
    const eng::World& w = eng::world();
    const eng::View& v = eng::world().view();
    // With the view's corner at x 100 and a room 800 wide, x may run from 100 to 900, both ends
    // included.
    if (x < v.x || x > v.x + w.room_width() || y < v.y || y > v.y + w.room_height()) {
        eng::destroy(this);
        return;
    }
    // Tested before the increment, so a mirror's 1 becomes 2 on one step and the shot shows on the
    // next. A 0 never starts counting.
    if (turn_me_back_on == 2) visible = true;
    if (turn_me_back_on >= 1) turn_me_back_on += 1;
}

void Player_Bullet_LD::on_end_step() { add_light(x, y, rules::shot_light, rules::shot_light); }

void Player_Bullet_LD::meet_wall(eng::Instance& wall) {
    if (wall.solid) strike(wall, true);
}

void Player_Bullet_LD::strike(eng::Instance& touched, bool solid_only) {
    // The wall struck may differ from the one touched, so the damage, the shake and the impact all
    // use this result.
    eng::Instance& wall = wall_struck(*this, touched, solid_only);
    hit_wall(wall);
    eng::create(names::camera_shake_soft, wall.x, wall.y);
    eng::create(names::impact_soft, wall.x, wall.y);
    eng::destroy(this);
}

void Player_Bullet_LD::describe(eng::FieldVisitor& f) {
    f("initial_x", initial_x);
    f("initial_y", initial_y);
    f("turn_me_back_on", turn_me_back_on);
}

// ------------------------------------------------------------------ firing

bool may_shoot(double shoot_walls) {
    if (eng::exists(names::level_opening_dialog) || shoot_walls != 1) return false;
    // Having exactly levels_open_before_shots levels open still refuses the shot; it takes one
    // more.
    return core::progress(core_data()).number_levels_unlocked > rules::levels_open_before_shots;
}

void fire_shot(const eng::Instance& cube) {
    eng::create<Player_Bullet_LD>(middle_x(cube), middle_y(cube));
    // In a room with no level_records the shot still flies and nothing is counted.
    eng::for_each<level_records>([](level_records& r) { r.player_number_shots += 1; });
}
