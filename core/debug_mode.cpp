#include "core/debug_mode.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "core/checked.h"
#include "core/debug_readouts.h"
#include "core/formation_query.h"
#include "core/rules.h"
#include "engine/names.h"
#include "engine/world.h"

ENGINE_KIND(screenshot_taker, eng::Instance)

namespace {

// The level's kinds live in the subsystems above; they are met by name.
const eng::KindName player_cube{"cubo_player"};
const eng::KindName yellow_copycat{"cubo_copycat"};
const eng::KindName red_copycat{"cubo_inverted_copycat"};
const eng::KindName goal{"cubo_goal"};
const eng::KindName level_key{"collectible"};
const eng::KindName records{"level_records"};
const eng::FieldName<double> moves{records, "player_number_moves"};
const eng::FieldName<double> blocks{records, "player_number_blocks_destroyed"};
const eng::KindName formation_cube{"special_level_cubo"};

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
    eng::for_each(records, [&](eng::Instance& r) { *count.in(r) += by; });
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
    const eng::Instance* g = eng::first(goal);
    if (!g) return;
    const double x = g->x - rules::cell / 2, y = g->y - rules::cell / 2;
    if (eng::exists(player_cube)) {
        for (const eng::Kind* k : {&player_cube.get(), &yellow_copycat.get(), &red_copycat.get()})
            place_every(k, x, y);
        add_to_records(moves, kCharge);
        add_to_records(blocks, kCharge);
    }
    if (eng::Instance* cube = eng::first(formation_cube)) {
        cube->x = x;
        cube->y = y;
        core::make_formation_live(*cube);
        add_to_records(moves, kCharge);
        add_to_records(blocks, kCharge);
    }
}

void key_to_cube() {
    if (!eng::exists(level_key)) return;
    if (const eng::Instance* p = eng::first(player_cube)) place_every(level_key, p->x, p->y);
    if (const eng::Instance* c = eng::first(formation_cube)) place_every(level_key, c->x, c->y);
}

struct debug_key {
    eng::Key key;
    void (*act)();
};

constexpr debug_key kDebugKeys[] = {
    {eng::Key::Num8, [] { eng::create<CHECKcurrent_level>(0, 0); }},
    {eng::Key::Num7, [] { eng::create<CHECKnumber_levels_unlocked>(0, 0); }},
    {eng::Key::Num5, cubes_onto_goal},
    {eng::Key::Num3, [] { add_to_records(blocks, -kDiscount); }},
    {eng::Key::Num2, [] { add_to_records(moves, -kDiscount); }},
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
