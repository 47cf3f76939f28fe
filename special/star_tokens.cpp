#include "special/star_tokens.h"

#include "core/checked.h"
#include "core/core_data.h"
#include "core/platform_gate.h"
#include "core/rules.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/cubo_player.h"
#include "level/level_records.h"
#include "names/effects.h"

namespace {

// Taking a token sets its count this far below any target.
constexpr double kTakenCount = -10000;
// The second game lowers the count by this much instead.
constexpr double kSecondGameDrop = 100000;

constexpr star_token_member kTokens[] = {
    {"collectible_star_B", 1, &level_records::player_number_moves, "floating_star_B"},
    {"collectible_star_C", 2, &level_records::player_number_blocks_destroyed, "floating_star_C"},
};

constexpr star_marker_member kMarkers[] = {{"floating_star_B"}, {"floating_star_C"}};

constexpr view_looks kMarkerLooks{{
    {"spr_floating_star", "spr_12x12_colision_mask", 1},
    {"spr_floating_star_HD", "spr_72x72_colision_mask", rules::hd_scale},
    {"spr_floating_star_25HD", "spr_72x72_colision_mask", rules::hd_scale},
}};

// The build presents the achievements as icons (1) or not at all (3): then
// there are no tokens.
bool tokens_shown() {
    const double s = core_data().special_level_achievement_system;
    return s != 1 && s != 3;
}

// The star is held already for the level in play of the game in play.
bool star_held(int star) {
    const CoreData& c = core_data();
    if (c.MODE == 1) return core::at_or(c.level_stars_2d_array_data, c.current_level, star, 0) == 1;
    if (c.MODE == 2)
        return core::at_or(c.level_stars_2d_array_data_mb, c.current_level_mb, star, 0) == 1;
    return false;
}

}  // namespace

ENGINE_FAMILY(star_token, eng::Instance, kTokens, eng::contact<&star_token::meet_player>())
ENGINE_FAMILY(star_marker, eng::Instance, kMarkers)

// ------------------------------------------------------------------ the token

void star_token::on_create() {
    if (!tokens_shown()) {
        eng::destroy(this);
        return;
    }
    sprite = eng::assets::sprite("spr_collectible");
    visible = false;
    eng::create(*eng::find_kind(member().marker), x, y);
    activated = 0;
    if (star_held(member().star)) remove_with_markers();
}

void star_token::remove_with_markers() {
    eng::for_each(eng::find_kind(member().marker), [](eng::Instance& m) { eng::destroy(&m); });
    eng::destroy(this);
}

void star_token::meet_player(cubo_player&) {
    if (core_data().MODE == 2) {
        eng::for_each<level_records>([&](level_records& r) { r.*member().counter -= kSecondGameDrop; });
        remove_with_markers();
        return;
    }
    if (activated != 0) return;
    activated = 1;
    if (level_records* r = eng::first<level_records>()) r->*member().counter = kTakenCount;
}

void star_token::taken_by_formation() {
    if (destroyed()) return;
    if (activated == 0) {
        activated = 1;
        if (level_records* r = eng::first<level_records>()) r->*member().counter = kTakenCount;
    }
    eng::create(names::implosion_small, x, y);
    remove_with_markers();
}

// A token the player cube touched answers every press by one more off its
// count, on the keyboard and mouse.
void star_token::answer_press() {
    if (!on_platform(rules::Platform::keyboard_mouse) || activated != 1) return;
    if (level_records* r = eng::first<level_records>()) r->*member().counter -= 1;
}

void star_token::on_key_press(eng::Key) { answer_press(); }

void star_token::on_mouse(eng::MouseEvent e) {
    if (e == eng::MouseEvent::GlobalLeftPressed) answer_press();
}

void star_token::describe(eng::FieldVisitor& f) { f("activated", activated); }

// ------------------------------------------------------------------ the marker

void star_marker::on_create() {
    if (!tokens_shown()) {
        eng::destroy(this);
        return;
    }
    Resize = 0;
    HD = 0;
    const CoreData& c = core_data();
    if (c.Version_QZ == 1 || c.Version_QZ == 2) {
        HD = c.Version_QZ;
        apply_view();
    } else {
        sprite = eng::assets::sprite("spr_floating_star");
    }
    frame_speed = 0;
    depth = -y;
    x_initial = x;
    y_initial = y;
    oscillate_distance = 2;
    oscillate_velocity = 0.15;
    ease_out_value = 1;
    y_goal = y_initial + oscillate_distance / 2;
    motion_direction = 1;
    set_animation_variables = 0;
}

void star_marker::apply_view() {
    wear_look(*this, kMarkerLooks[core::whole_or<size_t>(HD, 0)]);
    frame_speed = 0;
    alpha = 1;
}

void star_marker::on_step() { take_view(); }

// Legs of 2 px between 1 px above and 1 px below the centre, easing in over
// the last `ease_out_value` px and resting a step at each end.
void star_marker::on_end_step() {
    if (set_animation_variables == 0) {
        set_animation_variables = 1;
        motion_direction = y > y_initial ? -1 : 1;
        y_goal = y_initial + motion_direction * oscillate_distance / 2;
    }
    const double left = std::abs(y_goal - y);
    double spd = oscillate_velocity;
    if (left < ease_out_value) spd = left / ease_out_value;
    move_towards(x_initial, y_goal, spd);
    if (left < 0.5) {
        y = y_goal;
        stop();
        motion_direction = 0;
        set_animation_variables = 0;
    }
}

void star_marker::describe(eng::FieldVisitor& f) {
    f("HD", HD);
    f("Resize", Resize);
    f("x_initial", x_initial);
    f("y_initial", y_initial);
    f("oscillate_distance", oscillate_distance);
    f("oscillate_velocity", oscillate_velocity);
    f("ease_out_value", ease_out_value);
    f("y_goal", y_goal);
    f("motion_direction", motion_direction);
    f("set_animation_variables", set_animation_variables);
}
