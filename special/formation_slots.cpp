#include "special/formation_slots.h"

#include "core/rules.h"
#include "engine/assets/assets.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/collectible.h"
#include "level/light_cut.h"
#include "level/slide.h"
#include "special/formation.h"
#include "special/special_level_cubo.h"
#include "special/star_tokens.h"
#include "names/effects.h"

ENGINE_KIND(special_level_attacherA, eng::Instance)
ENGINE_KIND(special_level_attacherB, eng::Instance,
            eng::contact<&special_level_attacherB::meet_wall>("cubo_wall_master"),
            eng::contact<&special_level_attacherB::meet_loose_block>(),
            eng::contact<&special_level_attacherB::meet_level_key>(),
            eng::contact<&special_level_attacherB::meet_star_token>())
ENGINE_KIND(special_level_attacherB_hit_auxiliar, eng::Instance,
            eng::contact<&special_level_attacherB_hit_auxiliar::meet_loose_block>(),
            eng::contact<&special_level_attacherB_hit_auxiliar::meet_wall>("cubo_wall_master"))
ENGINE_KIND(special_level_attacherA_destroyer, eng::Instance,
            eng::contact<&special_level_attacherA_destroyer::meet_loose_block>())

namespace {

const formation::cell& cell_of(double k) { return formation::kCells[static_cast<size_t>(k)]; }
double px(double cells) { return cells * rules::cell; }

// A loose block stands on cell k of the formation at the cube: cell 1 asks
// whether one covers the cell's point, the others whether one meets the
// cube's mask placed there.
bool loose_block_on(const special_level_cubo& cube, int k) {
    const formation::cell& c = cell_of(k);
    const double cx = cube.x + px(c.dx), cy = cube.y + px(c.dy);
    if (k == 1) return eng::instance_at(cx, cy, &special_level_attacherA::kind()) != nullptr;
    return eng::place_meeting(cube, cx, cy, &special_level_attacherA::kind()) != nullptr;
}

}  // namespace

void sweep_formation(special_level_cubo& cube, const int* cells, int count) {
    for (int i = 0; i < count; ++i) {
        const int k = cells[i];
        const formation::cell& c = cell_of(k);
        if (loose_block_on(cube, k) && !cube.live(k) && (cube.live(c.first) || cube.live(c.second)))
            cube.attach(k);
    }
}

// ------------------------------------------------------------------ the loose block

void special_level_attacherA::on_create() {
    mask = eng::assets::sprite("spr_72x72_colision_mask");
    sprite = eng::assets::sprite("spr_special_level_cubo_HD_attacher");
    frame_speed = 0;
    xscale = yscale = rules::hd_scale;
    depth = -y;
    solid = true;
}

void special_level_attacherA::on_end_step() { cut_light(*this, rules::cube_light); }

// ------------------------------------------------------------------ the slot

void special_level_attacherB::on_create() {
    sprite = eng::assets::sprite("spr_special_level_cubo_attacher");
    mask = eng::assets::sprite("spr_12x12_colision_mask");
    frame_speed = 0;
    my_position = activated = can_collide = collided = 0;
    break_walls = 1;
    keys.reset();
}

special_level_cubo* special_level_attacherB::cube() const { return eng::first<special_level_cubo>(); }

void special_level_attacherB::on_step() {
    frame_speed = 0;
    cap_speed(*this);
    if (can_collide == 1 && collided == 1) drop_probes();
    keys.rearm(*this);
}

// One probe on the cell ahead for a wall there, one for a loose block.
void special_level_attacherB::drop_probes() {
    const double ax = x + px(hit_hdirection), ay = y + px(hit_vdirection);
    if (eng::instance_at(ax, ay, wall_kind)) eng::create<special_level_attacherB_hit_auxiliar>(ax, ay);
    if (eng::instance_at(ax, ay, &special_level_attacherA::kind()))
        eng::create<special_level_attacherB_hit_auxiliar>(ax, ay);
    can_collide = 0;
    collided = 0;
}

void special_level_attacherB::on_end_step() {
    size = rules::cube_light;
    cut_light(*this, size);
}

