/*
 * Defines the text-box presets as a tree rooted at plain, each adding its settings to those of its
 * base. They join the style list in the order written here. A setting's field type picks its
 * constructor, so 0 beside a number field stays a number, not a null sprite name.
 */
#include "core/dialog_styles.h"

namespace dialog_styles {

namespace {
using B = dialog_box;
}

const dialog_style plain{"plain", nullptr, {}};

const dialog_style variant{"variant", &plain, {
    {&B::font, 1},
    {&B::text_halign, -1},
    {&B::horizontal_border_size_percentage, 0.06},
    {&B::vertical_border_size_percentage, 0.07},
    {&B::play_typing_snd, 1},
    {&B::dialog_img, 1},
    {&B::close_dialog_box_automatic, 1},
    {&B::btn_next_play_entry_sound, 1},
    {&B::btn_next_play_click_sound, 1},
    {&B::dlg_play_close_sound, 1},
}};

const dialog_style whole_line{"whole_line", &plain, {
    {&B::number_of_dialog_lines, 1},
    {&B::dialog_box_ready_in, 0},
    {&B::dialog_speed, -1},
    {&B::btn_next, 0},
}};

const dialog_style label{"label", &whole_line, {
    {&B::show_dialog_box, 0},
}};

const dialog_style option_text{"option_text", &label, {
    {&B::font, 2},
    {&B::text_valign, 0},
}};

const dialog_style shown_at_once{"shown_at_once", &label, {
    {&B::dialog_box_ready, 1},
}};

// Through its bases this also gets dialog_speed -1, btn_next 0, show_dialog_box 0 and
// dialog_box_ready 1.
const dialog_style counter_popup{"counter_popup", &shown_at_once, {
    {&B::dlg_text_box_spr, "spr_counter_dialog_box"},
    {&B::text_valign, 0},
    {&B::horizontal_border_size_percentage, 0},
    {&B::vertical_border_size_percentage, 0.25},
    {&B::close_dialog_box_automatic, 1},
    {&B::interval_before_closing, 15},
    {&B::closing_dialog_box_time, 30},
    {&B::font, 7},
}};

// Builds on whole_line, not label, so show_dialog_box keeps its starting 1.
const dialog_style button{"button", &whole_line, {
    {&B::text_halign, -1},
    {&B::text_valign, 0},
}};

// With scaling 0 no size animation runs, so the size starts at 1 instead of 0.
const dialog_style narration{"narration", &plain, {
    {&B::number_of_dialog_lines, 1},
    {&B::show_dialog_box, 0},
    {&B::scaling, 0},
    {&B::image_current_size, 1},
    {&B::close_dialog_box_automatic, 1},
    {&B::btn_next, 0},
}};

const dialog_style story{"story", &plain, {
    {&B::dialog_box_ready_in, 90},
    {&B::closing_dialog_box_time, 30},
}};

}  // namespace dialog_styles
