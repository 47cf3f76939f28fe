/*
 * Shows the saved record of the level under the level select's cursor. rebuild gathers the text,
 * the visibility and the targets, once at creation and again at the end of a step in which recheck
 * was raised, by a key here or by a level_icon under the pointer. on_draw then uses what rebuild
 * left: in debug the text, otherwise the achievement marks with the targets still to beat. A
 * change of the cursor that does not raise recheck leaves the old targets in place.
 */
#include "levelselect/record_dialog.h"

#include <cmath>

#include "core/core_data.h"
#include "core/debug_readouts.h"
#include "core/dialog_styles.h"
#include "core/platform_gate.h"
#include "core/rules.h"
#include "engine/drawing/draw.h"
#include "engine/world/world.h"
#include "level/level_par_table.h"
#include "levelselect/level_select.h"
#include "levelselect/saved_progress.h"

ENGINE_KIND(record_dialog, dialog_box)

namespace {

constexpr double kFont = 10;
constexpr double kFromFoot = 24;  // px above the room's lower edge

// How the three marks of a special level are shown (CoreData's build setting).
constexpr double kOrdinaryMarks = 1, kStarMarks = 2;

// Records print as plain decimals: "100000000000000", "1000".
std::string number(double v) { return eng::text::number(v); }

// A level's time as minutes and seconds ("1:15", "1:5"), from steps.
std::string minutes_seconds(double steps) {
    // Counts 30 steps to a second and drops the remainder: 2250 steps are 75 seconds, so 1 minute
    // and 75 - 60 = 15. Seconds are not padded, which is why 1950 steps give "1:5".
    const double seconds = std::trunc(steps / 30), minutes = std::trunc(seconds / 60);
    return number(minutes) + ":" + number(seconds - minutes * 60);
}

// A phrase missing from the list becomes empty text instead of a read past the vector's end.
std::string text_at(const std::vector<std::string>& v, size_t i) { return i < v.size() ? v[i] : ""; }

}  // namespace

void record_dialog::settings() {
    use_style(dialog_styles::label);
    dialog_input = {""};
    text_valign = 0;
    horizontal_border_size_percentage = 0;
    dlg_character_spr = nullptr;
    dialog_img = 1;
    dialog_img_align = 0;
    font = kFont;
    depth = -10;
}

void record_dialog::on_create() {
    dialog_box::on_create();
    dlg_spr_achievement_A = eng::assets::sprite("spr_hub_achievement_A");
    dlg_spr_achievement_B = eng::assets::sprite("spr_hub_achievement_B");
    dlg_spr_achievement_C = eng::assets::sprite("spr_hub_achievement_C");
    dlg_spr_achievement_S = eng::assets::sprite("spr_hub_achievement_S");
    rebuild(true);
    x = eng::world().room_width() / 2;
    y = eng::world().room_height() - kFromFoot;
    recheck = 0;
}

// The text, the visibility and the targets of the highlighted level.
void record_dialog::rebuild(bool at_creation) {
    const CoreData& c = core_data();
    const level_select* s = the_level_select();
    // Without a level select the level is 0, which lies outside the range tested for the targets
    // below, so they keep their values.
    const double L = s ? s->level_selected : 0;
    const double mode = c.MODE;
    const bool debug = c.Debug == 1, second = menu::second_game(mode);
    // Set anew at each rebuild, so a panel hidden with H in debug comes back at the next refresh.
    visible = debug || !second;

    const menu::level_record r = menu::record_of(c, mode, L);
    if (!debug) {
        // The three phrases stand before the key, the moves and the blocks, in that order; the
        // list must keep it.
        const std::vector<std::string>& words = c.menu_record_dlg;
        records_string = text_at(words, 0) + number(r.stars[0]) + text_at(words, 1) + number(r.moves) +
                         text_at(words, 2) + number(r.blocks_destroyed);
        if (!second) {
            draw_score = r.stars[0] == 1 || r.stars[1] == 1 || r.stars[2] == 1 ? 1 : 0;
            // The text becomes a single space for the newest unlocked level, and for a special
            // level on which none of the three marks is held.
            if (L == c.number_levels_unlocked || (rules::is_special_level(L) && draw_score == 0))
                records_string = " ";
        }
        dialog_input = {records_string};
    } else {
        // Debug text. The two games list different figures, and at_creation changes only the
        // wording of some labels, not the values.
        const std::string time = " Time: " + minutes_seconds(r.timer);
        if (!second)
            records_string = " Moves: " + number(r.moves) + " Blocks: " + number(r.blocks_destroyed) + time +
                             (at_creation ? "#Tries: " : " #Tries: ") + number(r.tries);
        else
            records_string = "Pieces Collected: " + number(r.stars[0]) + " Moves: " + number(r.moves) +
                             " Shots: " + number(r.shots) + " Blocks: " + number(r.blocks_destroyed) + time +
                             " Tries: " + number(r.tries);
        dialog_input = {records_string + (at_creation ? " OverAll Time: " : " Overall: ") +
                        number(play_minutes(c.time_played)) + " Minutes"};
    }
    number_of_dialog_lines = 1;

    // The targets are the main game's; a level it does not have keeps the last ones.
    if (s && s->btn_type != level_select::on_grid) {
        // Off the grid no level is highlighted, so the targets are cleared. They come back only
        // through another rebuild, which is why level_icon raises recheck when the pointer returns
        // from a button or an arrow.
        number_moves = number_blocks_destroyed = 0;
    } else if (L >= 1 && L <= rules::main_game_levels && std::floor(L) == L) {
        // Only whole levels within the main game reach the table: 12 is looked up, 12.5 or a level
        // past the last is not.
        const level_par par = level_par_table(1, L);
        number_moves = par.moves;
        number_blocks_destroyed = par.blocks;
    }
}

