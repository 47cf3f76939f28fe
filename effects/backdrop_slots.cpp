#include "effects/backdrop_slots.h"

#include <array>

#include "core/core_data.h"
#include "core/rules.h"
#include "effects/star_field.h"
#include "effects/world_bands.h"
#include "engine/world/world.h"

namespace {

constexpr std::array<backdrop_member, 3> kBackdrops{{
    // kind                  progress  offset  alone  stars
    {"bg_intro",             false,    false,  false, false},
    {"bg_title_screen",      true,     true,   true,  false},
    {"options_bg_and_stars", true,     true,   true,  true},
}};

constexpr double kDrift = -0.25;  // pixels a step, up and to the left

// The slot of the world of the player's progress, or -1 for none.
int progress_slot() {
    const int w = world_of_progress(core_data().number_levels_unlocked);
    return w > 0 ? w : -1;
}

}  // namespace

void show_backdrop_slot(int s, bool random_offset, bool alone) {
    if (s < 0 || s >= eng::kBackgroundSlots) return;
    eng::World& w = eng::world();
    eng::BackgroundLayer& b = w.background(s);
    b.alpha = 1;
    b.xscale = b.yscale = rules::hd_scale;
    b.hspeed = b.vspeed = kDrift;
    if (random_offset) {
        b.x = w.random(w.room_width());
        b.y = w.random(w.room_height());
    }
    if (alone)
        for (int other = 0; other < eng::kBackgroundSlots; ++other) w.background(other).visible = other == s;
}

ENGINE_FAMILY(backdrop_setter, eng::Instance, kBackdrops)

void backdrop_setter::show() {
    const backdrop_member& m = member();
    const int slot = m.progress_world ? progress_slot() : 0;
    if (slot >= 0) show_backdrop_slot(slot, m.random_offset, m.alone);
}

void backdrop_setter::on_create() {
    visible = false;
    do_once = 1;
    show();
    if (member().star_field && progress_slot() > 0) make_star_field(progress_slot());
}

// The first step comes before the room's first frame, so what it draws is
// what shows.
void backdrop_setter::on_step() {
    if (do_once != 1) return;
    show();
    do_once = 0;
}

void backdrop_setter::describe(eng::FieldVisitor& f) { f("do_once", do_once); }
