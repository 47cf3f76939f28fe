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

enum class place_rule { key_icon, watch_icon, shiny_icon, slot_a, slot_b, slot_c, as_made };
enum class fade_out_rule { held_at_0, no_floor, then_destroyed };

}  // namespace

struct pop_icon_member {
    place_rule place;
    const char* sprite;           // main game, icons shown as icons
    const char* star_sprite;      // main game with the achievements shown as stars, or nullptr
    double angle;
    bool fades_in;                // answers `fade` -1 (held before: fades in at rest)
    fade_out_rule out;
    eng::KindFn waits_for;        // a shadow leaves once an instance of this exists
    double depth;
};

namespace {

const pop_icon_member kKey{place_rule::key_icon, "spr_vs_achievement_key",
                           "spr_score_board_star_HD", 0, true, fade_out_rule::held_at_0, nullptr,
                           kBoardIconDepth};
const pop_icon_member kWatch{place_rule::watch_icon, "spr_vs_achievement_watch",
                             "spr_score_board_star_HD", 0, true, fade_out_rule::held_at_0, nullptr,
                             kBoardIconDepth};
const pop_icon_member kShiny{place_rule::shiny_icon, "spr_vs_achievement_clean_block",
                             "spr_score_board_star_HD", 0, true, fade_out_rule::held_at_0, nullptr,
                             kBoardIconDepth};
const pop_icon_member kKeyShadow{place_rule::key_icon, "spr_vs_achievement_key_shadow",
                                 "spr_score_board_star_shadow_HD", 0, false,
                                 fade_out_rule::then_destroyed, &score_board_key::kind,
                                 kBoardSlotDepth};
const pop_icon_member kWatchShadow{place_rule::watch_icon, "spr_vs_achievement_watch_shadow",
                                   "spr_score_board_star_shadow_HD", 0, false,
                                   fade_out_rule::then_destroyed, &score_board_watch::kind,
                                   kBoardSlotDepth};
const pop_icon_member kShinyShadow{place_rule::shiny_icon, "spr_vs_achievement_clean_block_shadow",
                                   "spr_score_board_star_shadow_HD", 0, false,
                                   fade_out_rule::then_destroyed, &score_board_shiny_block::kind,
                                   kBoardSlotDepth};
const pop_icon_member kSlotA{place_rule::slot_a, "spr_vs_checkbox", nullptr, 0, false,
                             fade_out_rule::no_floor, nullptr, kBoardSlotDepth};
const pop_icon_member kSlotB{place_rule::slot_b, "spr_vs_checkbox", nullptr, 0, false,
                             fade_out_rule::no_floor, nullptr, kBoardSlotDepth};
const pop_icon_member kSlotC{place_rule::slot_c, "spr_vs_checkbox", nullptr, 0, false,
                             fade_out_rule::no_floor, nullptr, kBoardSlotDepth};
const pop_icon_member kTick{place_rule::as_made, "spr_vs_checkbox_v", nullptr, 45, true,
                            fade_out_rule::held_at_0, nullptr, kBoardIconDepth};
const pop_icon_member kCross{place_rule::as_made, "spr_vs_checkbox_x", nullptr, 45, false,
                             fade_out_rule::no_floor, nullptr, kBoardIconDepth};

struct room_point {
    double x, y;
};

room_point place_of(place_rule p, bool stars_shown_as_stars) {
    const double W = eng::world().room_width(), H = eng::world().room_height();
    switch (p) {
        case place_rule::key_icon: return {W / 2, H / 2 - 3};
        case place_rule::watch_icon: return {W / 4 - 2, stars_shown_as_stars ? H / 2 - 3 : H / 2 - 2};
        case place_rule::shiny_icon: return {W - W / 4 + 2, H / 2 - 3};
        case place_rule::slot_a: return {W / 2, H / 2 + H / 4 - 12};
        case place_rule::slot_b: return {W / 2 - W / 4 - 2, H / 2 + H / 4 - 12};
        case place_rule::slot_c: return {W / 2 + W / 4 + 2, H / 2 + H / 4 - 12};
        case place_rule::as_made: break;
    }
    return {0, 0};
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

    if (m.place != place_rule::as_made) {
        const room_point at = place_of(m.place, as_stars);
        x = at.x;
        y = at.y;
    }
    xscale = yscale = 0;
    scaleframe = 0;
    grow = 1;
    fade = 0;
    extra_size = 1;
    angle = m.angle;
    depth = m.depth;
    const char* art = second ? "spr_score_board_star" : (as_stars && m.star_sprite) ? m.star_sprite : m.sprite;
    sprite = eng::assets::sprite(art);
    if (system == 3) {
        x = 2 * eng::world().room_width();
        y = 2 * eng::world().room_height();
    }
}

void score_board_pop_icon::on_step() {
    const pop_icon_member& m = member();
    if (m.fades_in && fade == -1) alpha = std::min(1.0, alpha + 0.045);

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

    switch (m.out) {
        case fade_out_rule::held_at_0:
            if (fade == 1) alpha = std::max(0.0, alpha - 0.045);
            break;
        case fade_out_rule::no_floor:
            if (fade == 1) alpha -= 0.045;
            break;
        case fade_out_rule::then_destroyed:
            if (fade == 1) alpha -= 0.045;
            for (eng::Instance* p : eng::world().list())
                if (p->active() && p->is(&m.waits_for())) {
                    fade = 1;
                    break;
                }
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

#define SCORE_BOARD_POP_ICON_IMPL(name, table_row)                                  \
    ENGINE_KIND(name, eng::Instance)                                               \
    const pop_icon_member& name::member() const { return table_row; }

SCORE_BOARD_POP_ICON_IMPL(score_board_key, kKey)
SCORE_BOARD_POP_ICON_IMPL(score_board_watch, kWatch)
SCORE_BOARD_POP_ICON_IMPL(score_board_shiny_block, kShiny)
SCORE_BOARD_POP_ICON_IMPL(score_board_key_shadow, kKeyShadow)
SCORE_BOARD_POP_ICON_IMPL(score_board_watch_shadow, kWatchShadow)
SCORE_BOARD_POP_ICON_IMPL(score_board_shiny_block_shadow, kShinyShadow)
SCORE_BOARD_POP_ICON_IMPL(score_board_checkboxA, kSlotA)
SCORE_BOARD_POP_ICON_IMPL(score_board_checkboxB, kSlotB)
SCORE_BOARD_POP_ICON_IMPL(score_board_checkboxC, kSlotC)
SCORE_BOARD_POP_ICON_IMPL(score_board_checkboxV, kTick)
SCORE_BOARD_POP_ICON_IMPL(score_board_checkboxX, kCross)

score_board_pop_icon* create_star_icon(int star) {
    switch (star) {
        case 0: return eng::create<score_board_key>(0, 0);
        case 1: return eng::create<score_board_watch>(0, 0);
        default: return eng::create<score_board_shiny_block>(0, 0);
    }
}

score_board_pop_icon* create_star_shadow(int star) {
    switch (star) {
        case 0: return eng::create<score_board_key_shadow>(0, 0);
        case 1: return eng::create<score_board_watch_shadow>(0, 0);
        default: return eng::create<score_board_shiny_block_shadow>(0, 0);
    }
}

bool star_icon_exists(int star) {
    switch (star) {
        case 0: return eng::exists<score_board_key>();
        case 1: return eng::exists<score_board_watch>();
        default: return eng::exists<score_board_shiny_block>();
    }
}

star_slot_place star_slot(int star) {
    const eng::Instance* slot = star == 0   ? static_cast<eng::Instance*>(eng::first<score_board_checkboxA>())
                                : star == 1 ? static_cast<eng::Instance*>(eng::first<score_board_checkboxB>())
                                            : static_cast<eng::Instance*>(eng::first<score_board_checkboxC>());
    if (slot) return {slot->x, slot->y};
    const room_point at = place_of(star == 0 ? place_rule::slot_a : star == 1 ? place_rule::slot_b : place_rule::slot_c, false);
    return {at.x, at.y};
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
