// The pad on the screens before play: Start skips the intro, Start or A
// opens the title's menu, the stick or the D-pad walks the title list and the
// level select's cursor, and Start or A takes the choice.
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "input/gamepad_handler.h"
#include "input/pad_blocks.h"
#include "input/pad_reader.h"
#include "levelselect/level_select.h"
#include "levelselect/record_dialog.h"
#include "options/option_rows.h"
#include "options/options_menu_handler.h"
#include "title/intro_dialog.h"
#include "title/title_choice.h"
#include "title/title_menu_list.h"
#include "title/title_screen.h"

namespace {

const eng::KindName narration{"intro_dialog_narration", &intro_dialog::kind};

bool on_erase_row(const options_menu_handler& o) {
    const option_row* row = option_row_numbered(o.current_option);
    return row && row->change == option_change::erase;
}

bool confirms(const pad_reader& pad) { return pad.pressed(pad_start) || pad.pressed(pad_button_a); }

eng::Key key_of(pad_direction d) {
    switch (d) {
        case pad_direction::up: return eng::Key::Up;
        case pad_direction::right: return eng::Key::Right;
        case pad_direction::down: return eng::Key::Down;
        case pad_direction::left: return eng::Key::Left;
    }
    return eng::Key::None;
}

}  // namespace

void pad_intro_skip(const pad_reader& pad) {
    if (pad.pressed(pad_start) && eng::exists(narration)) eng::world().goto_room("Title_Screen");
}

// The pad opens the menu even while the pointer rests on a title button.
void pad_press_start(const pad_reader& pad) {
    if (!confirms(pad)) return;
    eng::for_each<PressSpace>([](PressSpace& p) {
        if (p.visible) p.open_menu();
    });
}

void pad_title_list(gamepad_handler& h, const pad_reader& pad) {
    const bool there = eng::exists<options_vertical_handler>();
    double& latch = h.left_joystick_vertical_axis;
    for (auto [dir, by] : {std::pair{pad_direction::up, -1}, std::pair{pad_direction::down, 1}})
        if (take_direction(latch, pad, direction_of(dir), there))
            eng::for_each<options_vertical_handler>([by = by](options_vertical_handler& l) { l.move(by, true); });
    if (confirms(pad))
        eng::for_each<options_vertical_handler>([](options_vertical_handler& l) {
            if (l.ready_to_use <= 0) title::take_title_choice(l.option);
        });
}

// Up and down walk the rows (or cancel the erase question), left and right
// change the row's value (or the question's answer); a change on the erase
// row with no question open ends the step, so the A of the same step answers
// nothing. A answers the question; Start does nothing here.
bool pad_options_menu(gamepad_handler& h, const pad_reader& pad) {
    const bool there = eng::exists<options_menu_handler>();
    for (auto [dir, by] : {std::pair{pad_direction::up, -1}, std::pair{pad_direction::down, 1}})
        if (take_direction(h.left_joystick_vertical_axis, pad, direction_of(dir), there))
            eng::for_each<options_menu_handler>([by = by](options_menu_handler& o) { o.move_selection(by); });
    for (auto [dir, by] : {std::pair{pad_direction::left, -1}, std::pair{pad_direction::right, 1}}) {
        if (!take_direction(h.left_joystick_horizontal_axis, pad, direction_of(dir), there)) continue;
        bool ends = false;
        eng::for_each<options_menu_handler>([&, by = by](options_menu_handler& o) {
            const bool opens_or_leaves_question = o.block_selection == 0 && on_erase_row(o) &&
                                                  !options_menu_handler::question_open();
            o.change_value(by);
            ends = ends || opens_or_leaves_question;
        });
        if (ends) return true;
    }
    if (pad.pressed(pad_button_a)) eng::for_each<options_menu_handler>([](options_menu_handler& o) { o.confirm(); });
    return false;
}

bool pad_level_select(gamepad_handler& h, const pad_reader& pad) {
    const bool there = eng::exists<level_select>();
    for (pad_direction d : {pad_direction::up, pad_direction::left, pad_direction::down, pad_direction::right}) {
        const direction_row& r = direction_of(d);
        double& latch = r.vertical ? h.left_joystick_vertical_axis : h.left_joystick_horizontal_axis;
        if (!take_direction(latch, pad, r, there)) continue;
        eng::for_each<record_dialog>([](record_dialog& rd) { rd.recheck = 1; });
        bool ends = false;
        eng::for_each<level_select>([&](level_select& s) {
            if (s.block_selection == 0 && s.message_box_display == 0) ends = s.move_cursor(key_of(d)) || ends;
        });
        if (ends) return true;
    }
    if (!confirms(pad)) return false;
    bool ends = false;
    eng::for_each<level_select>([&](level_select& s) {
        const bool on_arrow = s.btn_type == level_select::on_previous_arrow || s.btn_type == level_select::on_next_arrow;
        s.confirm();
        // A page that brings the cursor down onto the grid enters nothing.
        ends = ends || (on_arrow && s.btn_type == level_select::on_grid);
    });
    return ends;
}
