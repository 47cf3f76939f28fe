/*
 * Runs a text box from opening to removal: it grows and fades in, types its lines letter by
 * letter, puts up an arrow when a line is done, and fades out after the last. on_create loads
 * defaults, lets settings() change them and derives the layout. Each step then passes through
 * on_begin_step (opening), on_step (typing, arrow, automatic advance) and on_end_step (closing).
 * close_dialog_box switches from opening to closing, and dialog_read_till, moved by the typing and
 * by held keys, tells when the arrow is due.
 */
#include "core/dialog_box.h"

#include <algorithm>
#include <cmath>

#include "core/checked.h"
#include "core/dialog_arrows.h"
#include "core/dialog_styles.h"
#include "engine/assets/assets.h"
#include "engine/assets/audio.h"
#include "engine/drawing/draw.h"
#include "engine/world/world.h"

ENGINE_KIND(dialog_box, eng::Instance)

namespace {

double sprite_w(const eng::Sprite* s) { return s ? s->w : 0; }
double sprite_h(const eng::Sprite* s) { return s ? s->h : 0; }

// Asset fields are listed by name: the dump shows the name, and a room
// setting of the name looks the asset up.
void describe_sprite(eng::FieldVisitor& f, const char* name, const eng::Sprite*& s) {
    std::string n = s ? s->name : "";
    const std::string before = n;
    f(name, n);
    // The visitor may have rewritten the name. Only a changed name is looked up, and an empty one
    // clears the pointer.
    if (n != before) s = n.empty() ? nullptr : eng::assets::sprite(n);
}
void describe_sound(eng::FieldVisitor& f, const char* name, const eng::Sound*& s) {
    std::string n = s ? s->name : "";
    const std::string before = n;
    f(name, n);
    if (n != before) s = n.empty() ? nullptr : eng::assets::sound(n);
}
void describe_kind(eng::FieldVisitor& f, const char* name, const eng::Kind*& k) {
    std::string n = k ? k->name : "";
    const std::string before = n;
    f(name, n);
    if (n != before) k = n.empty() ? nullptr : eng::find_kind(n);
}

}  // namespace

// ------------------------------------------------------------------ creation

void dialog_box::on_create() {
    dlg_text_box_spr = eng::assets::sprite("spr_dlg_box");
    dlg_character_spr = eng::assets::sprite("spr_dlg_image");
    dialog_typing_snd = eng::assets::sound("snd_dialog_typing");
    btn_next_entry_snd = eng::assets::sound("snd_btn_next_entry");
    btn_click_snd = eng::assets::sound("snd_btn_click");
    dialog_close_snd = eng::assets::sound("snd_dialog_close");
    dlg_btn_obj = &btn_next_arrow::kind();
    dialog_input = {
        "This box has no lines of its own yet: the object that shows it sets them."
        "#Press Space, Enter or click to go on.",
        "Texto provisório: cada caixa mostra as suas próprias falas. Até já!"};
    number_of_dialog_lines = 2;

    // The defaults above come first so that settings() can replace them, and the sprites are
    // already loaded for a settings() that measures them. What follows reads the final values.
    settings();
    resolve_sprite_settings();

    eng::draw::set_font(core::whole_or<int>(font, 0));

    // A box set ready from the start skips the opening: full opacity, full size, and no fade or
    // scaling left to run.
    if (dialog_box_ready == 1) {
        fading = 0;
        image_alpha = 1;
        scaling = 0;
        image_current_size = 1;
    }

    current_dialog_line = 0;
    dialog_read_till = 0;
    dialog_output.clear();
    btn_next_appearance_countdown = btn_next_appear_in;
    interval_countdown = 0;
    close_dialog_box = 0;
    destroy_dialog_box = 0;
    // pop_step() closes a fraction of the gap each time and would by that alone never pass
    // image_over_size; this small extra carries it over.
    image_extra_scaling = 0.0001;

    compute_layout();
    // The box sprite, scaled by the size factor, is the click area.
    sprite = dlg_text_box_spr;
}

// The offsets a use left to the sprites follow from its own sprites and margins.
void dialog_box::resolve_sprite_settings() {
    const double W = sprite_w(dlg_text_box_spr), H = sprite_h(dlg_text_box_spr);
    const double w = sprite_w(dlg_character_spr), h = sprite_h(dlg_character_spr);
    const double hb = horizontal_border_size_percentage, vb = vertical_border_size_percentage;
    // NaN marks an offset that settings() left alone, since 0 is a valid offset.
    if (std::isnan(dialog_img_x)) dialog_img_x = -W / 2 + w / 2;
    if (std::isnan(dialog_img_y)) dialog_img_y = -H / 2 - h / 2;
    if (std::isnan(btn_next_x_position)) btn_next_x_position = W / 2 + W * hb / 2 - 12;
    if (std::isnan(btn_next_y_position)) btn_next_y_position = H / 2 - 2.5 * H * vb - 3;
}

