/*
 * Carries a cube through its slide: a key or pad move sets a pull and Move to 1, the step caps the
 * speed and leaves particles, and a contact ends the slide and sets Move back to 0. Move is the
 * state that ties these together, since a new slide starts only at 0 and, for kinds with
 * stop_needs_move, a stop happens only at 1. The transporter adds a second pair of flags that
 * decide whether the cube is held or may slide away. Differences between kinds come in through
 * rules() and the virtual hooks.
 */
#include "level/cube_body.h"

#include "core/checked.h"
#include "core/core_data.h"
#include "core/platform_gate.h"
#include "core/rules.h"
#include "engine/assets/audio.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/collectible.h"
#include "level/copycat.h"
#include "level/counter_popups.h"
#include "level/cubo_goal.h"
#include "level/fade_in.h"
#include "level/level_records.h"
#include "level/light_cut.h"
#include "level/slide.h"
#include "level/trail_particles.h"
#include "names/effects.h"
#include "names/pause.h"

ENGINE_PARENT_KIND(cube_body, eng::Instance)

// ------------------------------------------------------------------ creation

void cube_body::on_create() {
    const cube_rules& r = rules();
    // Snapping comes first because the depth below is taken from the snapped y.
    if (r.snaps) snap_to_grid(*this);
    // Only goals that already exist at this moment are counted up; one created later does not
    // learn of this cube.
    if (r.counted_in_goal) eng::for_each<cubo_goal>([](cubo_goal& g) { g.cubo_count += 1; });
    if (r.depth_from_y) depth = -y - 1;
    start_in_version_view();
}

void cube_body::apply_view() {
    if (HD < 0 || HD > 2) return;
    wear_look(*this, looks()[core::whole_or<size_t>(HD, 0)]);
}

// ------------------------------------------------------------------ moves

double cube_body::direction_of(eng::Key k) const { return move_key_direction(k); }

// The arrows move on the keyboard and on touch; the letters stand for the
// arrows on the keyboard only.
void cube_body::on_key_press(eng::Key k) {
    using rules::Platform;
    // The gate tests the key's plain direction. The turn a kind may give it comes later, through
    // direction_of in start_move.
    if (move_key_direction(k) >= 0) {
        if (on_platform(Platform::keyboard_mouse) || on_platform(Platform::touch)) start_move(k);
    } else if (move_key_alias(k) != eng::Key::None) {
        // Calls itself with the arrow the letter stands for, so the letter then takes the branch
        // above.
        if (on_platform(Platform::keyboard_mouse)) on_key_press(move_key_alias(k));
    }
}

void cube_body::start_move(eng::Key k) {
    if (!may_move() || eng::exists(names::level_opening_dialog)) return;
    start_toward(direction_of(k), rules().snaps, rules().counted_move_gain);
}

// The pad's handler runs only while no opening lines stand. Its counted
// moves slide at the one gain of every pad move.
void cube_body::pad_move(double dir) {
    if (may_move()) start_toward(heading(dir), true, core::slide_gain);
}

// Starts a slide only from rest; a push during a slide changes no direction and counts nothing.
// The caller chooses the snap and the gain, but whether the move can count stays with the kind's
// rules.
void cube_body::start_toward(double dir, bool snap, double gain) {
    const cube_rules& r = rules();
    if (Move == 0) {
        if (snap) snap_to_grid(*this);
        pull_toward(*this, dir);
        Move = 1;
        // The rule is tested, not the `gain` passed in: a copycat moved by the pad gets a gain
        // above its own 0 and still counts nothing. The snap has already happened, so move_counts
        // looks from the grid position.
        const bool counted = r.counted_move_gain > 0 && move_counts(dir);
        if (counted) {
            const eng::Sound* s = eng::assets::sound("snd_slide");
            eng::audio::play(s, false);
            eng::audio::set_gain(s, gain);
            // The counter rises before the pop-up is created, because the pop-up reads it once:
            // going from 4 to 5 shows 5.
            eng::for_each<level_records>([](level_records& rec) { rec.player_number_moves += 1; });
            eng::create<counter_moves_dialog>(x, y);
        }
        moved(counted);
    }
    // Outside the Move test on purpose of the ride: it marks a held cube as leaving, which stops
    // meet_transporter from pulling it back.
    if (on_transport == 1) leave_transport = 1;
}

// Looks one cell ahead; for direction 0 that is the point (x + cell, y). A push into a wall right
// beside the cube still starts a move, but without sound, count or pop-up.
bool cube_body::move_counts(double dir) {
    const double px = x + eng::lengthdir_x(rules::cell, dir);
    const double py = y + eng::lengthdir_y(rules::cell, dir);
    return !wall_stands_at(*this, px, py);
}

// ------------------------------------------------------------------ step

void cube_body::light_up() { cut_light(*this, rules::cube_light); }

