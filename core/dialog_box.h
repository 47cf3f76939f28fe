#pragma once
// dialog_box: the game's one text component. A box opens with a fade and a
// pop, types its lines a few characters a step (or shows each whole), shows the
// continue arrow once a line is complete, moves on by Space, Enter, a click or
// by itself, and after its last line fades out and destroys itself.
//
// Every text box of the game is a kind derived from this one. A use sets its
// own settings in `settings()`, which the creation calls before it selects the
// font, applies the ready start values and computes the layout: it takes one of
// the styles of core/dialog_styles.h and sets only what differs from it. The
// fields' initial values below are the plain box's. Every setting but the font
// and the layout is read when it is used, so anyone may change it later.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/world/instance.h"

struct dialog_style;

class dialog_box : public eng::Instance {
    ENGINE_KIND_DECL(dialog_box)
public:
    // Offsets that follow from the sprites by the box's own formulas unless a
    // use gives them a number of its own in `settings()`.
    static constexpr double from_sprites = std::numeric_limits<double>::quiet_NaN();

    // --- settings ---
    std::vector<std::string> dialog_input;  // "#" starts a new row when drawn
    double number_of_dialog_lines = 1;
    double font = 0;  // selected as the drawing font once, at creation
    const eng::Sprite* dlg_text_box_spr = nullptr;   // spr_dlg_box unless a use picks another
    double show_dialog_box = 1;
    const eng::Sprite* dlg_character_spr = nullptr;  // spr_dlg_image
    double dialog_img = 0;
    double dialog_img_align = -1;  // -1 inside the left edge, 1 inside the right, 0 on top
    double dialog_img_x = from_sprites;
    double dialog_img_y = from_sprites;
    uint32_t text_color = 0xFFFFFF;
    uint32_t text_color_extra = 0xFFFFFF;  // the lower colour, where a use draws a gradient
    double text_halign = 0;  // -1 left, 0 centre, 1 right
    double text_valign = 1;  // 1 top, 0 middle, -1 bottom
    double horizontal_border_size_percentage = 0.1;
    double vertical_border_size_percentage = 0.05;
    double line_separation = -1;  // -1: the font's own
    double dialog_box_ready = 0;
    double dialog_box_ready_in = 30;
    double dialog_speed = 0.5;  // characters a step; -1 shows each line whole
    double play_typing_snd = 0;
    const eng::Sound* dialog_typing_snd = nullptr;  // snd_dialog_typing
    double fading = 1;
    double image_alpha = 0;
    double alpha_speed = 0.03;
    double scaling = 1;  // 1 pop, -1 settle or shrink, 0 none
    double image_current_size = 0;
    double image_over_size = 1.25;
    double image_scale_speed = 3;
    double close_dialog_box_automatic = 0;
    double interval_before_closing = 45;
    double closing_dialog_box_time = 60;
    double btn_next = 1;
    const eng::Kind* dlg_btn_obj = nullptr;  // btn_next_arrow
    double btn_next_appear_in = 5;
    double btn_next_x_position = from_sprites;
    double btn_next_y_position = from_sprites;
    double btn_next_play_entry_sound = 0;
    const eng::Sound* btn_next_entry_snd = nullptr;  // snd_btn_next_entry
    double btn_next_play_click_sound = 0;
    const eng::Sound* btn_click_snd = nullptr;  // snd_btn_click
    double dlg_play_close_sound = 0;
    const eng::Sound* dialog_close_snd = nullptr;  // snd_dialog_close

    // --- running state ---
    double current_dialog_line = 0;
    double dialog_read_till = 0;
    std::string dialog_output;
    double btn_next_appearance_countdown = 0;
    double interval_countdown = 0;
    double close_dialog_box = 0;
    double destroy_dialog_box = 0;
    double image_extra_scaling = 0.0001;

    // --- layout, computed once at creation ---
    double x_border_size = 0, y_border_size = 0;
    double line_width = 0;
    double x_offset = 0, y_offset = 0;

    // Takes a style's settings over the ones the box holds: its base style's,
    // then its own. A use does so first in `settings()`.
    void use_style(const dialog_style& style);

    // --- the three operations, for every use ---
    void dialog_box_advance();
    void dialog_box_start_closing();
    void dialog_box_speed_up();

    // The current line (the nearest one held when the index or the count
    // points past the lines) and its length in code points.
    const std::string& current_line() const;
    double current_line_length() const;
    bool line_complete() const { return dialog_read_till >= current_line_length(); }

    void on_create() override;
    void on_begin_step() override;
    void on_key_held(eng::Key k) override;
    void on_key_press(eng::Key k) override;
    void on_mouse(eng::MouseEvent e) override;
    void on_step() override;
    void on_end_step() override;
    void on_draw() override;
    void describe(eng::FieldVisitor& f) override;

protected:
    // A use's own settings, over the values the fields start with.
    virtual void settings() {}
    // The end of a box whose closing time has run out.
    virtual void finish_closing();
    // The size animation a closing box runs: 0 only fades, 1 pops and shrinks.
    virtual double closing_scaling() const { return 0; }
    // Moves to the next line or closes after the last; `click` plays the
    // click sound when the box asks for it.
    void next_line_or_close(bool click);
    void pop_step();
    // The two halves of the drawing: the box sprite at `box_alpha`, scaled by
    // the size, and the typed text at the box's own alpha.
    void draw_box_sprite(double box_alpha) const;
    void draw_output() const { draw_output_at(x + x_offset, y + y_offset); }
    // The typed text, aligned as the box aligns it, with its anchor at (tx, ty).
    void draw_output_at(double tx, double ty) const;
    void play(const eng::Sound* s) const;
    void destroy_every_arrow() const;

private:
    void resolve_sprite_settings();
    void compute_layout();
    void type_line();
    void count_down_arrow();
    void automatic_advance();
};

// The plain box with two placeholder lines, to look at; it also plays its
// entry sound when it is created.
class dialog_PC : public dialog_box {
    ENGINE_KIND_DECL(dialog_PC)
public:
    void on_create() override;
};

// A variant that types with sound beside a portrait, moves on by itself, pops
// and shrinks as it closes, and starts over at the same place when it ends.
class dialog_HTML5 : public dialog_box {
    ENGINE_KIND_DECL(dialog_HTML5)
public:
    void on_create() override;

protected:
    void settings() override;
    void finish_closing() override;
    double closing_scaling() const override { return 1; }
};
