#include "special/special_level_cubo.h"

#include "core/checked.h"
#include "core/core_data.h"
#include "core/platform_gate.h"
#include "core/rules.h"
#include "engine/assets/assets.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/collectible.h"
#include "level/copycat.h"
#include "level/fade_in.h"
#include "level/light_cut.h"
#include "level/player_bullet.h"
#include "level/slide.h"
#include "level/trail_particles.h"
#include "special/formation.h"
#include "special/formation_art.h"
#include "special/formation_slots.h"
#include "special/formation_view_switch.h"
#include "special/star_tokens.h"
#include "names/pause.h"

ENGINE_KIND(special_level_cubo, cube_body,
            eng::contact<&cube_body::meet_wall>("cubo_wall_master"),
            eng::contact<&cube_body::meet_transporter>("cubo_transporter_D"),
            eng::contact<&cube_body::meet_copycat>(),
            eng::contact<&special_level_cubo::meet_loose_block>("special_level_attacherA"),
            eng::contact<&special_level_cubo::meet_level_key>("collectible"),
            eng::contact<&special_level_cubo::meet_star_token>("star_token"))

namespace {

const eng::KindName loose_block{"special_level_attacherA"};

// Where the formation differs from the player cube: its depth is its own,
// its counted move plays the slide at full gain, it stops on (and wears)
// walls that are not solid without asking them for new art, and its light
// is cut once a step, at its end.
constexpr cube_rules kFormation{.depth_from_y = false,
                                .counted_move_gain = 1,
                                .stops_on_open_walls = true,
                                .wear_redraws_wall = false,
                                .light_in_step = false,
                                .meets_mechanisms = false};

// The plain sprite of each view, the look while no edge slot is live; the
// joined art replaces it otherwise (special/formation_art.h).
constexpr view_looks kPlainLooks{{
    {"spr_cubo_player", "spr_cubo_player", 1},
    {"spr_blue_block_2D_HD", "spr_72x72_colision_mask", rules::hd_scale},
    {"spr_blue_block_HD", "spr_72x72_colision_mask", rules::hd_scale},
}};

// The look it is made with, until its first view change.
constexpr view_looks kCreationLooks{{
    {"spr_special_level_cubo_positionE", nullptr, 1},
    {"spr_blue_block_2D_HD", "spr_72x72_colision_mask", rules::hd_scale},
    {"spr_blue_block_HD", "spr_72x72_colision_mask", rules::hd_scale},
}};

double cell_px(double cells) { return cells * rules::cell; }

}  // namespace

const cube_rules& special_level_cubo::rules() const { return kFormation; }
const view_looks& special_level_cubo::looks() const { return kPlainLooks; }

// ------------------------------------------------------------------ creation

void special_level_cubo::on_create() {
    attached_cubos.assign(10, 0);
    for (int k = 1; k <= 9; ++k) {
        auto* s = eng::create<special_level_attacherB>(formation::parked_x(k), formation::parked_y(k));
        if (k == 5) {
            eng::destroy(s);
            continue;
        }
        s->my_position = k;
        attached_cubos[static_cast<size_t>(k)] = s->id;
    }
    keys.reset();
    level_finished = 0;
    can_change_perspective = 1;
    dont_count_move = movement_timer = check_for_new_attacherB = check_sprites = 0;
    Move = 0;
    break_walls = 1;
    shoot_walls = 1;
    on_transport = leave_transport = 0;
    leave_transport_time = leave_transport_timer = 6;
    made_ = false;
    cube_body::on_create();  // the snap, the goal's count and the look it starts in
    made_ = true;
    frame = 0;
    frame_speed = 0;
    Resize = 0;
}

// ------------------------------------------------------------------ the formation

special_level_attacherB* special_level_cubo::slot(int k) const {
    if (k < 1 || k > 9 || k == 5 || k >= static_cast<int>(attached_cubos.size())) return nullptr;
    eng::Instance* p = eng::world().find(attached_cubos[static_cast<size_t>(k)]);
    return p && p->is<special_level_attacherB>() ? static_cast<special_level_attacherB*>(p) : nullptr;
}

bool special_level_cubo::live(int k) const {
    const special_level_attacherB* s = slot(k);
    return s && s->activated == 1;
}

