#include "scoreboard/score_board_pieces.h"

#include <algorithm>

#include "core/core_data.h"
#include "core/platform_gate.h"
#include "core/rules.h"
#include "engine/assets/assets.h"
#include "engine/world/world.h"
#include "level/level_in_play.h"
#include "scoreboard/score_board_stage_complete.h"

namespace {

// What a piece is on the board. The role fixes how it fades and whether it
// waits for its star's icon; the row adds its art and its place.
enum class icon_role { icon, shadow, slot, tick, cross, spark, spark_shadow };

struct role_rules {
    bool fades_in;            // answers `fade` -1 (a star held before fades in at rest)
    bool waits_for_icon;      // leaves once its star's icon stands
    pop_icon::floor out;      // how it fades out
    double depth;
    double angle;
};

constexpr role_rules rules_of(icon_role r) {
    using F = pop_icon::floor;
    switch (r) {
        case icon_role::icon: return {true, false, F::held, kBoardIconDepth, 0};
        case icon_role::shadow: return {false, true, F::none, kBoardSlotDepth, 0};
        case icon_role::slot: return {false, false, F::none, kBoardSlotDepth, 0};
        case icon_role::tick: return {true, false, F::held, kBoardIconDepth, 45};
        case icon_role::cross: return {false, false, F::none, kBoardIconDepth, 45};
        case icon_role::spark: return {false, false, F::none, kBoardIconDepth, 45};
        case icon_role::spark_shadow: break;
    }
    return {false, true, F::none, kBoardSlotDepth, 45};
}

}  // namespace

struct pop_icon_member {
    const char* kind;
    icon_role role;
    int star;                 // 0 key, 1 watch, 2 clean block; -1 for a tick or a cross
    const char* sprite;       // the main game's
    const char* star_sprite;  // the main game's with the achievements shown as stars, or nullptr
    double size = 1;          // drawn at size * scaleframe / 6
    double dx = 0, dy = 0;    // a spark: from its block
};

namespace {

constexpr pop_icon_member kPieces[] = {
    // kind                                   role                      star art                                    as a star
    {"score_board_key",                       icon_role::icon,          0, "spr_vs_achievement_key",                 "spr_score_board_star_HD"},
    {"score_board_watch",                     icon_role::icon,          1, "spr_vs_achievement_watch",               "spr_score_board_star_HD"},
    {"score_board_shiny_block",               icon_role::icon,          2, "spr_vs_achievement_clean_block",         "spr_score_board_star_HD"},
    {"score_board_key_shadow",                icon_role::shadow,        0, "spr_vs_achievement_key_shadow",          "spr_score_board_star_shadow_HD"},
    {"score_board_watch_shadow",              icon_role::shadow,        1, "spr_vs_achievement_watch_shadow",        "spr_score_board_star_shadow_HD"},
    {"score_board_shiny_block_shadow",        icon_role::shadow,        2, "spr_vs_achievement_clean_block_shadow",  "spr_score_board_star_shadow_HD"},
    {"score_board_checkboxA",                 icon_role::slot,          0, "spr_vs_checkbox",                        nullptr},
    {"score_board_checkboxB",                 icon_role::slot,          1, "spr_vs_checkbox",                        nullptr},
    {"score_board_checkboxC",                 icon_role::slot,          2, "spr_vs_checkbox",                        nullptr},
    {"score_board_checkboxV",                 icon_role::tick,         -1, "spr_vs_checkbox_v",                      nullptr},
    {"score_board_checkboxX",                 icon_role::cross,        -1, "spr_vs_checkbox_x",                      nullptr},
    //                                                                      art                                      size   from its block
    {"score_board_shiny_block_sparkA",        icon_role::spark,         2, "spr_vs_achievement_clean_spark",         nullptr, 1,       -14,   6},
    {"score_board_shiny_block_sparkB",        icon_role::spark,         2, "spr_vs_achievement_clean_spark",         nullptr, 2.0 / 3,  12, -10},
    {"score_board_shiny_block_sparkC",        icon_role::spark,         2, "spr_vs_achievement_clean_spark",         nullptr, 1.0 / 3,  -5, -28},
    {"score_board_shiny_block_sparkA_shadow", icon_role::spark_shadow,  2, "spr_vs_achievement_clean_spark_shadow",  nullptr, 1,       -14,   6},
    {"score_board_shiny_block_sparkB_shadow", icon_role::spark_shadow,  2, "spr_vs_achievement_clean_spark_shadow",  nullptr, 2.0 / 3,  12, -10},
    {"score_board_shiny_block_sparkC_shadow", icon_role::spark_shadow,  2, "spr_vs_achievement_clean_spark_shadow",  nullptr, 1.0 / 3,  -5, -28},
};

// The members of a role for a star (any star for -1), in table order.
template <class F>
void each_member(icon_role role, int star, F&& f) {
    for (const eng::Kind* m : eng::all_kinds())
        if (m->row && m->is(&score_board_pop_icon::kind())) {
            const auto* row = static_cast<const pop_icon_member*>(m->row);
            if (row->role == role && (star < 0 || row->star == star)) f(*m, *row);
        }
}

// The icon of a star, which its shadows wait for.
const eng::Kind& icon_of(int star) {
    static const eng::Kind* kinds[3] = {};
    const eng::Kind*& k = kinds[std::clamp(star, 0, 2)];
    if (!k) each_member(icon_role::icon, std::clamp(star, 0, 2), [&](const eng::Kind& m, const pop_icon_member&) { k = &m; });
    return *k;
}

struct room_point {
    double x, y;
};

// Icons and shadows stand over their star's slot; ticks, crosses and sparks where made.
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

bool placed_by_itself(icon_role r) {
    return r == icon_role::icon || r == icon_role::shadow || r == icon_role::slot;
}

// The clean block makes its sparks, its shadow the grey ones.
void make_sparks(const eng::Instance& block, icon_role sparks) {
    each_member(sparks, 2, [&](const eng::Kind& k, const pop_icon_member& row) {
        eng::create(k, block.x + row.dx, block.y + row.dy);
    });
}

bool final_level_board() {
    return final_level(core_data());
}

}  // namespace

