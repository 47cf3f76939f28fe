#include "scoreboard/score_board_pieces.h"

#include <algorithm>

#include "core/core_data.h"
#include "core/platform_gate.h"
#include "core/rules.h"
#include "engine/assets.h"
#include "engine/world.h"
#include "level/level_in_play.h"
#include "scoreboard/score_board_stage_complete.h"

namespace {

// What a piece is on the board. The role fixes how it pops, fades and where
// it stands; the row adds its art.
enum class icon_role { icon, shadow, slot, tick, cross };
enum class fade_out_rule { held_at_0, no_floor, then_destroyed };

struct role_rules {
    bool fades_in;  // answers `fade` -1 (held before: fades in at rest)
    fade_out_rule out;
    double depth;
    double angle;
};

constexpr role_rules rules_of(icon_role r) {
    switch (r) {
        case icon_role::icon: return {true, fade_out_rule::held_at_0, kBoardIconDepth, 0};
        // A shadow leaves once its star's icon stands.
        case icon_role::shadow: return {false, fade_out_rule::then_destroyed, kBoardSlotDepth, 0};
        case icon_role::slot: return {false, fade_out_rule::no_floor, kBoardSlotDepth, 0};
        case icon_role::tick: return {true, fade_out_rule::held_at_0, kBoardIconDepth, 45};
        case icon_role::cross: break;
    }
    return {false, fade_out_rule::no_floor, kBoardIconDepth, 45};
}

}  // namespace

struct pop_icon_member {
    const char* kind;
    icon_role role;
    int star;                 // 0 key, 1 watch, 2 clean block; -1 for a tick or a cross
    const char* sprite;       // main game, icons shown as icons
    const char* star_sprite;  // main game with the achievements shown as stars, or nullptr
};

namespace {

constexpr pop_icon_member kPieces[] = {
    {"score_board_key", icon_role::icon, 0, "spr_vs_achievement_key", "spr_score_board_star_HD"},
    {"score_board_watch", icon_role::icon, 1, "spr_vs_achievement_watch", "spr_score_board_star_HD"},
    {"score_board_shiny_block", icon_role::icon, 2, "spr_vs_achievement_clean_block",
     "spr_score_board_star_HD"},
    {"score_board_key_shadow", icon_role::shadow, 0, "spr_vs_achievement_key_shadow",
     "spr_score_board_star_shadow_HD"},
    {"score_board_watch_shadow", icon_role::shadow, 1, "spr_vs_achievement_watch_shadow",
     "spr_score_board_star_shadow_HD"},
    {"score_board_shiny_block_shadow", icon_role::shadow, 2,
     "spr_vs_achievement_clean_block_shadow", "spr_score_board_star_shadow_HD"},
    {"score_board_checkboxA", icon_role::slot, 0, "spr_vs_checkbox", nullptr},
    {"score_board_checkboxB", icon_role::slot, 1, "spr_vs_checkbox", nullptr},
    {"score_board_checkboxC", icon_role::slot, 2, "spr_vs_checkbox", nullptr},
    {"score_board_checkboxV", icon_role::tick, -1, "spr_vs_checkbox_v", nullptr},
    {"score_board_checkboxX", icon_role::cross, -1, "spr_vs_checkbox_x", nullptr},
};

// The member of a role (and star).
const eng::Kind& piece_kind(icon_role role, int star) {
    static const eng::Kind* kinds[5][3] = {};
    const eng::Kind*& k = kinds[static_cast<int>(role)][star < 0 ? 0 : star];
    if (!k)
        for (const eng::Kind* m : eng::all_kinds())
            if (m->row && m->is(&score_board_pop_icon::kind())) {
                const auto* row = static_cast<const pop_icon_member*>(m->row);
                if (row->role == role && (star < 0 || row->star == star)) k = m;
            }
    return *k;
}

struct room_point {
    double x, y;
};

// Icons and shadows stand over their star's slot; ticks and crosses where made.
room_point place_of(icon_role role, int star, bool stars_shown_as_stars) {
    const double W = eng::world().room_width(), H = eng::world().room_height();
    if (role == icon_role::icon || role == icon_role::shadow) {
        switch (star) {
            case 0: return {W / 2, H / 2 - 3};
            case 1: return {W / 4 - 2, stars_shown_as_stars ? H / 2 - 3 : H / 2 - 2};
            default: return {W - W / 4 + 2, H / 2 - 3};
        }
    }
    switch (star) {
        case 0: return {W / 2, H / 2 + H / 4 - 12};
        case 1: return {W / 2 - W / 4 - 2, H / 2 + H / 4 - 12};
        default: return {W / 2 + W / 4 + 2, H / 2 + H / 4 - 12};
    }
}

bool final_level_board() {
    const CoreData* c = eng::first<CoreData>();
    return c && final_level(*c);
}

}  // namespace

