// The pad's aim and shot in a level: A or a trigger fires at the reticle (a
// held trigger once), and releases a steered wall; the right stick moves the
// reticle, faster the further it is pushed; any move input lets it fade. The
// last block of every handler's step keeps one reticle while the player's
// piece stands and shots are open.
#include <algorithm>

#include "core/core_data.h"
#include "core/rules.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "input/aim_cursor.h"
#include "input/gamepad_handler.h"
#include "input/pad_blocks.h"
#include "input/pad_reader.h"
#include "input/steered_wall.h"
#include "level/cubo_player.h"
#include "special/special_level_cubo.h"

namespace {

bool shots_open() {
    return core_data().number_levels_unlocked > rules::levels_open_before_shots;
}

bool latches_free(const gamepad_handler& h) { return h.L2_pressed == 0 && h.R2_pressed == 0; }

// A shot from `piece`: every handler's trigger latches are set, and the
// reticle shows where it stands, placed.
void shoot_from(const eng::Instance& piece) {
    fire_pad_shot(piece);
    eng::for_each<gamepad_handler>([](gamepad_handler& o) { o.L2_pressed = o.R2_pressed = 1; });
    show_every_cursor();
}

void fire(gamepad_handler& h) {
    eng::for_each<cubo_player>([&](cubo_player& p) {
        if (p.Move == 0 && p.shoot_walls == 1 && shots_open() && latches_free(h)) shoot_from(p);
    });
    release_steered_walls();
    eng::for_each<special_level_cubo>([&](special_level_cubo& s) {
        if (s.level_finished == 0 && s.Move == 0 && s.shoot_walls == 1 && shots_open() && latches_free(h))
            shoot_from(s);
    });
}

// Any move input, latched or not, lets the reticle go.
bool move_input(const pad_reader& pad) {
    return std::any_of(pad_directions.begin(), pad_directions.end(),
                       [&](const direction_row& r) { return pad.gives(r); });
}

}  // namespace

void pad_aim_and_shot(gamepad_handler& h, const pad_reader& pad) {
    if (pad.pressed(pad_button_a) || pad.fire_trigger(pad_l2) || pad.fire_trigger(pad_r2)) fire(h);
    if (!pad.fire_trigger(pad_l2)) h.L2_pressed = 0;
    if (!pad.fire_trigger(pad_r2)) h.R2_pressed = 0;
    eng::for_each<gamepad_host_level_cursor>([&](gamepad_host_level_cursor& c) {
        aim_with(c, pad);
        if (move_input(pad)) c.fade_out_timer = 1;
    });
}

// One reticle while the level's piece stands (the formation cube on a
// special level, the player cube elsewhere) and shots are open. Pieces the
// pause froze count as gone, so it neither comes nor goes then.
void cursor_life_cycle() {
    if (gamepad_host_level_cursor* c = eng::first<gamepad_host_level_cursor>()) {
        const bool special = rules::is_special_level(core_data().current_level);
        if (special ? !eng::exists<special_level_cubo>() : !eng::exists<cubo_player>()) eng::destroy(c);
        return;
    }
    if ((eng::exists<cubo_player>() || eng::exists<special_level_cubo>()) && shots_open()) {
        const eng::World& w = eng::world();
        eng::create<gamepad_host_level_cursor>(w.room_width() / 2, w.room_height() / 2);
    }
}
