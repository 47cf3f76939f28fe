/*
 * Works out from a few copied numbers whether the page can be turned each way, shows the answer in
 * the arrow's size and alpha, and passes pointing and clicking on to the level select. The copies
 * are taken at creation, and a page then moves each arrow's current_world along. Every step turns
 * them and the level select's btn_type into status, which the hover handler reads back. That
 * handler sets the shared cursor, not the status, so an arrow lights up at its next show_status().
 */
#include "levelselect/world_arrows.h"

#include <array>

#include "core/core_data.h"
#include "core/platform_gate.h"
#include "core/rules.h"
#include "engine/world/world.h"
#include "levelselect/level_select.h"
#include "levelselect/menu_sound.h"
#include "levelselect/record_dialog.h"

namespace {

constexpr std::array<world_arrow_member, 2> kArrows{{
    // kind                   cursor kind                        way  alpha while locked
    {"previous_world_arrow", level_select::on_previous_arrow, -1, 0},
    {"next_world_arrow", level_select::on_next_arrow, 1, 0.25},
}};

// The main game draws the high-definition arrow at 1/6; the second game its own.
struct arrow_look {
    const char* sprite;
    double scale, lit_scale;
};
// Lit is half as large again in both looks: 0.25 is 1.5 times 1/6.
constexpr arrow_look kMainGameLook{"spr_previousnext_btn_HD", rules::hd_scale, 0.25};
constexpr arrow_look kSecondGameLook{"spr_previousnext_btn", 1, 1.5};

const arrow_look& look_of(double mode) { return mode == 2 ? kSecondGameLook : kMainGameLook; }

}  // namespace

ENGINE_FAMILY(world_arrow, eng::Instance, kArrows)

void world_arrow::on_create() {
    const world_arrow_member& m = member();
    btn_type = m.btn_type;
    status = 0;
    // Without a level select the defaults stand: world 1 of 7 with one level unlocked, so neither
    // arrow is usable.
    if (const level_select* s = the_level_select()) {
        current_world = s->current_world;
        max_number_worlds = s->max_number_worlds;
        world_size = s->world_size;
        number_levels_unlocked = s->number_levels_unlocked;
    }
    MODE = core_data().MODE;
    sprite = eng::assets::sprite(look_of(MODE).sprite);
    frame = 0;
    frame_speed = 0;
    animation_on_off = 1;
    start_swing(m.way);
    // Comes last, as it reads MODE and the numbers copied above.
    show_status();
}

bool world_arrow::usable() const {
    if (member().way < 0) return current_world > 1;
    // With ten levels a world, leaving world 2 takes 21 unlocked levels: at 20, 2 * 10 < 20 fails.
    return current_world < max_number_worlds && current_world * world_size < number_levels_unlocked;
}

// Lit under the cursor, plain while the page can be turned, else dim, and
// gone at the end of the worlds that way.
void world_arrow::show_status() {
    const level_select* s = the_level_select();
    // Locked wins over the cursor, so a locked arrow never lights even when a click has put the
    // cursor on it.
    if (!usable()) status = -1;
    else status = s && s->btn_type == btn_type ? 1 : 0;

    const world_arrow_member& m = member();
    const arrow_look& look = look_of(MODE);
    const double scale = status == 1 ? look.lit_scale : look.scale;
    xscale = m.way * scale;
    yscale = scale;
    const bool at_the_end = m.way < 0 ? current_world <= 1 : current_world >= max_number_worlds;
    alpha = status != -1 ? 1 : at_the_end ? 0 : m.locked_alpha;
}

void world_arrow::on_step() {
    show_status();
    if (animation_on_off == 1) swing_step();
}

void world_arrow::on_mouse(eng::MouseEvent e) {
    level_select* s = the_level_select();
    if (!s) return;
    if (e == eng::MouseEvent::MouseEnter && on_platform(rules::Platform::keyboard_mouse)) {
        // A locked or lit arrow ignores the hover; the second test catches a cursor already here
        // while status still holds the last step's answer.
        if (status != 0 || s->btn_type == btn_type) return;
        s->btn_type = btn_type;
        play_menu_sound(menu_sound::select);
        if (record_dialog* panel = eng::first<record_dialog>()) panel->recheck = 1;
    } else if (e == eng::MouseEvent::LeftPressed &&
               (on_platform(rules::Platform::keyboard_mouse) || on_platform(rules::Platform::touch))) {
        // The arrow's own state is not looked at: the confirm says whether the page turns.
        s->btn_type = btn_type;
        s->confirm();
    }
}

void world_arrow::describe(eng::FieldVisitor& f) {
    swinging_arrow::describe(f);
    f("btn_type", btn_type);
    f("status", status);
    f("current_world", current_world);
    f("max_number_worlds", max_number_worlds);
    f("MODE", MODE);
    f("animation_on_off", animation_on_off);
    f("world_size", world_size);
    f("number_levels_unlocked", number_levels_unlocked);
}
