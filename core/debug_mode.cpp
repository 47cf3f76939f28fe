#include "core/debug_mode.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "core/checked.h"
#include "core/debug_readouts.h"
#include "core/formation_query.h"
#include "core/rules.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "names/level.h"
#include "names/special.h"

ENGINE_KIND(screenshot_taker, eng::Instance)

namespace {

// The level's kinds live in the subsystems above; they are met by name.

// A chord key down adds one to the count of keys held, a release takes one.
bool chord_key(eng::Key k) { return k == eng::Key::K || k == eng::Key::J || k == eng::Key::Z; }
constexpr double kChordKeys = 3;
constexpr double kCharge = 100;     // moves and walls charged for a finish by key 5
constexpr double kDiscount = 1000;  // taken off by keys 2 and 3

void toggle(CoreData& core) {
    if (core.Debug == 0) {
        core.Debug = 1;
        eng::create<screenshot_taker>(0, 0);
    } else if (core.Debug == 1) {
        core.Debug = 0;
        eng::destroy_all<screenshot_taker>();
    }
}

void add_to_records(const eng::FieldName<double>& count, double by) {
    eng::for_each(names::level_records, [&](eng::Instance& r) { *count.in(r) += by; });
}

void place_every(const eng::Kind* k, double x, double y) {
    eng::for_each(k, [&](eng::Instance& i) {
        i.x = x;
        i.y = y;
    });
}

// The goal stands at the centre of its cell, the cubes at their cell's
// corner: a cube on the goal stands half a cell up and to the left of it.
void cubes_onto_goal() {
    const eng::Instance* g = eng::first(names::cubo_goal);
    if (!g) return;
    const double x = g->x - rules::cell / 2, y = g->y - rules::cell / 2;
    if (eng::exists(names::cubo_player)) {
        for (const eng::Kind* k : {&names::cubo_player.get(), &names::cubo_copycat.get(),
                                   &names::cubo_inverted_copycat.get()})
            place_every(k, x, y);
        add_to_records(names::level_records_player_number_moves, kCharge);
        add_to_records(names::level_records_player_number_blocks_destroyed, kCharge);
    }
    if (eng::Instance* cube = eng::first(names::special_level_cubo)) {
        cube->x = x;
        cube->y = y;
        core::make_formation_live(*cube);
        add_to_records(names::level_records_player_number_moves, kCharge);
        add_to_records(names::level_records_player_number_blocks_destroyed, kCharge);
    }
}

void key_to_cube() {
    if (!eng::exists(names::collectible)) return;
    if (const eng::Instance* p = eng::first(names::cubo_player))
        place_every(names::collectible, p->x, p->y);
    if (const eng::Instance* c = eng::first(names::special_level_cubo))
        place_every(names::collectible, c->x, c->y);
}

struct debug_key {
    eng::Key key;
    void (*act)();
};

constexpr debug_key kDebugKeys[] = {
    {eng::Key::Num8, [] { eng::create<CHECKcurrent_level>(0, 0); }},
    {eng::Key::Num7, [] { eng::create<CHECKnumber_levels_unlocked>(0, 0); }},
    {eng::Key::Num5, cubes_onto_goal},
    {eng::Key::Num3,
     [] { add_to_records(names::level_records_player_number_blocks_destroyed, -kDiscount); }},
    {eng::Key::Num2, [] { add_to_records(names::level_records_player_number_moves, -kDiscount); }},
    {eng::Key::Num1, key_to_cube},
};

}  // namespace

void debug_key_press(CoreData& core, eng::Key k) {
    if (chord_key(k)) {
        core.activate_debug_mode_variable += 1;
        if (k == eng::Key::J && core.activate_debug_mode_variable == kChordKeys) toggle(core);
        return;
    }
    if (core.Debug != 1) return;
    for (const debug_key& d : kDebugKeys)
        if (d.key == k) d.act();
}

void debug_key_release(CoreData& core, eng::Key k) {
    if (chord_key(k)) core.activate_debug_mode_variable -= 1;
}

// ------------------------------------------------------------------ screenshots

std::filesystem::path screenshot_path(double n) {
    return std::filesystem::current_path() / "Screenshots" /
           ("Screenshot_" + core::whole_text(n) + ".png");
}

// It stays from room to room while the mode is on.
void screenshot_taker::on_create() {
    persistent = true;
    visible = false;
    screenshot_number = 0;
}

void screenshot_taker::on_key_press(eng::Key k) {
    if (k != eng::Key::P) return;
    std::error_code ec;
    std::filesystem::create_directories(screenshot_path(0).parent_path(), ec);
    if (ec)
        std::fprintf(stderr, "cubo: cannot make the folder %s: %s\n",
                     screenshot_path(0).parent_path().string().c_str(), ec.message().c_str());
    eng::world().save_frame(screenshot_path(screenshot_number).string());
    screenshot_number += 1;
}

void screenshot_taker::describe(eng::FieldVisitor& f) { f("screenshot_number", screenshot_number); }
