#include "level/counter_popups.h"

#include "core/core_data.h"
#include "engine/assets.h"
#include "engine/draw.h"
#include "engine/world.h"
#include "level/level_in_play.h"

ENGINE_KIND(counter_moves_dialog, dialog_box)
ENGINE_KIND(blocks_destroyed_dialog, dialog_box)

namespace {
constexpr double kPopupFont = 7;
}

void counter_popup::on_create() {
    const CoreData* core = eng::first<CoreData>();
    if (core && core->MODE == 2) {
        eng::destroy(this);
        return;
    }
    if (core && special_level(*core) && core->special_level_achievement_system != 1) {
        eng::destroy(this);
        return;
    }
    dialog_box::on_create();
    // The number sits a little right of and above the place it marks.
    x_offset += 0.5;
    y_offset -= 2;
    if (core && core->HD != 0) depth = -eng::world().room_height();
}

void counter_popup::settings() {
    // Read once: a pop-up already standing keeps its number.
    const level_records* records = eng::first<level_records>();
    const double value = records ? records->*counter() : 0;
    number_of_dialog_lines = 1;
    dialog_input = {eng::text::number(value)};
    dlg_text_box_spr = eng::assets::sprite("spr_counter_dialog_box");
    text_color = eng::c_white;
    text_halign = 0;
    text_valign = 0;
    horizontal_border_size_percentage = 0;
    vertical_border_size_percentage = 0.25;
    line_separation = -1;
    show_dialog_box = 0;
    dialog_box_ready = 1;
    dialog_box_ready_in = 0;
    dialog_speed = -1;
    play_typing_snd = 0;
    dialog_img = 0;
    fading = 0;
    alpha_speed = 0.03;
    scaling = 0;
    close_dialog_box_automatic = 1;
    interval_before_closing = 15;
    closing_dialog_box_time = 30;
    btn_next = 0;
    dlg_play_close_sound = 0;
    font = kPopupFont;
}