// What every stop of a slot begins with: the move lock, the news to every
// slot (this one drops no probe of its own), and the slot at rest, flush.
void special_level_attacherB::begin_stop(special_level_cubo* c) {
    if (c) {
        c->movement_timer = 2;
        c->tell_slots_stopped();
    }
    collided = 0;
    can_collide = 0;
    slide_stop(*this);
    eng::create(names::camera_shake_soft, x, y);
}

void special_level_attacherB::bring_cube_here(special_level_cubo& c) {
    c.Move = 0;
    c.gravity = 0;
    c.set_velocity(0, 0);
    const formation::cell& cell = cell_of(my_position);
    c.x = x - px(cell.dx);
    c.y = y - px(cell.dy);
    c.replace_formation();
}

// A slot stops only on a solid wall it runs into while it moves: one resting
// in a wall (as a ride or the goal may leave it), or passing a raised or sunk
// wall of the 2.5D view, stops nothing.
void special_level_attacherB::meet_wall(eng::Instance& wall) {
    if (!wall.solid || !moving() || overlaps_at(xprevious, yprevious, wall)) return;
    special_level_cubo* c = cube();
    begin_stop(c);
    if (break_walls == 1) wear_wall(wall, false);
    if (!c) return;
    c->check_sprites = 1;
    bring_cube_here(*c);
}

void special_level_attacherB::meet_loose_block(special_level_attacherA& block) {
    if (!moving()) return;
    special_level_cubo* c = cube();
    begin_stop(c);
    if (!c) return;
    bring_cube_here(*c);
    static constexpr int kCorners[] = {1, 3, 7, 9};
    sweep_formation(*c, kCorners, 4);
    // A corner that met a block 12 px inward on its row or its column fills
    // the edge of that row or column.
    const formation::cell& me = cell_of(my_position);
    if (me.corner) {
        const int row_edge = formation::cell_at(0, me.dy), column_edge = formation::cell_at(me.dx, 0);
        if (block.x == x - px(me.dx) && !c->live(row_edge)) c->attach(row_edge);
        if (block.y == y - px(me.dy) && !c->live(column_edge)) c->attach(column_edge);
    }
    c->check_sprites = 1;
    c->check_for_new_attacherB = 1;
}

void special_level_attacherB::meet_level_key(collectible& key) {
    if (keys.touch_key()) formation_takes_key(key, x, y);
}

void special_level_attacherB::meet_star_token(star_token& token) {
    if (keys.touch_token(token)) formation_takes_token(token);
}

void special_level_attacherB::describe(eng::FieldVisitor& f) {
    f("my_position", my_position);
    f("activated", activated);
    f("can_collide", can_collide);
    f("collided", collided);
    f("hit_hdirection", hit_hdirection);
    f("hit_vdirection", hit_vdirection);
    f("break_walls", break_walls);
    keys.describe(f);
    f("size", size);
}

// ------------------------------------------------------------------ the probe

// A cell's box, so that it meets what stands on the cell it is made on.
void special_level_attacherB_hit_auxiliar::on_create() {
    mask = eng::assets::sprite("spr_12x12_colision_mask");
    visible = false;
}

// It lives for the step it is made in.
void special_level_attacherB_hit_auxiliar::on_end_step() { eng::destroy(this); }

void special_level_attacherB_hit_auxiliar::meet_loose_block(special_level_attacherA&) {
    if (special_level_cubo* c = eng::first<special_level_cubo>()) {
        static constexpr int kAll[] = {1, 2, 3, 4, 6, 7, 8, 9};
        sweep_formation(*c, kAll, 8);
        c->replace_formation();
    }
    eng::destroy(this);
}

void special_level_attacherB_hit_auxiliar::meet_wall(eng::Instance& wall) {
    wear_wall(wall, false);
    eng::destroy(this);
}

// ------------------------------------------------------------------ the cell clearer

// The loose block of the new cell goes at once, before the slot made live
// there meets it.
void special_level_attacherA_destroyer::on_create() {
    mask = eng::assets::sprite("spr_12x12_colision_mask");
    visible = false;
    if (eng::Instance* b = eng::place_meeting(*this, x, y, &special_level_attacherA::kind()))
        meet_loose_block(static_cast<special_level_attacherA&>(*b));
}

void special_level_attacherA_destroyer::meet_loose_block(special_level_attacherA& block) {
    eng::destroy(&block);
    eng::destroy(this);
}
