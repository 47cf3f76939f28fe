#include "levelselect/bg_main_menu.h"

#include <cmath>

#include "core/rules.h"
#include "engine/world/world.h"
#include "levelselect/level_select.h"

ENGINE_KIND(bg_main_menu, eng::Instance)

namespace {
// Slot w is world w's backdrop; slot 0 stays hidden in this room.
constexpr int kFirstWorldSlot = 1, kLastWorldSlot = rules::worlds(rules::main_game_levels);
constexpr double kDrift = -0.25;  // px a step, up and to the left
}  // namespace

void bg_main_menu::on_create() { apply(); }

void bg_main_menu::on_step() {
    if (re_check != 1) return;
    apply();
    re_check = 0;
}

void bg_main_menu::apply() {
    eng::World& w = eng::world();
    for (int slot = kFirstWorldSlot; slot <= kLastWorldSlot; ++slot) {
        eng::BackgroundLayer& b = w.background(slot);
        b.alpha = 1;
        b.xscale = b.yscale = rules::hd_scale;
        b.hspeed = b.vspeed = kDrift;
    }
    const level_select* s = the_level_select();
    if (!s) return;
    const double world = s->current_world;
    // Any other number leaves the slots shown as they were.
    if (!(world >= kFirstWorldSlot && world <= kLastWorldSlot) || std::floor(world) != world) return;
    w.background(0).visible = false;
    for (int slot = kFirstWorldSlot; slot <= kLastWorldSlot; ++slot) w.background(slot).visible = slot == world;
}

void bg_main_menu::describe(eng::FieldVisitor& f) { f("re_check", re_check); }
