/*
 * Shows the name of an option row and keeps it current. The name is read once in settings() and
 * again on begin steps while a refresh is due, and a press is handed to the controller, which
 * moves the selection and the arrows.
 */
#include "options/option_label.h"

#include "core/dialog_styles.h"
#include "engine/world/world.h"
#include "options/erase_question.h"
#include "options/options_menu_handler.h"

namespace {
constexpr auto kLabels = option_members(&option_row::label);
}

ENGINE_FAMILY(option_label, dialog_box, kLabels)

void option_label::settings() {
    use_style(dialog_styles::option_text);
    text_halign = -1;
    depth = options_depth::rows;
    read_name();
    // A press area of the row's own, which never reaches a neighbouring row.
    mask = eng::assets::sprite("spr_option_row_mask");
}

void option_label::read_name() {
    const core::Texts& words = core_data().*(row().name);
    dialog_input = {!words.empty() ? words.front() : std::string()};
}

void option_label::on_begin_step() {
    dialog_box::on_begin_step();
    // A language change sets this to 1, so the name is read at 1 and again at 0, then rests at -1.
    if (update_dialog >= 0) {
        read_name();
        update_dialog -= 1;
    }
}

void option_label::on_mouse(eng::MouseEvent e) {
    if (e != eng::MouseEvent::LeftPressed) return;
    if (options_menu_handler* h = eng::first<options_menu_handler>()) h->select_row(row().number);
}

void option_label::describe(eng::FieldVisitor& f) {
    dialog_box::describe(f);
    f("update_dialog", update_dialog);
}

void option_label::on_draw() {
    if (row().change == option_change::erase && erase_answers_show()) return;
    options_box::on_draw();
}