void dialog_box::compute_layout() {
    const double W = sprite_w(dlg_text_box_spr), H = sprite_h(dlg_text_box_spr);
    const double w = sprite_w(dlg_character_spr);
    const double hb = horizontal_border_size_percentage, vb = vertical_border_size_percentage;
    x_border_size = W * hb;
    y_border_size = H * vb;

    // 0 no portrait column (none, on top, or an unknown place), -1 left, 1 right.
    int side = 0;
    if (dialog_img == 1 && (dialog_img_align == -1 || dialog_img_align == 1))
        side = core::whole_or<int>(dialog_img_align, 0);

    line_width = W * (1 - hb);
    // Beside a portrait the text gives up the portrait's width and half a border. With W 200, hb
    // 0.1 and w 40 the line is 180 - 40 - 10 = 130 px instead of 180.
    if (side != 0) line_width = W * (1 - hb) - w - x_border_size / 2;

    if (text_halign == -1) {
        // With the same numbers and the portrait on the left, the text starts at -100 + 40 + 20 =
        // -40 and may run to 90, half a border short of the box edge.
        x_offset = side == -1 ? -W / 2 + w + x_border_size : -W / 2 + x_border_size / 2;
    } else if (text_halign == 1) {
        x_offset = side == 1 ? W / 2 - w - x_border_size : W / 2 - x_border_size / 2;
    } else {
        x_offset = side == -1 ? w / 2 + x_border_size / 4
                 : side == 1  ? -w / 2 - x_border_size / 4
                              : 0;
    }

    if (text_valign == 1) y_offset = -H / 2 + y_border_size / 2;
    else if (text_valign == -1) y_offset = H / 2 - y_border_size / 2;
    else y_offset = 0;
}

// ------------------------------------------------------------------ lines

const std::string& dialog_box::current_line() const {
    static const std::string empty;
    // Other objects write the line index and the count; a slip outside the
    // lines held reads the nearest line instead of reading past them. With no
    // line at all the line is empty.
    const double last = std::min(number_of_dialog_lines, static_cast<double>(dialog_input.size())) - 1;
    // The negated tests also catch NaN, for which last >= 0 is false. With a count of 6, 2 lines
    // held and index 4, last is 1 and the second line is read.
    if (!(last >= 0)) return empty;
    double i = std::floor(current_dialog_line);
    if (!(i >= 0)) i = 0;
    if (i > last) i = last;
    return dialog_input[core::whole_or<size_t>(i, 0)];
}

double dialog_box::current_line_length() const {
    return static_cast<double>(eng::text::length(current_line()));
}

// ------------------------------------------------------------------ operations

void dialog_box::dialog_box_advance() {
    // A press is ignored once closing has begun, so input cannot start the closing a second time.
    if (close_dialog_box != 0 || !line_complete()) return;
    next_line_or_close(true);
}

void dialog_box::next_line_or_close(bool click) {
    // With two lines, index 0 moves on to 1 and index 1 closes. The typing position, the output
    // and both counters restart, or the new line would count as already read.
    if (current_dialog_line < number_of_dialog_lines - 1) {
        current_dialog_line += 1;
        dialog_read_till = 0;
        dialog_output.clear();
        btn_next_appearance_countdown = btn_next_appear_in;
        interval_countdown = 0;
        if (click && btn_next_play_click_sound == 1) play(btn_click_snd);
        // count_down_arrow() waits while an arrow exists, so a leftover one would keep the new
        // line from getting its own.
        destroy_every_arrow();
    } else {
        dialog_box_start_closing();
    }
}

void dialog_box::dialog_box_start_closing() {
    fading = 1;
    image_alpha = 1;
    // Fading from 1 by 0.045 takes 23 steps. The box is removed when closing_dialog_box_time has
    // run out, not when the opacity reaches 0, so a shorter time cuts the fade off.
    alpha_speed = 0.045;
    scaling = closing_scaling();
    image_over_size = 1.25;
    image_scale_speed = 3;
    interval_countdown = 0;
    close_dialog_box = 1;
    destroy_every_arrow();
    if (dlg_play_close_sound == 1) play(dialog_close_snd);
}

// Comes on top of the normal advance in type_line(): at dialog_speed 0.5 a call adds 1.5 to the
// 0.5 of that step.
void dialog_box::dialog_box_speed_up() { dialog_read_till += 3 * dialog_speed; }

