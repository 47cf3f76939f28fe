#include "level/fade_out.h"

#include "engine/assets/assets.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/fade_in.h"
#include "names/levelselect.h"

ENGINE_KIND(fade_out, eng::Instance)
ENGINE_KIND(Opening_Panels, eng::Instance)

namespace {

// Is this room the level select? Its controller marks it; named, so the
// reveal needs none of the level select's code.

bool in_level_select() { return eng::exists(names::level_select); }

}  // namespace

void fade_out::on_create() {
    fade_in_timer = 0;
    cover_room(*this);
    alpha = 1;
}

void fade_out::on_step() {
    fade_in_timer += 1;
    if (fade_in_timer == 45 && !in_level_select()) {
        eng::World& w = eng::world();
        eng::create<Opening_Panels>(w.room_width() / 2, w.room_height() / 2 - 1);
        eng::create<Opening_Panels>(w.room_width() / 2, w.room_height() / 2 + 1);
    }
    if (fade_in_timer > 45) {
        alpha -= 0.02;
        if (alpha < 0) eng::destroy(this);
    }
}

void fade_out::describe(eng::FieldVisitor& f) { f("fade_in_timer", fade_in_timer); }

// The panel art is one room-sized sheet whose origin is the middle of its lower
// edge: the upper panel covers the room's upper half, and the lower one, turned
// over, its lower half.
void Opening_Panels::on_create() {
    sprite = eng::assets::sprite("spr_opening_panels");
    eng::World& w = eng::world();
    const double sw = sprite && sprite->w > 0 ? sprite->w : 1;
    const double sh = sprite && sprite->h > 0 ? sprite->h : 1;
    xscale = w.room_width() / sw;
    yscale = w.room_height() / sh;
    if (y > w.room_height() / 2) yscale = -yscale;
    depth = -1000000 + 0.5;  // just behind the overlay
}

void Opening_Panels::on_step() {
    const double H = eng::world().room_height();
    if (y < H / 2) {
        gravity = 0.4;
        gravity_direction = 90;
        if (y < -H) eng::destroy(this);
    } else if (y > H / 2) {
        gravity = 0.4;
        gravity_direction = 270;
        if (y > 2 * H) eng::destroy(this);
    }
}
