#include "levelselect/level_icon.h"

#include <cmath>

#include "core/checked.h"
#include "core/core_data.h"
#include "core/game_progress.h"
#include "core/platform_gate.h"
#include "core/rules.h"
#include "engine/drawing/draw.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "levelselect/level_select.h"
#include "levelselect/menu_sound.h"
#include "levelselect/record_dialog.h"
#include "levelselect/saved_progress.h"
#include "names/input.h"

ENGINE_KIND(level_icon, eng::Instance)

namespace {

// The touch recogniser (the input subsystem, above) and its two cooldowns:
// the tap that chose a level must not move or shoot in the level's first steps.
constexpr double kTapCooldown = 75;

constexpr int kFont = 2;
constexpr double kLit = 1.25;         // the face and the stars under the cursor
constexpr double kLockedAlpha = 0.25;
constexpr double kStarSpread = 12;    // px between the stars, times the stars' scale

constexpr double slide_speed_divisor = 8;  // a slide covers an eighth of what is left a step
constexpr double kArrived = 0.1;      // px

}  // namespace

void level_icon::on_create() {
    MODE = core_data().MODE;
    sprite = eng::assets::sprite("spr_lvl_btn_mask");
    // Made off the room by a page: it slides in.
    if (x < 0 || x > eng::world().room_width()) animation_on_off = 1;
}

double level_icon::unlocked() const {
    return core::progress(core_data(), MODE).number_levels_unlocked;
}

// ------------------------------------------------------------------ every step

void level_icon::on_step() {
    if (run_once == 0) first_step();
    follow_cursor();
    if (menu::second_game(MODE) == false && check_if_its_locked == 1) check_padlock();
    if (animation_on_off == 1) slide_in();
    else if (animation_on_off == -1) slide_out();
}

// The level and its stars, once the creator has given the icon its place.
void level_icon::first_step() {
    run_once = 1;
    const CoreData& c = core_data();
    const core::ConstProgress game = core::progress(c, MODE);
    world_level_number = screen_level_number + (game.current_world - 1) * game.world_size;
    if (world_level_number > game.max_number_levels) {
        visible = false;
        return;
    }
    const menu::level_record r = menu::record_of(c, MODE, world_level_number);
    double* held[3] = {&achievement_A, &achievement_B, &achievement_C};
    for (int s = 0; s < 3; ++s)
        if (r.stars[s] == 1) {
            *held[s] = 1;
            stars_achieved += 1;
        }
}

void level_icon::follow_cursor() {
    if (!visible) return;  // a level the world does not have stays locked
    if (world_level_number > unlocked()) {
        status = -1;
        return;
    }
    const level_select* s = the_level_select();
    status = s && s->level_selected == world_level_number && s->btn_type == btn_type ? 1 : 0;
}

// A world's tenth level shows the padlock until the nine before it hold their key.
void level_icon::check_padlock() {
    if (!rules::is_special_level(world_level_number)) return;
    locked = menu::world_keys_complete(core_data(), MODE, world_level_number) ? 0 : 1;
}

void level_icon::slide_in() {
    const double W = eng::world().room_width();
    if (set_animation_variables == 0) {
        set_animation_variables = 1;
        check_if_its_locked = 0;
        x_initial = x;
        y_initial = y;
        x_goal = x;
        if (x < 0) {
            x_goal = x + W;
            motion_direction = 1;
        } else if (x > W) {
            x_goal = x - W;
            motion_direction = -1;
        }
    }
    const double left = std::abs(x_goal - x);
    if (left < kArrived) {
        x = x_goal;
        stop();
        motion_direction = 0;
    } else {
        move_towards(x_goal, y_initial, left / slide_speed_divisor);
    }
}

// Out of the room at a room width an eighth a step; gone once past its edge.
void level_icon::slide_out() {
    const double W = eng::world().room_width();
    if (x < 0 || x > W) {
        eng::destroy(this);
        return;
    }
    set_velocity(motion_direction * W / slide_speed_divisor, 0);
}

// ------------------------------------------------------------------ the pointer