void dialog_box::play(const eng::Sound* s) const {
    if (s) eng::audio::play(s, false);
}

void dialog_box::destroy_every_arrow() const {
    if (!dlg_btn_obj) return;
    for (eng::Instance* p : eng::world().list())
        if (p->active() && p->is(dlg_btn_obj)) eng::destroy(p);
}

// ------------------------------------------------------------------ input

void dialog_box::on_key_held(eng::Key k) {
    // Enter and the left mouse button are sent through the virtual handler as Space, so a subclass
    // that changes what Space does changes all three.
    if (k == eng::Key::Enter) on_key_held(eng::Key::Space);
    else if (k == eng::Key::Space) dialog_box_speed_up();
}

void dialog_box::on_key_press(eng::Key k) {
    if (k == eng::Key::Enter) on_key_press(eng::Key::Space);
    else if (k == eng::Key::Space) dialog_box_advance();
}

void dialog_box::on_mouse(eng::MouseEvent e) {
    if (e == eng::MouseEvent::LeftPressed) on_key_press(eng::Key::Space);
    else if (e == eng::MouseEvent::LeftHeld) on_key_held(eng::Key::Space);
}

// ------------------------------------------------------------------ opening

void dialog_box::pop_step() {
    // With image_scale_speed 3, from 1 toward 1.25, each call takes a third and 0.0001 more off
    // the gap; the 17th call passes 1.25 and turns scaling to -1.
    if (image_current_size < image_over_size)
        image_current_size += (image_over_size - image_current_size) / image_scale_speed +
                              image_extra_scaling;
    if (image_current_size > image_over_size) scaling = -1;
}

void dialog_box::on_begin_step() {
    if (close_dialog_box != 0) return;
    // A wait of n lasts n steps: at 1 the first step brings it to 0 and the second sets the box
    // ready.
    if (dialog_box_ready_in > 0) dialog_box_ready_in -= 1;
    else dialog_box_ready = 1;

    if (fading == 1 && image_alpha < 1) {
        image_alpha += alpha_speed;
        if (image_alpha > 1) image_alpha = 1;
    }

    xscale = yscale = image_current_size;

    if (scaling == 1) pop_step();
    // A separate if, so the step in which the pop ends already begins to shrink.
    if (scaling == -1) {
        if (image_current_size > 1)
            image_current_size -= (image_current_size - 1) / image_scale_speed - image_extra_scaling;
        else
            image_current_size = 1;
    }
}

// ------------------------------------------------------------------ typing

void dialog_box::on_step() {
    if (dialog_box_ready == 1) {
        // The order counts: type_line() moves dialog_read_till, and count_down_arrow() then
        // compares it with the line length.
        type_line();
        count_down_arrow();
    }
    automatic_advance();
}

void dialog_box::type_line() {
    const std::string& line = current_line();
    const double L = current_line_length();
    if (dialog_speed < 0) {
        // A negative speed shows the line at once. The position goes past L so that
        // count_down_arrow() takes the line as done. Both take 1 from the countdown in a step, so
        // a value of 10 drops below 0 in 6 steps instead of 11.
        btn_next_appearance_countdown -= 1;
        dialog_read_till = L + 3;
        dialog_output = line;
    } else if (dialog_speed > 0) {
        dialog_read_till += dialog_speed;
        const double n = std::clamp(std::floor(dialog_read_till), 0.0, L);
        // Once typed out the output is the whole line, step after step.
        if (!(n >= L)) dialog_output = eng::text::copy(line, 0, core::whole_or<size_t>(n, 0));
        else if (dialog_output != line) dialog_output = line;
        // The sound plays only when the position lands on a whole number, so at speed 0.5 on every
        // second step, and not for a space or the last letter.
        if (play_typing_snd == 1 && dialog_read_till == std::floor(dialog_read_till) &&
            dialog_read_till <= L - 1 && n >= 1 &&
            eng::text::char_at(dialog_output, core::whole_or<size_t>(n, 1) - 1) != " ")
            play(dialog_typing_snd);
    }
}

void dialog_box::count_down_arrow() {
    if (close_dialog_box != 0 || !dlg_btn_obj) return;
    if (eng::exists(dlg_btn_obj)) return;  // an arrow stands: wait
    // Strictly past the end: a position equal to the length has to move on once more before the
    // countdown begins.
    if (!(dialog_read_till > current_line_length())) return;
    btn_next_appearance_countdown -= 1;
    if (btn_next_appearance_countdown < 0 && btn_next == 1) {
        eng::world().create(*dlg_btn_obj, x + btn_next_x_position, y + btn_next_y_position);
        if (btn_next_play_entry_sound == 1) play(btn_next_entry_snd);
    }
}

