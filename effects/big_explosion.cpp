/*
 * Runs the large explosion body from creation to removal. Creation sets off the flash, streaks and
 * debris; each step then turns, enlarges and fades the body, and the end step cuts a light sized
 * by its current alpha. The art set is looked up anew from CoreData at every step.
 */
#include "effects/big_explosion.h"

#include "core/core_data.h"
#include "effects/debris.h"
#include "effects/effect_point.h"
#include "effects/flash.h"
#include "effects/streaks.h"
#include "engine/world/world.h"
#include "level/light_cut.h"

ENGINE_KIND(Explosion_Big, eng::Instance)

namespace {

// The art set of the game being played: 0 the classic one (the second game),
// 1 high definition (the main game).
struct art_set {
    double alpha, fade;
    bool high_definition_debris;
};
// Alpha falls below 0 on step 77 for the classic set (0.5 - 77 x 0.0065 = -0.0005) and on step 17
// for the other (1 - 17 x 0.06 = -0.02).
constexpr art_set kClassic{0.5, 0.0065, false}, kHighDefinition{1, 0.06, true};

// Null for a Version_QZ other than 0 or 1, so callers must test the result.
const art_set* art_set_now() {
    const double set = core_data().Version_QZ;
    if (set == 0) return &kClassic;
    if (set == 1) return &kHighDefinition;
    return nullptr;
}

constexpr double kTurn = 30, kGrowth = 2.5, kBaseScale = 1.5;
constexpr double kLight = 128;  // per unit of alpha x 2

void wear_body_art(eng::Instance& i) {
    i.sprite = eng::assets::sprite("spr_Explosion_02_LD");
    i.frame = 0;
    i.frame_speed = 0.1;
}

}  // namespace

void Explosion_Big::on_create() {
    // The count includes this instance, hence the test against 1.
    const bool refused = eng::count<Explosion_Big>() > 1;
    eng::create<Flash>(x, y);
    throw_streaks(Explosion_Big_Extra_Particles::kind(), mark_x(*this), mark_y(*this));
    growth = 0;
    rotate = 0;
    rot_direction = -1;
    if (eng::world().random(1) < 0.5) rot_direction = 1;
    if (const art_set* set = art_set_now()) {
        alpha = set->alpha;
        wear_body_art(*this);
        throw_debris(mark_x(*this), mark_y(*this), set->high_definition_debris);
    }
    depth = -y + eng::world().room_height() + 1;
    if (refused) eng::destroy(this);
}

void Explosion_Big::on_step() {
    const art_set* set = art_set_now();
    if (set) wear_body_art(*this);
    rotate += rot_direction == -1 ? kTurn : rot_direction == 1 ? -kTurn : 0;
    growth += kGrowth;
    xscale = yscale = kBaseScale + growth;
    angle = rotate;
    if (set) alpha -= set->fade;
    if (alpha < 0) eng::destroy(this);
}

// Must stay in the end step: bg_lighting refills its map in its step, which could wipe an earlier
// cut. Alpha 0.5 gives a diameter of 128.
void Explosion_Big::on_end_step() {
    if (!darkness_here()) return;
    size = kLight * 2 * alpha;
    add_light(mark_x(*this), mark_y(*this), size, size);
}

void Explosion_Big::on_draw() { draw_on_cell(*this); }

void Explosion_Big::describe(eng::FieldVisitor& f) {
    f("growth", growth);
    f("rotate", rotate);
    f("rot_direction", rot_direction);
    f("size", size);
}
