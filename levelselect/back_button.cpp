/*
 * Shows a labelled button and ties it to the level select's cursor, which is that object's
 * btn_type. Mouse events write this button's id there; on_step() compares the two and sets status,
 * which on_draw() turns into a size. The button therefore lights up however the cursor got there.
 */
#include "levelselect/back_button.h"

#include "core/core_data.h"
#include "core/platform_gate.h"
#include "engine/drawing/draw.h"
#include "engine/world/world.h"
#include "levelselect/level_select.h"
#include "levelselect/menu_sound.h"

ENGINE_KIND(back_button, eng::Instance)

namespace {
constexpr int kFont = 3;
constexpr double kLit = 1.25;
}  // namespace

void back_button::on_create() {
    const CoreData& c = core_data();
    // An empty dialog list gives one empty label instead of an index out of range.
    btn_text = {!c.menu_back_btn_dialog.empty() ? c.menu_back_btn_dialog[0] : std::string()};
    sprite = eng::assets::sprite("Btn_Off");
    btn_type = level_select::on_back_button;
    status = 0;
}

void back_button::on_step() {
    const level_select* s = the_level_select();
    status = s && s->btn_type == btn_type ? 1 : 0;
}

void back_button::on_mouse(eng::MouseEvent e) {
    level_select* s = the_level_select();
    if (!s) return;
    if (e == eng::MouseEvent::MouseEnter && on_platform(rules::Platform::keyboard_mouse)) {
        // The cursor is already here, so entering again plays no second sound.
        if (s->btn_type == btn_type) return;
        s->btn_type = btn_type;
        play_menu_sound(menu_sound::select);
    } else if (e == eng::MouseEvent::LeftPressed &&
               (on_platform(rules::Platform::keyboard_mouse) || on_platform(rules::Platform::touch))) {
        // A touch press has no MouseEnter handling before it, so the cursor must be put here
        // before confirm() is called.
        s->btn_type = btn_type;
        s->confirm();
    }
}

void back_button::on_draw() {
    namespace d = eng::draw;
    const double scale = status == 1 ? kLit : 1;
    d::sprite_ext(sprite, 0, x, y, scale, scale, 0, eng::c_white, 1);
    d::set_font(kFont);
    d::set_halign(eng::HAlign::Center);
    d::set_valign(eng::VAlign::Middle);
    d::set_colour(eng::c_white);
    d::text_transformed(x, y, btn_text.empty() ? "" : btn_text[0], scale, scale, 0);
}

void back_button::describe(eng::FieldVisitor& f) {
    f("btn_text", btn_text);
    f("status", status);
    f("btn_type", btn_type);
}
