/*
 * Chooses one background slot from the current level, hides the others and sets it drifting from a
 * random offset. This happens at creation and again on the first step, which draws a new offset;
 * do_once then stops further passes.
 */
#include "special/bg_cutscene.h"

#include <cmath>

#include "core/core_data.h"
#include "core/rules.h"
#include "engine/world/world.h"

ENGINE_KIND(bg_cutscene, eng::Instance)

namespace {

constexpr double kDrift = -0.25;

void show_backdrop() {
    const int layer = cutscene_backdrop_layer(core_data().current_level);
    if (layer < 0) return;
    eng::World& w = eng::world();
    for (int l = 0; l < eng::kBackgroundSlots; ++l) w.background(l).visible = false;
    eng::BackgroundLayer& b = w.background(layer);
    b.visible = true;
    b.alpha = 1;
    b.x = w.random(std::floor(w.room_width()));
    b.y = w.random(std::floor(w.room_height()));
    b.xscale = b.yscale = rules::hd_scale;
    b.hspeed = b.vspeed = kDrift;
}

}  // namespace

// With ten levels per world, 1 to 9 give 1 and 11 to 19 give 2; tenth levels and those past 69
// give -1, which leaves the room's backgrounds untouched.
int cutscene_backdrop_layer(double level) {
    if (level < rules::levels_per_world) return 1;
    for (int world = 2; world <= 7; ++world) {
        const double tenth = world * rules::levels_per_world;
        if (level > tenth - rules::levels_per_world && level < tenth) return world;
    }
    return -1;
}

void bg_cutscene::on_create() {
    do_once = 1;
    show_backdrop();
}

void bg_cutscene::on_step() {
    if (do_once != 1) return;
    show_backdrop();
    do_once = 0;
}

void bg_cutscene::describe(eng::FieldVisitor& f) { f("do_once", do_once); }