// ------------------------------------------------------------------ keys

void record_dialog::on_key_press(eng::Key k) {
    if (!on_platform(rules::Platform::keyboard_mouse)) return;
    switch (k) {
        case eng::Key::Up:
        case eng::Key::Down:
        case eng::Key::Left:
        // Only marks the refresh. The flag is raised even when the level select refuses the key;
        // the rebuild then reads the same level again.
        case eng::Key::Right: recheck = 1; break;
        case eng::Key::W: on_key_press(eng::Key::Up); break;
        case eng::Key::S: on_key_press(eng::Key::Down); break;
        case eng::Key::A: on_key_press(eng::Key::Left); break;
        case eng::Key::D: on_key_press(eng::Key::Right); break;
        case eng::Key::H: {
            if (core_data().Debug == 1) visible = !visible;
            break;
        }
        default: break;
    }
}

// The level select's cursor keys have run in this step already, so the
// refresh sees the cursor where they left it.
void record_dialog::on_end_step() {
    dialog_box::on_end_step();
    // However many keys or pointer moves raised the flag in this step, they cost one rebuild.
    if (recheck != 1) return;
    rebuild(false);
    recheck = 0;
}

// ------------------------------------------------------------------ drawing

void record_dialog::on_draw() {
    namespace d = eng::draw;
    d::set_font(static_cast<int>(kFont));
    if (core_data().Debug == 1) {
        d::set_halign(eng::HAlign::Center);
        d::set_valign(eng::VAlign::Middle);
        d::set_colour(eng::c_white);
        d::set_alpha(image_alpha);
        // Lines wrap at the text box's width; without a box sprite -1 is passed instead.
        const double wrap = dlg_text_box_spr ? dlg_text_box_spr->w : -1;
        d::text_ext_transformed(x, y, dialog_output, -1, wrap, image_current_size, image_current_size, 0);
        // The alpha is shared by later drawing, so it is put back to 1 after the text.
        d::set_alpha(1);
        return;
    }
    const level_select* s = the_level_select();
    if (s && s->btn_type == level_select::on_grid) draw_achievements(s->level_selected);
}

// The three marks of level L: the moves target (B), the key (A) and the
// blocks target (C), each lit when held, with the number to beat beside an
// unheld B or C; special levels as the build shows them; nothing for the
// final levels.
void record_dialog::draw_achievements(double L) const {
    namespace d = eng::draw;
    const CoreData& c = core_data();
    // The mode is fixed at 1 to match the targets, which rebuild also takes from the table for
    // mode 1.
    const menu::level_record r = menu::record_of(c, 1, L);
    const bool held_A = r.stars[0] == 1, held_B = r.stars[1] == 1, held_C = r.stars[2] == 1;
    const bool special = rules::is_special_level(L);
    const double marks = c.special_level_achievement_system;
    const double a = image_alpha, hd = rules::hd_scale;
    // A mark's sprite has two frames: 1 for held, 0 for not held.
    auto mark = [&](const eng::Sprite* spr, bool held, double mx, double my) {
        d::sprite_ext(spr, held ? 1 : 0, mx, my, hd, hd, 0, eng::c_white, a);
    };
    auto figure = [&](double v, double fx, double fy) {
        d::set_halign(eng::HAlign::Center);
        d::set_valign(eng::VAlign::Middle);
        d::set_colour(eng::c_white);
        d::set_alpha(a);
        d::text_transformed(fx, fy, number(v), image_current_size, image_current_size, 0);
        d::set_alpha(1);
    };

    // All three marks use the one star sprite, in the order B, A, C that level_icon::draw_stars
    // also keeps. An unheld B or A is drawn 6 or 2 px further left than a held one.
    if (special && marks == kStarMarks) {
        mark(dlg_spr_achievement_S, held_B, held_B ? x - 40 : x - 46, y - 6);
        mark(dlg_spr_achievement_S, held_A, held_A ? x : x - 2, y - 6);
        mark(dlg_spr_achievement_S, held_C, x + 40, y - 6);
        return;
    }
    // Levels past last_special_level stop here. A special level goes on to the ordinary marks only
    // when the setting is 1; with 2 it has already returned above, and with another value it shows
    // none.
    const bool ordinary = L <= rules::last_special_level && !special;
    if (!ordinary && !(special && marks == kOrdinaryMarks)) return;

    mark(dlg_spr_achievement_B, held_B, x - 46, y - 8);
    if (!held_B) figure(number_moves, x - 43, y - 8);
    mark(dlg_spr_achievement_A, held_A, x - 2, y - 7);
    mark(dlg_spr_achievement_C, held_C, x + 40, y - 6);
    const eng::Sprite* square = eng::assets::sprite(held_C ? "spr_white_pixel" : "spr_black_pixel");
    // Turned by 45 degrees, the squares stand on a corner as three diamonds of falling size around
    // the C mark, white when it is held and black when not.
    const struct { double dx, dy, scale; } squares[] = {{31, -3, 3}, {49, -9, 2}, {37.5, -21, 1.25}};
    for (const auto& q : squares) d::sprite_ext(square, 0, x + q.dx, y + q.dy, q.scale, q.scale, 45, eng::c_white, a);
    if (!held_C) figure(number_blocks_destroyed, x + 40.5, y - 8);
}

// The base's fields are handed over first, then the panel's own.
void record_dialog::describe(eng::FieldVisitor& f) {
    dialog_box::describe(f);
    f("recheck", recheck);
    f("number_moves", number_moves);
    f("number_blocks_destroyed", number_blocks_destroyed);
    f("records_string", records_string);
    f("draw_score", draw_score);
}
