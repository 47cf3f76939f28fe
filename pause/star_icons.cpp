#include "pause/star_icons.h"

#include "core/checked.h"
#include "core/core_data.h"
#include "core/dialog_styles.h"
#include "core/rules.h"
#include "engine/drawing/draw.h"
#include "engine/world/world.h"
#include "level/level_in_play.h"
#include "level/level_records.h"

namespace {

enum class target { none, moves, blocks };

// A place in the room: W * x_of_width + dx, H * y_of_height + dy.
struct room_place {
    double x_of_width, dx, y_of_height, dy;
};

}  // namespace

struct star_icon_member {
    const char* kind;
    int star;  // 0 key, 1 moves, 2 clean run
    room_place at;
    const char* held;     // the main game's art
    const char* missing;
    bool of_the_pause;    // special-level looks, fading out with the pause
    target goal;          // the number shown over a missing star, in the main game
    double goal_dx, goal_dy;
    bool marks;           // the clean run's three marks around it
};

namespace {

constexpr star_icon_member kStars[] = {
    // kind            star  place                      held / missing art
    {"pause_star_01", 0, {0.5, 0, 0.5, -3}, "spr_vs_achievement_key", "spr_vs_achievement_key_shadow",
     true, target::none, 0, 0, false},
    {"pause_star_02", 1, {0.25, -7, 0.5, -6}, "spr_ps_achievement_watch", "spr_ps_achievement_watch_shadow",
     true, target::moves, 6, 0, false},
    {"pause_star_03", 2, {0.75, 2, 0.5, -2}, "spr_ps_achievement_clean_block",
     "spr_ps_achievement_clean_block_shadow", true, target::blocks, 1, -4, true},
    {"star_A_info", 0, {0.5, 0, 0.5, -3}, "spr_vs_achievement_key", "spr_vs_achievement_key_shadow",
     false, target::none, 0, 0, false},
    {"star_B_info", 1, {0.25, -2, 0.5, -2}, "spr_vs_achievement_watch", "spr_vs_achievement_watch_shadow",
     false, target::none, 0, 0, false},
    {"star_C_info", 2, {0.75, 2, 0.5, -3}, "spr_vs_achievement_clean_block",
     "spr_vs_achievement_clean_block_shadow", false, target::none, 0, 0, false},
};

constexpr double kMissingAlpha = 0.35;

// The special levels' looks of the pause's stars, by the build's setting
// (1 as any level, 2 the star art, 3 nothing), held and missing.
struct special_look {
    const char* held;
    const char* missing;
};
const special_look* special_looks(double setting) {
    static constexpr special_look kStarArt{"spr_score_board_star_HD", "spr_score_board_star_shadow_HD"};
    static constexpr special_look kNone{"spr_empty", "spr_empty"};
    if (setting == 2) return &kStarArt;
    if (setting == 3) return &kNone;
    return nullptr;
}

// The clean run's marks: sparks when held, dark diamonds when missing.
struct mark {
    double dx, dy, spark_scale, diamond_scale;
};
constexpr mark kMarks[] = {{-20, 4, 0.175, 6}, {18, -7, 0.125, 4}, {-4, -31, 0.1, 2.5}};

double target_of(target t) {
    const level_records* r = eng::first<level_records>();
    if (!r) return 0;
    return t == target::moves ? r->number_moves : r->number_blocks_destroyed;
}

}  // namespace

ENGINE_FAMILY(star_icon, eng::Instance, kStars)

void star_icon::on_create() {
    const star_icon_member& m = member();
    const eng::World& w = eng::world();
    x = w.room_width() * m.at.x_of_width + m.at.dx;
    y = w.room_height() * m.at.y_of_height + m.at.dy;
    start_pop();
    depth = w.room_height();  // over the pause's panel (one deeper)

    const CoreData& c = core_data();
    this_star_has_been_obtained =
        core::at_or(core::progress(c).level_stars_2d_array_data, level_in_play(c), m.star, 0) == 1 ? 1 : 0;
    const bool held = this_star_has_been_obtained == 1;

    if (second_game(c)) {
        sprite = eng::assets::sprite("spr_score_board_star");
        return;
    }
    sprite = eng::assets::sprite(held ? m.held : m.missing);
    bool shows_goal = m.goal != target::none && !held;
    if (m.of_the_pause && special_level(c))
        if (const special_look* look = special_looks(c.special_level_achievement_system)) {
            sprite = eng::assets::sprite(held ? look->held : look->missing);
            shows_goal = false;  // the number goes at once
        }
    if (shows_goal) {
        auto* goal = eng::create<pause_star_score_goals>(x + m.goal_dx, y + m.goal_dy);
        goal->dialog_input = {eng::text::number(target_of(m.goal))};
        dlg_score_goal = goal;
    }
}

void star_icon::on_step() {
    pop_step();
    if (fade == 0) alpha = this_star_has_been_obtained == 1 ? 1 : kMissingAlpha;
    fade_out_step(floor::held);
}

void star_icon::on_draw() {
    eng::draw::self(*this);
    if (!member().marks) return;
    const bool held = this_star_has_been_obtained == 1;
    const eng::Sprite* art = eng::assets::sprite(held ? "spr_vs_achievement_clean_spark" : "spr_black_pixel");
    for (const mark& k : kMarks) {
        const double s = held ? k.spark_scale : k.diamond_scale;
        eng::draw::sprite_ext(art, 0, x + k.dx, y + k.dy, s, s, 45, eng::c_white, alpha);
    }
}

void star_icon::close_with_the_pause() {
    if (!member().of_the_pause) return;
    grow = 0;
    fade = 1;
}

void star_icon::describe(eng::FieldVisitor& f) {
    pop_icon::describe(f);
    f("this_star_has_been_obtained", this_star_has_been_obtained);
    f("dlg_score_goal", dlg_score_goal.id);
}

// --- the target number ---

ENGINE_KIND(pause_star_score_goals, dialog_box)

void pause_star_score_goals::settings() {
    use_style(dialog_styles::shown_at_once);
    dialog_input = {""};  // the star writes its target right after
    dlg_text_box_spr = eng::assets::sprite("spr_empty");
    show_dialog_box = 1;  // the empty box: nothing shows
    text_color = eng::c_black;
    text_valign = 0;
    horizontal_border_size_percentage = 0.1;
    vertical_border_size_percentage = 0.1;
    closing_dialog_box_time = 60;
    font = 11;
}

void pause_star_score_goals::on_create() {
    dialog_box::on_create();
    depth = eng::world().room_height() - 1;  // over its star
}

void pause_star_score_goals::on_draw() {
    eng::draw::set_font(11);
    dialog_box::on_draw();
}
