// The pad in the play of a level: Start or Back opens the pause, the
// shoulders step the view, and the four directions start the cubes and a
// steered wall and the formation cube, each kind of piece with its own pair of
// stick latches.
#include <algorithm>
#include <vector>

#include "core/core_data.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "input/gamepad_handler.h"
#include "input/pad_blocks.h"
#include "input/pad_reader.h"
#include "input/steered_wall.h"
#include "mechanisms/controlable_wall.h"
#include "level/copycat.h"
#include "level/cubo_player.h"
#include "level/fade_in.h"
#include "level/level_records.h"
#include "level/view_switch.h"
#include "pause/pause.h"
#include "special/special_level_cubo.h"
#include "special/star_tokens.h"
#include "names/pause.h"

namespace {

const eng::KindName yellow{"cubo_copycat", &copycat_body::kind};
const eng::KindName red{"cubo_inverted_copycat", &copycat_body::kind};

// The pause opens at most once: each opening first looks for one.
void open_pause() {
    if (eng::exists(names::level_opening_dialog) || eng::exists<class pause>() ||
        eng::exists<fade_in>())
        return;
    eng::create<class pause>(eng::world().room_width() / 2, eng::world().room_height() / 2);
}

// The stages of one direction, in their order: which latch each keeps
// (gamepad_handler::latches) and what it drives.
struct move_stage {
    int latch;
    const eng::Kind* (*kind)();
    void (*serve)(eng::Instance&, double angle);
};

void move_cube(eng::Instance& i, double angle) { static_cast<cube_body&>(i).pad_move(angle); }

const move_stage kStages[] = {
    {1, [] { return &cubo_player::kind(); }, move_cube},
    {2, [] { return &yellow.get(); }, move_cube},
    {3, [] { return &red.get(); }, move_cube},
    {4, [] { return &controlable_wall::kind(); }, steer_wall},
};

constexpr int kFormationLatch = 5;

// A taken star token holds its counter down on every pad direction the
// formation's stage serves (the tokens' own answer to a key, on the pad),
// once for each counter, whether or not anything moves.
void star_compensation() {
    level_records* records = eng::first<level_records>();
    if (!records) return;
    std::vector<double level_records::*> counters;
    eng::for_each<star_token>([&](star_token& t) {
        if (t.activated == 1 && std::find(counters.begin(), counters.end(), t.member().counter) == counters.end())
            counters.push_back(t.member().counter);
    });
    for (double level_records::*c : counters) records->*c -= 1;
}

// The formation's stage: its latch is taken (and the push used up) only
// while a formation cube stands, but the compensation follows any free latch.
void formation_stage(double& latch, const direction_row& r) {
    if (latch != 0) return;
    if (eng::exists<special_level_cubo>()) {
        latch = r.sign;
        eng::for_each<special_level_cubo>([&](special_level_cubo& s) { s.pad_move(r.angle); });
    }
    star_compensation();
}

}  // namespace

void pad_pause_request(const pad_reader& pad) {
    if (!pad.pressed(pad_start) && !pad.pressed(pad_back)) return;
    eng::for_each<cubo_player>([](cubo_player&) { open_pause(); });
    eng::for_each<special_level_cubo>([](special_level_cubo& s) { s.open_pause(); });
}

// L1 first, then R1: both in one step land where they began (or on 1 from 0).
void pad_view_mode(const pad_reader& pad) {
    if (core_data().MODE != 1) return;
    for (auto [button, by] : {std::pair{pad_l1, -1.0}, std::pair{pad_r1, 1.0}}) {
        if (!pad.pressed(button)) continue;
        eng::for_each<cubo_player>([by = by](cubo_player& p) {
            if (p.can_change_perspective == 1) switch_view(p, by);
        });
        eng::for_each<special_level_cubo>([by = by](special_level_cubo& s) { s.change_view(by); });
    }
}

void pad_moves(gamepad_handler& h, const pad_reader& pad) {
    for (const direction_row& r : pad_directions) {
        if (!pad.gives(r)) continue;
        for (const move_stage& st : kStages) {
            const eng::Kind* k = st.kind();
            if (!take_direction(*h.latches(r.vertical, st.latch), pad, r, eng::exists(k))) continue;
            eng::for_each(k, [&](eng::Instance& i) { st.serve(i, r.angle); });
        }
        formation_stage(*h.latches(r.vertical, kFormationLatch), r);
    }
}
