/*
 * Serves picture changes as requests: a writer sets current_world and bg_change, and the next step
 * looks the sprite up once and clears the flag. The picture simply swaps. The copy instead appears
 * at full strength and loses alpha each step until it hides itself.
 */
#include "levelselect/world_picture.h"

#include <array>

#include "core/checked.h"
#include "engine/world/world.h"
#include "levelselect/level_select.h"

namespace {

constexpr std::array<world_picture_member, 2> kPictures{{
    // kind           fades  bg_change  depth (the copy lies over the picture)
    {"menu_bg", false, 1, 100},
    {"menu_bg_fade", true, 0, 99},
}};

}  // namespace

ENGINE_FAMILY(world_picture, eng::Instance, kPictures)

// Looked up by its built name; a world without a picture shows nothing
// rather than a stand-in square.
const eng::Sprite* world_picture_of(double world) {
    const std::string name = "Menu_Bg_" + core::whole_text(world);
    return eng::assets::sprite_exists(name) ? eng::assets::sprite(name) : nullptr;
}

void world_picture::on_create() {
    const world_picture_member& m = member();
    if (const level_select* s = the_level_select()) current_world = s->current_world;
    bg_change = m.bg_change;
    depth = m.depth;
    fade_away = 0;
    fade_velocity = -0.03;
    // Nothing to show until a step serves a request; the picture's table row starts with one, the
    // copy's does not.
    sprite = nullptr;
    frame_speed = 0;
    if (m.fades) alpha = 0;
}

void world_picture::on_step() {
    if (!member().fades) {
        if (bg_change == 1) {
            sprite = world_picture_of(current_world);
            bg_change = 0;
        }
        return;
    }
    // A new request during a fade starts it over at full alpha with the newly left world.
    if (bg_change == 1) {
        bg_change = 0;
        sprite = world_picture_of(current_world);
        visible = true;
        fade_away = 1;
        alpha = 1;
    }
    if (fade_away == 1) {
        alpha += fade_velocity;
        // From 1 at 0.03 a step, 33 steps leave about 0.01; the next goes below 0 and ends the
        // fade.
        if (alpha < 0) {
            visible = false;
            fade_away = 0;
            alpha = 0;
        }
    }
}

void world_picture::describe(eng::FieldVisitor& f) {
    f("current_world", current_world);
    f("bg_change", bg_change);
    if (!member().fades) return;
    f("fade_away", fade_away);
    f("fade_velocity", fade_velocity);
}
