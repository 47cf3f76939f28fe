/*
 * Turns a text box into a menu button from its member row, copying the box's current size into the
 * instance's scale in the begin and end steps so that the press area matches the drawn art.
 */
#include "pause/menu_button.h"

#include "core/dialog_styles.h"
#include "core/rules.h"
#include "engine/assets/assets.h"
#include "engine/drawing/draw.h"
#include "engine/world/world.h"

namespace {
constexpr int kLabelFont = 9;
constexpr double kEdge = 62;  // px from the room's side
constexpr double kRow = 153;
}

void menu_button::button_settings(const menu_button_member& m, const std::vector<std::string>& labels) {
    use_style(dialog_styles::button);
    const size_t i = static_cast<size_t>(m.label);
    // A label index past the end of `labels` gives an empty label instead of a read out of range.
    dialog_input = {i < labels.size() ? labels[i] : std::string()};
    dlg_text_box_spr = eng::assets::sprite(m.sprite);
    font = kLabelFont;
}

void menu_button::light(const menu_button_member& m, bool lit) {
    // Both sprites change together, since drawing uses `dlg_text_box_spr` while `sprite` is the
    // instance's own; a lit member without lit art keeps its plain one.
    sprite = dlg_text_box_spr = eng::assets::sprite(lit && m.selected ? m.selected : m.sprite);
}

void menu_button::take_place(const menu_button_member& m) {
    const double W = eng::world().room_width();
    x = m.option < 0 ? kEdge : m.option == 0 ? W / 2 : W - kEdge;
    y = kRow;
}

// The press area is the button as drawn: its art at a sixth of its size,
// following the pop.
void menu_button::keep_press_area() { xscale = yscale = image_current_size * rules::hd_scale; }

void menu_button::on_begin_step() {
    dialog_box::on_begin_step();
    keep_press_area();
}

void menu_button::on_end_step() {
    dialog_box::on_end_step();
    keep_press_area();
}

void menu_button::draw_button(const menu_button_member& m) const {
    namespace d = eng::draw;
    const double s = image_current_size * rules::hd_scale;
    d::set_font(kLabelFont);
    // `show_dialog_box` holds back only the art here; the label call runs either way.
    if (show_dialog_box == 1 && dlg_text_box_spr)
        d::sprite_ext(dlg_text_box_spr, 0, x, y, s, s, 0, eng::c_white, image_alpha);
    draw_output_at(x + x_offset + m.label_anchor, y - 1.5);
}
