#include "pause/level_opening_dialog.h"

#include <algorithm>

#include "core/core_data.h"
#include "core/dialog_styles.h"
#include "core/platform_gate.h"
#include "core/rules.h"
#include "core/texts.h"
#include "engine/drawing/draw.h"
#include "engine/world/world.h"
#include "level/level_in_play.h"

ENGINE_KIND(level_opening_dialog, dialog_box)

namespace {

// The levels that open with lines; every other level of its game opens
// without. The second game's fourth level has lines in the texts too, but
// like the rest of that game past its first level it opens without them.
constexpr int kMainGameLevelsWithLines[] = {1,  4,  7,  9,  10, 11, 13, 16, 19, 20, 21, 24, 26, 29,
                                            30, 31, 32, 33, 36, 39, 40, 41, 43, 46, 49, 50, 51, 59};
constexpr int kSecondGameLevelsWithLines[] = {1};

template <size_t N>
bool listed(const int (&levels)[N], double level) {
    return std::find(std::begin(levels), std::end(levels), level) != std::end(levels);
}

// A level of the game that opens without lines. A level outside the game
// (none chosen yet) is not one: it shows a single empty line.
bool opens_without_lines(const CoreData& c) {
    const double level = level_in_play(c);
    if (second_game(c))
        return level >= 1 && level <= rules::second_game_levels && !listed(kSecondGameLevelsWithLines, level);
    return level >= 1 && level <= rules::main_game_levels && !listed(kMainGameLevelsWithLines, level);
}

constexpr double kBoxAlphaBelowText = 0.1;
constexpr int kFont = 6;
constexpr double kOverTheDarkness = -1000000.5;  // the level's light map stands at -1000000

// W, A, S and D stand for the arrows, the arrows and Enter for Space: every
// key of the box comes to its Space handlers, which act only on the keyboard
// and mouse input.
bool stands_for_space(eng::Key k) {
    switch (k) {
        case eng::Key::W: case eng::Key::A: case eng::Key::S: case eng::Key::D:
        case eng::Key::Up: case eng::Key::Down: case eng::Key::Left: case eng::Key::Right:
        case eng::Key::Enter: case eng::Key::Space: return true;
        default: return false;
    }
}

}  // namespace

void level_opening_dialog::settings() {
    use_style(dialog_styles::story);
    number_of_dialog_lines = 1;
    dialog_input = {""};
    const CoreData& c = core_data();
    const std::vector<std::string> pages = core::level_dialog_pages(c, c.MODE, level_in_play(c));
    if (!pages.empty()) {
        dialog_input = pages;  // copied: a later change of language leaves them
        number_of_dialog_lines = static_cast<double>(pages.size());
    }
    dlg_text_box_spr = eng::assets::sprite("spr_dlg_box_2lines");
    horizontal_border_size_percentage = 0.05;
    vertical_border_size_percentage = 0.125;
    font = kFont;
}

void level_opening_dialog::on_create() {
    const CoreData& c = core_data();
    destroy_self = 0;
    if (opens_without_lines(c)) destroy_self = 1;
    if (c.level_intro_dialog_read == 1) destroy_self = 1;
    dialog_box::on_create();
    x = eng::world().room_width() / 2;
    y = eng::world().room_height() - 30;
    depth = kOverTheDarkness;
    if (destroy_self == 1) eng::destroy(this);
}

void level_opening_dialog::on_key_press(eng::Key k) {
    if (stands_for_space(k) && on_platform(rules::Platform::keyboard_mouse)) dialog_box_advance();
}

void level_opening_dialog::on_key_held(eng::Key k) {
    if (stands_for_space(k) && on_platform(rules::Platform::keyboard_mouse)) dialog_box_speed_up();
}

// A click anywhere in the room, not only on the box.
void level_opening_dialog::on_mouse(eng::MouseEvent e) {
    if (e == eng::MouseEvent::GlobalLeftPressed) on_key_press(eng::Key::Space);
    else if (e == eng::MouseEvent::GlobalLeftHeld) on_key_held(eng::Key::Space);
}

void level_opening_dialog::finish_closing() {
    core_data().level_intro_dialog_read = 1;
    eng::destroy(this);
}

// The box a little see-through under text at full strength.
void level_opening_dialog::on_draw() {
    eng::draw::set_font(kFont);
    draw_box_sprite(image_alpha - kBoxAlphaBelowText);
    draw_output();
}

void level_opening_dialog::describe(eng::FieldVisitor& f) {
    dialog_box::describe(f);
    f("destroy_self", destroy_self);
}