void special_level_cubo::replace_formation() {
    for (int k : formation::kSlots) {
        special_level_attacherB* s = slot(k);
        if (!s || s->activated != 1) continue;
        const formation::cell& c = formation::kCells[static_cast<size_t>(k)];
        s->gravity = 0;
        s->set_velocity(0, 0);
        s->x = x + cell_px(c.dx);
        s->y = y + cell_px(c.dy);
    }
}

void special_level_cubo::art_pass(double view) { formation_art_pass(*this, view); }

void special_level_cubo::tell_slots_stopped() {
    for (int k : formation::kSlots)
        if (special_level_attacherB* s = slot(k)) s->collided = 1;
}

void special_level_cubo::attach(int k) {
    special_level_attacherB* s = slot(k);
    if (!s) return;
    s->activated = 1;
    const formation::cell& c = formation::kCells[static_cast<size_t>(k)];
    eng::create<special_level_attacherA_destroyer>(x + cell_px(c.dx), y + cell_px(c.dy));
    check_sprites = 1;
    check_for_new_attacherB = 1;
}

// ------------------------------------------------------------------ the step

void special_level_cubo::on_step() {
    if (check_for_new_attacherB == 1) {
        replace_formation();
        check_for_new_attacherB = 0;
    }
    if (check_sprites == 1) {
        art_pass(HD);
        check_sprites = 0;
    }
    if (movement_timer > 0) movement_timer -= 1;
    if (Resize == 1) {
        apply_view();
        Resize = 0;
    }
    if (HD == 2) set_depth_in_2_5d();
    count_leave_transport(on_transport, leave_transport, leave_transport_timer, leave_transport_time);
    cap_speed(*this);
    if (vspeed != 0) eng::create(cubo_player_particle, middle_x(*this), middle_y(*this));
    if (hspeed != 0) eng::create(cubo_player_particle, middle_x(*this), middle_y(*this));
    ask_restart_when_outside(*this);
    keys.rearm(*this);
}

// The plain sprite of the view, the joined art over it, and the depth of the
// flat views.
void special_level_cubo::apply_view() {
    if (HD < 0 || HD > 2) return;
    const size_t v = core::whole_or<size_t>(HD, 0);
    if (!made_) {
        wear_look(*this, kCreationLooks[v]);
        return;
    }
    sprite = eng::assets::sprite(kPlainLooks[v].sprite);
    frame = 0;
    frame_speed = 0;
    art_pass(HD);
    if (HD != 2) depth = 0;
}

// Lower rows draw over higher ones, as if each block at rest had its own -y.
void special_level_cubo::set_depth_in_2_5d() {
    depth = -y;
    for (int k : formation::kSlots) {
        special_level_attacherB* s = slot(k);
        if (!s || s->activated != 1) continue;
        s->depth = depth - cell_px(formation::kCells[static_cast<size_t>(k)].dy);
    }
}

void special_level_cubo::on_end_step() {
    size = rules::cube_light;
    cut_light(*this, size);
}

// ------------------------------------------------------------------ input

// The keys are gated in the key handler; the pad's moves come here too.
bool special_level_cubo::may_move() const { return level_finished == 0 && movement_timer == 0; }

// Counted only when the cube's next cell holds neither a wall nor a loose
// block, and no live slot but the one behind the cube has a wall ahead. A
// wall worn to 0 counts as gone, as for the player: it breaks in its own step
// of this same step, before the formation moves.
bool special_level_cubo::move_counts(double dir) {
    const double ax = eng::lengthdir_x(rules::cell, dir), ay = eng::lengthdir_y(rules::cell, dir);
    dont_count_move = 0;
    if (wall_stands_on(x + ax, y + ay)) dont_count_move = 1;
    for (int k : formation::kSlots) {
        const special_level_attacherB* s = slot(k);
        if (s && s->activated == 1 && wall_stands_on(s->x + ax, s->y + ay)) dont_count_move = 1;
    }
    return !wall_stands_at(*this, x + ax, y + ay) &&
           eng::place_empty(*this, x + ax, y + ay, loose_block) && dont_count_move == 0;
}