void dialog_box::automatic_advance() {
    if (close_dialog_box_automatic != 1 || close_dialog_box != 0 || !line_complete()) return;
    // Counts up despite its name, and only while the line is complete: with
    // interval_before_closing 60 the sixtieth such step moves on, without the click sound.
    interval_countdown += 1;
    if (interval_countdown >= interval_before_closing) next_line_or_close(false);
}

// ------------------------------------------------------------------ closing

void dialog_box::on_end_step() {
    if (close_dialog_box != 1) return;
    // Once the time is at 0 the next step destroys the box, whatever its opacity and size are by
    // then.
    if (closing_dialog_box_time > 0) closing_dialog_box_time -= 1;
    else destroy_dialog_box = 1;

    if (fading == 1 && image_alpha > 0) {
        image_alpha -= alpha_speed;
        if (image_alpha < 0) image_alpha = 0;
    }

    xscale = yscale = image_current_size;

    if (scaling == -1) {
        if (image_current_size > 0)
            image_current_size -= image_current_size / image_scale_speed - image_extra_scaling;
        else
            image_current_size = 0;
    }
    // Placed after the shrinking, so when a pop ends here the shrinking begins in the next step,
    // not in the same one as it does on opening.
    if (scaling == 1) pop_step();

    if (destroy_dialog_box == 1) finish_closing();
}

// A hook for subclasses: what should follow the closing goes here, and an override has to destroy
// the box itself.
void dialog_box::finish_closing() { eng::destroy(this); }

// ------------------------------------------------------------------ drawing

void dialog_box::on_draw() {
    draw_box_sprite(image_alpha);

    namespace d = eng::draw;
    // Scales the sprites but not their offsets, so while the box grows the portrait grows in
    // place.
    const double s = image_current_size;
    const double W = sprite_w(dlg_text_box_spr);
    const double w = sprite_w(dlg_character_spr);
    if (dialog_img == 1 && dlg_character_spr) {
        if (dialog_img_align == 0)
            d::sprite_ext(dlg_character_spr, 0, x + dialog_img_x, y + dialog_img_y, s, s, 0,
                          eng::c_white, image_alpha);
        else if (dialog_img_align == -1)
            d::sprite_ext(dlg_character_spr, 0, x - W / 2 + x_border_size / 2 + w / 2, y, s, s, 0,
                          eng::c_white, image_alpha);
        else if (dialog_img_align == 1)
            d::sprite_ext(dlg_character_spr, 0, x + W / 2 - x_border_size / 2 - w / 2, y, s, s, 0,
                          eng::c_white, image_alpha);
    }
    draw_output();
}

void dialog_box::draw_box_sprite(double box_alpha) const {
    const double s = image_current_size;
    if (show_dialog_box == 1 && dlg_text_box_spr)
        eng::draw::sprite_ext(dlg_text_box_spr, 0, x, y, s, s, 0, eng::c_white, box_alpha);
}

void dialog_box::draw_output_at(double tx, double ty) const {
    namespace d = eng::draw;
    d::set_halign(text_halign == -1 ? eng::HAlign::Left
                  : text_halign == 1 ? eng::HAlign::Right
                                     : eng::HAlign::Center);
    d::set_valign(text_valign == 1 ? eng::VAlign::Top
                  : text_valign == -1 ? eng::VAlign::Bottom
                                      : eng::VAlign::Middle);
    const double s = image_current_size;
    // Colour and opacity are shared drawing state; they are put back so that whatever is drawn
    // next does not inherit them from this box.
    const uint32_t old_colour = d::colour();
    const double old_alpha = d::alpha();
    d::set_colour(text_color);
    d::set_alpha(image_alpha);
    d::text_ext_transformed(tx, ty, dialog_output, line_separation, line_width, s, s, 0);
    d::set_colour(old_colour);
    d::set_alpha(old_alpha);
}

// ------------------------------------------------------------------ fields