void score_board_pop_icon::on_create() {
    const pop_icon_member& m = member();
    const CoreData& c = core_data();
    const double system = c.special_level_achievement_system;
    const bool second = second_game(c);
    const bool as_stars = !second && system == 2;

    const role_rules r = rules_of(m.role);
    if (placed_by_itself(m.role)) {
        const room_point at = place_of(m.role, m.star, as_stars);
        x = at.x;
        y = at.y;
    }
    start_pop();
    angle = r.angle;
    depth = r.depth;
    const char* art = second ? "spr_score_board_star" : (as_stars && m.star_sprite) ? m.star_sprite : m.sprite;
    sprite = eng::assets::sprite(art);
    if (system == 3) {
        // No star display: every piece stands off the room.
        x = 2 * eng::world().room_width();
        y = 2 * eng::world().room_height();
        return;
    }
    if (system == 1 && m.star == 2 && m.role == icon_role::icon) make_sparks(*this, icon_role::spark);
    if (system == 1 && m.star == 2 && m.role == icon_role::shadow) make_sparks(*this, icon_role::spark_shadow);
}

void score_board_pop_icon::on_step() {
    const pop_icon_member& m = member();
    const role_rules r = rules_of(m.role);
    if (r.fades_in) fade_in_step();
    pop_step(m.size);
    fade_out_step(r.out);
    if (r.waits_for_icon) {
        // A shadow has no fade-in: it pops in at full strength and leaves
        // once its star's icon stands, the fall starting the step after.
        if (eng::exists(&icon_of(m.star))) fade = 1;
        if (alpha <= 0) eng::destroy(this);
    }
}

ENGINE_FAMILY(score_board_pop_icon, eng::Instance, kPieces)

// --- the board's own star ---

ENGINE_KIND(score_board_star, eng::Instance)

void score_board_star::on_create() {
    xscale = yscale = 0;
    scaleframe = 0;
    grow = 1;
    fade = 0;
    sprite = eng::assets::sprite(second_game(core_data()) ? "spr_score_board_star" : "spr_score_board_star_HD");
    depth = kBoardIconDepth;
}

void score_board_star::on_step() {
    if (grow == 1) {
        if (scaleframe < 0.3) scaleframe += 0.05;
        if (scaleframe >= 0.3) grow = 0;
    }
    if (grow == 0) {
        scaleframe -= 0.025;
        if (scaleframe <= 0.25) {
            scaleframe = 0.25;
            grow = -1;
        }
    }
    xscale = yscale = scaleframe;
    if (fade == 1) alpha -= 0.045;
}

void score_board_star::describe(eng::FieldVisitor& f) {
    f("scaleframe", scaleframe);
    f("grow", grow);
    f("fade", fade);
}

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