// The live slots slide with the cube; those with nothing of the formation
// ahead of them lead, and probe the cell ahead once the formation stops.
void special_level_cubo::moved(bool) {
    const double dir = gravity_direction;
    const double h = std::round(eng::lengthdir_x(1, dir)), v = std::round(eng::lengthdir_y(1, dir));
    for (int k : formation::kSlots) {
        special_level_attacherB* s = slot(k);
        if (!s || s->activated != 1) continue;
        pull_toward(*s, dir);
        s->collided = 0;
        s->can_collide = 0;
        s->hit_hdirection = h;
        s->hit_vdirection = v;
    }
    for (int k : formation::kSlots) {
        special_level_attacherB* s = slot(k);
        if (!s || s->activated != 1) continue;
        const formation::cell& c = formation::kCells[static_cast<size_t>(k)];
        const int ahead = formation::cell_at(c.dx + h, c.dy + v);
        if (ahead != 5 && !(ahead != 0 && live(ahead))) s->can_collide = 1;
    }
}

void special_level_cubo::on_key_press(eng::Key k) {
    using rules::Platform;
    const bool keyboard = on_platform(Platform::keyboard_mouse);
    if (move_key_direction(k) >= 0) {
        if (keyboard) start_move(k);
    } else if (move_key_alias(k) != eng::Key::None) {
        if (keyboard) on_key_press(move_key_alias(k));
    } else if (k == eng::Key::Q || k == eng::Key::E) {
        if (keyboard) change_view(k == eng::Key::Q ? -1 : 1);
    } else if (k == eng::Key::Space) {
        if (keyboard) shoot();
    } else if (k == eng::Key::Enter) {
        if (keyboard) open_pause();
    } else if (k == eng::Key::Escape) {
        on_key_press(eng::Key::Enter);
    } else if (k == eng::Key::M) {
        if (on_platform(Platform::gamepad)) open_pause();
    }
}

void special_level_cubo::on_mouse(eng::MouseEvent e) {
    if (e == eng::MouseEvent::GlobalLeftPressed && on_platform(rules::Platform::keyboard_mouse)) shoot();
}

void special_level_cubo::shoot() {
    if (level_finished == 0 && Move == 0 && may_shoot(shoot_walls)) fire_shot(*this);
}

void special_level_cubo::open_pause() {
    if (level_finished != 0 || eng::exists(names::level_opening_dialog) ||
        eng::exists(names::pause) || eng::exists<fade_in>())
        return;
    eng::create(names::pause, eng::world().room_width() / 2, eng::world().room_height() / 2);
}

void special_level_cubo::change_view(double by) {
    if (level_finished == 0 && can_change_perspective == 1 && core_data().MODE == 1)
        switch_formation_view(*this, by);
}

// ------------------------------------------------------------------ contacts

void special_level_cubo::stopped_against(eng::Instance& by, bool wall) {
    if (wall) {
        check_sprites = 1;
        movement_timer = 2;
        replace_formation();
        tell_slots_stopped();
        return;
    }
    replace_formation();
    // The block joins the edge on the side it was met.
    const double dx = by.x == x ? 0 : (by.x < x ? -1 : 1);
    const double dy = by.y == y ? 0 : (by.y < y ? -1 : 1);
    const int k = (dx == 0) != (dy == 0) ? formation::cell_at(dx, dy) : 0;
    if (special_level_attacherB* s = slot(k)) {
        s->activated = 1;
        s->x = x + cell_px(dx);
        s->y = y + cell_px(dy);
    }
    check_sprites = 1;
    tell_slots_stopped();
    movement_timer = 2;
    eng::destroy(&by);
}

void special_level_cubo::meet_loose_block(eng::Instance& block) { meet_block(block); }

void special_level_cubo::meet_level_key(eng::Instance& key) {
    if (keys.touch_key()) formation_takes_key(key, key.x, key.y);
}

void special_level_cubo::meet_star_token(eng::Instance& token) {
    if (keys.touch_token(token)) formation_takes_token(token);
}

void special_level_cubo::describe(eng::FieldVisitor& f) {
    f("attached_cubos", attached_cubos);
    f("Move", Move);
    f("movement_timer", movement_timer);
    f("check_for_new_attacherB", check_for_new_attacherB);
    f("check_sprites", check_sprites);
    f("HD", HD);
    f("Resize", Resize);
    f("level_finished", level_finished);
    f("can_change_perspective", can_change_perspective);
    f("dont_count_move", dont_count_move);
    f("break_walls", break_walls);
    f("shoot_walls", shoot_walls);
    describe_transport(f);
    keys.describe(f);
    f("size", size);
}