void score_board_pop_icon::on_create() {
    const pop_icon_member& m = member();
    const CoreData* c = eng::first<CoreData>();
    const double system = c ? c->special_level_achievement_system : 1;
    const bool second = c && c->MODE == 2;
    const bool as_stars = !second && system == 2;

    const role_rules r = rules_of(m.role);
    if (m.role != icon_role::tick && m.role != icon_role::cross) {
        const room_point at = place_of(m.role, m.star, as_stars);
        x = at.x;
        y = at.y;
    }
    xscale = yscale = 0;
    scaleframe = 0;
    grow = 1;
    fade = 0;
    extra_size = 1;
    angle = r.angle;
    depth = r.depth;
    const char* art = second ? "spr_score_board_star" : (as_stars && m.star_sprite) ? m.star_sprite : m.sprite;
    sprite = eng::assets::sprite(art);
    if (system == 3) {
        x = 2 * eng::world().room_width();
        y = 2 * eng::world().room_height();
    }
}

void score_board_pop_icon::on_step() {
    const pop_icon_member& m = member();
    const role_rules r = rules_of(m.role);
    if (r.fades_in && fade == -1) alpha = std::min(1.0, alpha + 0.045);

    // The pop: up past 1.2, then back to rest at 1.
    if (grow == 1) {
        scaleframe += 0.2;
        if (scaleframe >= 1.2) grow = 0;
    }
    if (grow == 0) {
        scaleframe -= 0.1;
        if (scaleframe <= 1.0) {
            scaleframe = 1.0;
            grow = -1;
        }
    }
    xscale = yscale = scaleframe / 6;

    switch (r.out) {
        case fade_out_rule::held_at_0:
            if (fade == 1) alpha = std::max(0.0, alpha - 0.045);
            break;
        case fade_out_rule::no_floor:
            if (fade == 1) alpha -= 0.045;
            break;
        case fade_out_rule::then_destroyed:
            if (fade == 1) alpha -= 0.045;
            if (eng::exists(&piece_kind(icon_role::icon, m.star))) fade = 1;
            if (alpha <= 0) eng::destroy(this);
            break;
    }
}

void score_board_pop_icon::describe(eng::FieldVisitor& f) {
    f("scaleframe", scaleframe);
    f("grow", grow);
    f("fade", fade);
    f("extra_size", extra_size);
}

ENGINE_FAMILY(score_board_pop_icon, eng::Instance, kPieces)

// --- backdrop and panel ---

ENGINE_KIND(score_background, eng::Instance)

void score_background::on_create() {
    sprite = eng::assets::sprite("spr_score_background");
    xscale = yscale = rules::hd_scale;
    x = eng::world().room_width() / 2;
    y = eng::world().room_height() / 2;
    alpha = 0;
    fade = 0;
    depth = kBoardBackDepth;
}

void score_background::on_step() {
    if (final_level_board()) return;  // the final levels show no board
    if (fade == 0) alpha = std::min(1.0, alpha + 0.01);
    else if (fade == 1) alpha = std::max(0.0, alpha - 0.045);
}

void score_background::describe(eng::FieldVisitor& f) { f("fade", fade); }

ENGINE_KIND(score_board_panel, eng::Instance)

void score_board_panel::on_create() {
    sprite = eng::assets::sprite("spr_score_board_panel");
    xscale = yscale = 0;
    x = eng::world().room_width() / 2;
    y = eng::world().room_height() / 4 - 4;
    fade = 0;
    depth = kBoardBackDepth;
}

void score_board_panel::on_step() {
    if (final_level_board()) return;
    xscale = yscale = rules::hd_scale;
    if (fade == 1) alpha -= 0.045;
}

void score_board_panel::on_mouse(eng::MouseEvent e) {
    if (e != eng::MouseEvent::LeftPressed) return;
    if (!on_platform(rules::Platform::keyboard_mouse) || final_level_board()) return;
    if (auto* board = eng::first<score_board_stage_complete>()) board->on_key_press(eng::Key::Enter);
}

void score_board_panel::describe(eng::FieldVisitor& f) { f("fade", fade); }