void level_icon::on_mouse(eng::MouseEvent e) {
    // Before its first step the icon has no level to offer.
    if (run_once == 0) return;
    level_select* s = the_level_select();
    if (!s) return;
    const bool open = world_level_number <= unlocked();
    if (e == eng::MouseEvent::MouseEnter && on_platform(rules::Platform::keyboard_mouse)) {
        if (s->btn_type != btn_type) {
            s->btn_type = btn_type;
            play_menu_sound(menu_sound::select);
            // Back from an arrow or the back button onto the highlighted
            // level: the panel takes its targets again.
            if (record_dialog* panel = eng::first<record_dialog>()) panel->recheck = 1;
        }
        if (status == 0 && s->level_selected != world_level_number && open) {
            s->level_selected = world_level_number;
            play_menu_sound(menu_sound::select);
            if (record_dialog* panel = eng::first<record_dialog>()) panel->recheck = 1;
        }
    } else if (e == eng::MouseEvent::LeftPressed && open) {
        const bool touch = on_platform(rules::Platform::touch);
        if (!touch && !on_platform(rules::Platform::keyboard_mouse)) return;
        s->level_selected = world_level_number;
        s->btn_type = btn_type;
        if (touch)
            if (eng::Instance* m = eng::first(names::mobile_input_manager)) {
                *names::mobile_input_manager_allow_shooting.in(*m) = kTapCooldown;
                *names::mobile_input_manager_allow_swiping.in(*m) = kTapCooldown;
            }
        s->confirm();
    }
}

// ------------------------------------------------------------------ drawing

void level_icon::on_draw() {
    if (run_once == 0) return;
    namespace d = eng::draw;
    const bool lit = status == 1, dim = status == -1;
    const double alpha = dim ? kLockedAlpha : 1;
    const bool second = menu::second_game(MODE);
    const double face = (lit ? kLit : 1) * (second ? 1 : rules::hd_scale);
    d::sprite_ext(eng::assets::sprite(second ? "spr_lvl_btn" : "spr_lvl_btn_HD"), 0, x, y, face, face, 0,
                  eng::c_white, alpha);

    const bool any_star = achievement_A == 1 || achievement_B == 1 || achievement_C == 1;
    if (world_level_number < rules::first_final_level && any_star) I_have_stars = 1;
    const bool row_of_stars = drawing_star_achievement_system == 2;

    // The number, or the padlock in its place.
    double nx = x + 1, ny = y - 4, scale = 2;
    if (lit) {
        nx = x + 2;
        ny = I_have_stars == 1 ? y - 10 : y - 8;
        scale = 4;
    } else if (!dim && I_have_stars == 1) {
        ny = y - 6;
    }
    if (locked == 1) {
        d::sprite_ext(eng::assets::sprite("spr_locket"), 0, nx, ny, lit ? 3 : 2, lit ? 3 : 2, 0, eng::c_white,
                      alpha);
    } else if (dim || !row_of_stars) {
        d::set_font(kFont);
        d::set_halign(eng::HAlign::Center);
        d::set_valign(eng::VAlign::Middle);
        d::set_colour(eng::c_white);
        d::set_alpha(alpha);
        d::text_transformed(nx, ny, eng::text::number(world_level_number), scale, scale, 0);
        d::set_alpha(1);
    }

    if (dim || world_level_number >= rules::first_final_level) return;
    if (row_of_stars) {
        const eng::Sprite* star = eng::assets::sprite("spr_lvl_stars");
        const double n = stars_achieved, first = x - (n - 1) * kStarSpread / 2;
        for (int i = 0; i < static_cast<int>(n) && i < 3; ++i)
            d::sprite_ext(star, 0, first + i * kStarSpread, y + kStarSpread, 1, 1, 0, eng::c_white, 1);
        return;
    }
    draw_stars(lit ? kLit : 1, (lit ? kLit : 1) * kStarSpread);
}

// Each star held in its own place: B left, A in the middle, C right.
void level_icon::draw_stars(double scale, double spread) const {
    const eng::Sprite* star = eng::assets::sprite("spr_lvl_stars");
    const std::pair<double, double> stars[] = {{achievement_B, -spread}, {achievement_A, 0}, {achievement_C, spread}};
    for (const auto& [held, dx] : stars)
        if (held == 1) eng::draw::sprite_ext(star, 0, x + dx, y + spread, scale, scale, 0, eng::c_white, 1);
}

void level_icon::describe(eng::FieldVisitor& f) {
    f("screen_level_number", screen_level_number);
    f("world_level_number", world_level_number);
    f("MODE", MODE);
    f("btn_type", btn_type);
    f("status", status);
    f("locked", locked);
    f("check_if_its_locked", check_if_its_locked);
    f("achievement_A", achievement_A);
    f("achievement_B", achievement_B);
    f("achievement_C", achievement_C);
    f("stars_achieved", stars_achieved);
    f("I_have_stars", I_have_stars);
    f("drawing_star_achievement_system", drawing_star_achievement_system);
    f("run_once", run_once);
    f("animation_on_off", animation_on_off);
    f("motion_direction", motion_direction);
    f("set_animation_variables", set_animation_variables);
    f("x_initial", x_initial);
    f("y_initial", y_initial);
    f("x_goal", x_goal);
}