void dialog_box::describe(eng::FieldVisitor& f) {
    f("dialog_input", dialog_input);
    f("number_of_dialog_lines", number_of_dialog_lines);
    f("font", font);
    describe_sprite(f, "dlg_text_box_spr", dlg_text_box_spr);
    f("show_dialog_box", show_dialog_box);
    describe_sprite(f, "dlg_character_spr", dlg_character_spr);
    f("dialog_img", dialog_img);
    f("dialog_img_align", dialog_img_align);
    f("dialog_img_x", dialog_img_x);
    f("dialog_img_y", dialog_img_y);
    int colour = static_cast<int>(text_color);
    f("text_color", colour);
    // Only the low 24 bits are kept, so a colour given as -1 becomes 0xFFFFFF.
    text_color = static_cast<uint32_t>(colour) & 0xFFFFFF;
    int lower = static_cast<int>(text_color_extra);
    f("text_color_extra", lower);
    text_color_extra = static_cast<uint32_t>(lower) & 0xFFFFFF;
    f("text_halign", text_halign);
    f("text_valign", text_valign);
    f("horizontal_border_size_percentage", horizontal_border_size_percentage);
    f("vertical_border_size_percentage", vertical_border_size_percentage);
    f("line_separation", line_separation);
    f("dialog_box_ready", dialog_box_ready);
    f("dialog_box_ready_in", dialog_box_ready_in);
    f("dialog_speed", dialog_speed);
    f("play_typing_snd", play_typing_snd);
    describe_sound(f, "dialog_typing_snd", dialog_typing_snd);
    f("fading", fading);
    f("image_alpha", image_alpha);
    f("alpha_speed", alpha_speed);
    f("scaling", scaling);
    f("image_current_size", image_current_size);
    f("image_over_size", image_over_size);
    f("image_scale_speed", image_scale_speed);
    f("close_dialog_box_automatic", close_dialog_box_automatic);
    f("interval_before_closing", interval_before_closing);
    f("closing_dialog_box_time", closing_dialog_box_time);
    f("btn_next", btn_next);
    describe_kind(f, "dlg_btn_obj", dlg_btn_obj);
    f("btn_next_appear_in", btn_next_appear_in);
    f("btn_next_x_position", btn_next_x_position);
    f("btn_next_y_position", btn_next_y_position);
    f("btn_next_play_entry_sound", btn_next_play_entry_sound);
    describe_sound(f, "btn_next_entry_snd", btn_next_entry_snd);
    f("btn_next_play_click_sound", btn_next_play_click_sound);
    describe_sound(f, "btn_click_snd", btn_click_snd);
    f("dlg_play_close_sound", dlg_play_close_sound);
    describe_sound(f, "dialog_close_snd", dialog_close_snd);
    // From here on the fields are running state or derived layout, which on_create sets afresh.
    // Writing a border share does not by itself move the offsets; compute_layout() has to run
    // again.
    f("current_dialog_line", current_dialog_line);
    f("dialog_read_till", dialog_read_till);
    f("dialog_output", dialog_output);
    f("btn_next_appearance_countdown", btn_next_appearance_countdown);
    f("interval_countdown", interval_countdown);
    f("close_dialog_box", close_dialog_box);
    f("destroy_dialog_box", destroy_dialog_box);
    f("image_extra_scaling", image_extra_scaling);
    f("x_border_size", x_border_size);
    f("y_border_size", y_border_size);
    f("line_width", line_width);
    f("x_offset", x_offset);
    f("y_offset", y_offset);
}

// ------------------------------------------------------------------ the two demo boxes

ENGINE_KIND(dialog_PC, dialog_box)

void dialog_PC::on_create() {
    play(eng::assets::sound("snd_dialog_entry"));
    dialog_box::on_create();
}

ENGINE_KIND(dialog_HTML5, dialog_box)

void dialog_HTML5::on_create() {
    play(eng::assets::sound("snd_dialog_entry"));
    dialog_box::on_create();
}

void dialog_HTML5::settings() {
    use_style(dialog_styles::variant);
    dialog_input = {
        "Write the lines of this box in the object that creates it.",
        "Each line is one entry of dialog_input, typed a few letters a step.",
        "Set number_of_dialog_lines to the number of lines you wrote.",
        "A hash sign starts a new row:#like this one.",
        "Escreva aqui as falas: acentuação e cedilha são bem-vindas.",
        "After the last line the box closes and starts again."};
    // Has to match the entries above: with 7 the last line would be shown twice, since
    // current_line() falls back to the last one held, and with 5 it would not appear.
    number_of_dialog_lines = 6;
    // Its arrow stands 12 px further right and 3 px lower than a plain box's.
    const double W = dlg_text_box_spr ? dlg_text_box_spr->w : 0;
    const double H = dlg_text_box_spr ? dlg_text_box_spr->h : 0;
    btn_next_x_position = W / 2 + W * horizontal_border_size_percentage / 2;
    btn_next_y_position = H / 2 - 2.5 * H * vertical_border_size_percentage;
}

void dialog_HTML5::finish_closing() {
    // Made while x and y of the old box are still at hand; the new one begins at the first line,
    // with its entry sound.
    eng::world().create(kind(), x, y);
    eng::destroy(this);
}