void cube_body::on_step() {
    const cube_rules& r = rules();
    if (r.light_in_step) light_up();
    take_view();
    count_leave_transport(on_transport, leave_transport, leave_transport_timer,
                          leave_transport_time);
    if (r.depth_from_y) depth = -y;
    cap_speed(*this);
    // One particle for each axis in motion, so a cube moving on both leaves two and a cube at rest
    // none.
    if (create_particles == 1) {
        if (vspeed != 0) eng::create(cubo_player_particle, middle_x(*this), middle_y(*this));
        if (hspeed != 0) eng::create(cubo_player_particle, middle_x(*this), middle_y(*this));
    }
    ask_restart_when_outside(*this);
}

void cube_body::on_end_step() {
    if (rules().light_in_end_step) light_up();
}

// ------------------------------------------------------------------ contacts

void cube_body::meet_wall(eng::Instance& wall) {
    const cube_rules& r = rules();
    // The stop sets Move to 0, so a cube that needs a move to stop does not wear the wall again
    // while it rests against it.
    if ((wall.solid || r.stops_on_open_walls) && (Move == 1 || !r.stop_needs_move)) stop_on(wall, true);
}

void cube_body::meet_block(eng::Instance& block) {
    // A blocked_movement other than 0 makes the cube ignore blocks, and platforms with them, but
    // not walls.
    if ((Move == 1 || !rules().stop_needs_move) && blocked_movement == 0) stop_on(block, false);
}

// A cube on a move stops even in a step where its speed reads 0: a platform
// holding it by the side sets its speed to the platform's, and a pull the
// other way cancels that to nothing. Left so, it would neither move nor stop,
// and take no key until the platform turned.
void cube_body::meet_platform(eng::Instance& platform) {
    if (hspeed != 0 || vspeed != 0 || (Move == 1 && gravity != 0)) meet_block(platform);
}

// `by` is the wall or the block stopped against.
void cube_body::stop_on(eng::Instance& by, bool wall) {
    const cube_rules& r = rules();
    slide_stop(*this);
    Move = 0;
    came_to_rest();
    if (r.shakes_on_stop) eng::create(names::camera_shake_soft, x, y);
    if (!wall && r.impact_on_block) eng::create(names::impact_soft, by.x, by.y);
    if (wall && break_walls == 1) wear_wall(by, r.wear_redraws_wall);
    stopped_against(by, wall);
}

// At flags 0 and 0 the cube boards, and the same call goes on to centre it. While on_transport is
// 1 and leave_transport 0, each contact puts it back on the transporter, so it follows along. Move
// stays 0 there, so a key can start a slide; that sets leave_transport to 1, both tests fail, and
// the cube slides off.
void cube_body::meet_transporter(eng::Instance& transporter) {
    if (on_transport == 0 && leave_transport == 0) on_transport = 1;
    if (on_transport == 1 && leave_transport == 0) {
        stop();
        Move = 0;
        gravity = 0;
        x = transporter.x;
        y = transporter.y;
        came_to_rest();
    }
}

void cube_body::meet_key(collectible& key) { take_level_key(*this, key, rules().implodes_on_key); }

void cube_body::meet_copycat(copycat_body& other) {
    if (!overlaps_goal(*this)) crash_into(other);
}

// Doors and moving platforms stay in the rows whatever the argument; it governs only the three
// kinds of walls added below.
std::vector<eng::Contact> cube_body::contacts(bool stops_on_blocks) {
    std::vector<eng::Contact> rows = {
        eng::contact<&cube_body::meet_wall>("cubo_wall_master"),
        eng::contact<&cube_body::meet_block>("door"),
        eng::contact<&cube_body::meet_platform>("moving_platform"),
        eng::contact<&cube_body::meet_transporter>("cubo_transporter_D"),
        eng::contact<&cube_body::meet_key>(), eng::contact<&cube_body::meet_copycat>()};
    if (stops_on_blocks)
        for (const char* block : {"movable_wall_small", "movable_wall", "controlable_wall"})
            rows.push_back(eng::contact<&cube_body::meet_block>(block));
    return rows;
}

void cube_body::explode(const eng::Instance& at) {
    eng::create(names::Explosion_01, at.x, at.y);
    eng::create(names::Explosion_02, at.x, at.y);
    eng::create(names::Explosion_Big, at.x, at.y);
}

// The other cube's place and kind are read before it is destroyed, and this cube goes last because
// the shake and the fade use its position.
void cube_body::crash_into(eng::Instance& other) {
    explode(other);
    if (crash_shakes(other)) eng::create(names::camera_shake_hard, x, y);
    eng::create<fade_in>(x, y);
    eng::destroy(&other);
    if (rules().crash_destroys_self) eng::destroy(this);
}

// Kept apart so that a kind's own describe can place the ride's fields within its list, as the
// copycat does after break_walls.
void cube_body::describe_transport(eng::FieldVisitor& f) {
    f("on_transport", on_transport);
    f("leave_transport", leave_transport);
    f("leave_transport_time", leave_transport_time);
    f("leave_transport_timer", leave_transport_timer);
}
