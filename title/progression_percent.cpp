/*
 * Shows how far both games are completed as one number with a percent sign. settings() takes the
 * unlock and star counts from CoreData, weighs each game's points against its maximum and stores
 * the finished text; the step and draw handlers count nothing again. The steps only choose the
 * colour from the wheel's option and set the font, and on_draw writes the text itself at the place
 * on_create worked out.
 */
#include "title/progression_percent.h"

#include <cmath>

#include "core/checked.h"
#include "core/core_data.h"
#include "core/dialog_styles.h"
#include "engine/drawing/draw.h"
#include "engine/world/world.h"
#include "title/rotating_wheel.h"

ENGINE_KIND(progression_percent, dialog_box)

namespace {

constexpr double kFont = 5;
constexpr double kTextScale = 1.5;
constexpr double kPointsPerLevel = 4;  // its unlock and its three stars
constexpr double kUnlockOnly = rules::last_final_level - rules::first_final_level + 1;

// Stars held (exactly 1) for levels 1..last.
double stars_held(const core::Stars& stars, double last, double per_level) {
    // Levels are indexed from 1 and stars from 0. The fallback of 0 is not 1, so a cell answered
    // by it adds no star.
    double n = 0;
    for (double level = 1; level <= last; ++level)
        for (double s = 0; s < per_level; ++s)
            if (core::at_or(stars, level, s, 0) == 1) n += 1;
    return n;
}

double main_max(const CoreData& c) {
    // The final levels give one point instead of four: with 63 levels, 3 of them final, this is 60
    // * 4 + 3 = 243.
    return (c.max_number_levels - kUnlockOnly) * kPointsPerLevel + kUnlockOnly;
}
double second_max(const CoreData& c) { return c.max_number_levels_mb * kPointsPerLevel; }

double main_points(const CoreData& c) {
    // The star count stops before the final levels, matching main_max, where they are worth their
    // unlock only.
    return c.number_levels_unlocked + stars_held(c.level_stars_2d_array_data,
                                                 c.max_number_levels - kUnlockOnly,
                                                 c.number_of_stars_per_level);
}
double second_points(const CoreData& c) {
    return c.number_levels_unlocked_mb + stars_held(c.level_stars_2d_array_data_mb,
                                                    c.max_number_levels_mb,
                                                    c.number_of_stars_per_level);
}

}  // namespace

namespace title {

double main_game_share(const CoreData& c) {
    // Stars won on level 1 count for nothing until a second level is open. After that the fraction
    // is cut off: 100 points of 243 make 41.15, shown as 41.
    if (c.number_levels_unlocked == 1) return 0;
    return std::trunc((100 / main_max(c)) * main_points(c));
}

// Unlike the main game's, a share past its maximum counts nothing.
double second_game_share(const CoreData& c) {
    if (c.number_levels_unlocked_mb == 1) return 0;
    // An exact match returns 100 without dividing, so rounding in 100 / max cannot turn a full
    // score into 99. Below that, 45 points of 92 make 48.9, cut to 48.
    const double points = second_points(c), max = second_max(c);
    if (points < max) return std::trunc((100 / max) * points);
    return points == max ? 100 : 0;
}

}  // namespace title

void progression_percent::settings() {
    use_style(dialog_styles::shown_at_once);
    const CoreData& c = core_data();
    max_number_of_points = main_max(c);
    max_number_of_points_mb = second_max(c);
    // Holds the second game's points alone, zeroed under the same condition as its share.
    points = c.number_levels_unlocked_mb == 1 ? 0 : second_points(c);
    // The shares are added, not averaged, so two complete games read 200%.
    final_score = title::completion_percent(c);
    dialog_input = {core::whole_text(final_score) + "%"};
    // Never drawn; its size places the figure.
    dlg_text_box_spr = eng::assets::sprite("spr_Games_LD");
    font = kFont;
}

void progression_percent::on_create() {
    const eng::World& w = eng::world();
    dialog_box::on_create();
    // Set after the base's on_create, so this place replaces any it chose. A room 600 wide gives x
    // = 600 - 100 + 16 = 516.
    x = w.room_width() - w.room_width() / 6 + 16;
    y = w.room_height() - w.room_height() / 6 + 4;
}

// With no wheel in the room color_mode keeps its value, which starts at 0. The font is set last so
// that it is the current one whatever the base's step selected.
void progression_percent::on_begin_step() {
    dialog_box::on_begin_step();
    // Over the wheel's lit second game the figure turns black.
    if (const options_handler* wheel = eng::first<options_handler>())
        color_mode = wheel->option == 4 ? 1 : 0;
    eng::draw::set_font(kFont);
}

void progression_percent::on_step() {
    dialog_box::on_step();
    eng::draw::set_font(kFont);
}

void progression_percent::on_end_step() {
    dialog_box::on_end_step();
    eng::draw::set_font(kFont);
}

// Does not call dialog_box::on_draw, which is why the box sprite stays unseen. Colour and alpha
// are put back afterwards; the font and alignment stay as set here.
void progression_percent::on_draw() {
    namespace d = eng::draw;
    d::set_font(kFont);
    d::set_halign(eng::HAlign::Center);
    d::set_valign(eng::VAlign::Top);
    const uint32_t old_colour = d::colour();
    const double old_alpha = d::alpha();
    d::set_colour(color_mode == 1 ? eng::c_black : eng::c_white);
    d::set_alpha(image_alpha);
    d::text_ext_transformed(x + x_offset, y + y_offset, dialog_output, line_separation, line_width,
                            kTextScale, kTextScale, 0);
    d::set_colour(old_colour);
    d::set_alpha(old_alpha);
    d::set_font(kFont);
}

void progression_percent::describe(eng::FieldVisitor& f) {
    dialog_box::describe(f);
    f("final_score", final_score);
    f("points", points);
    f("max_number_of_points", max_number_of_points);
    f("max_number_of_points_mb", max_number_of_points_mb);
    f("color_mode", color_mode);
}
