/*
 * Fades the second game's logo in and out as the light moves on and off its entry.
 * follow_highlight makes a logo or sets action to 2 on those standing. on_step does the rest:
 * action 1 raises alpha to 1, and action 2 lowers it until the logo destroys itself.
 */
#include "title/vornik_logo.h"

#include "core/rules.h"
#include "engine/world/world.h"
#include "title/title_choice.h"

ENGINE_KIND(vornik_logo, eng::Instance)

namespace {
constexpr double kFadeStep = 0.025;  // 40 steps either way
// A fade that started part-way lands within rounding of its end, not on it.
constexpr double kAlphaTolerance = 1e-9;
}

void vornik_logo::on_create() {
    // Over the title art, wherever it was made.
    x = eng::world().room_width() / 2;
    y = eng::world().room_height() / 2 - 10;
    sprite = eng::assets::sprite("spr_vornik_logo");
    xscale = yscale = rules::hd_scale;
    alpha = 0;
    visible = true;
    action = 1;
    depth = title::depth_logo;
}

void vornik_logo::on_step() {
    if (action == 2) {
        if (alpha > 0) alpha -= kFadeStep;
        // A fade begun at alpha 0.5 ends after 20 steps, and one begun at 0 ends in its first
        // step.
        if (alpha <= kAlphaTolerance) {
            eng::destroy(this);
            return;
        }
    }
    if (action == 1) {
        if (alpha < 1) alpha += kFadeStep;
        if (alpha >= 1 - kAlphaTolerance) alpha = 1;
    }
}

void vornik_logo::follow_highlight(bool second_game_lit, bool one_logo) {
    const eng::World& w = eng::world();
    if (second_game_lit && !(one_logo && eng::exists<vornik_logo>()))
        eng::create<vornik_logo>(w.room_width() / 2, w.room_height() / 2);
    else eng::for_each<vornik_logo>([](vornik_logo& l) { l.action = 2; });
}

void vornik_logo::describe(eng::FieldVisitor& f) { f("action", action); }
