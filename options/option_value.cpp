/*
 * Holds an option's setting as the index of the line its box shows. The index starts from
 * CoreData, is stepped by the controller, is brought within range on each step and is written back
 * when the room ends. The values also make the arrows that the controller later moves and dims.
 */
#include "options/option_value.h"

#include "core/dialog_arrows.h"
#include "core/dialog_styles.h"
#include "engine/world/world.h"
#include "options/erase_question.h"

namespace {
constexpr auto kValues = option_members(&option_row::value);
}

ENGINE_FAMILY(option_value, dialog_box, kValues)

void option_value::settings() {
    use_style(dialog_styles::option_text);
    text_halign = 1;
    depth = options_depth::rows;
    read_words();
    // The value makes its row's arrows itself (make_arrows), not the box's
    // one continue arrow.
    btn_next = 0;
    btn_next_appear_in = 0;
    const double H = dlg_text_box_spr ? dlg_text_box_spr->h : 0;
    // A sprite 80 high gives 0.375 * 80 - 14 = 16; with no sprite the result is -14.
    btn_next_y_position = 0.375 * H - 14;
}

void option_value::read_words() {
    if (!row().words) {
        dialog_input.clear();
        // Line n must read as n, because the index itself is stored as the volume.
        for (int level = 0; level <= rules::highest_volume; ++level)
            dialog_input.push_back(std::to_string(level));
    } else {
        dialog_input = core_data().*(row().words);
    }
    number_of_dialog_lines = static_cast<double>(dialog_input.size());
}

void option_value::on_create() {
    dialog_box::on_create();
    current_dialog_line = starting_value();
}

double option_value::starting_value() const {
    if (!row().setting) return 0;
    const double stored = core_data().*(row().setting);
    if (row().on_off) return stored == 1 ? 1 : 0;
    return stored;
}

double option_value::clamped() const {
    const double highest = highest_value(row());
    if (current_dialog_line < 0) return 0;
    if (current_dialog_line > highest) return highest;
    return current_dialog_line;
}

void option_value::on_begin_step() {
    dialog_box::on_begin_step();
    // Starts at 0, so such a row reads its words once more on its first begin step.
    if (row().rereads_words && update_dialog >= 0) {
        read_words();
        dialog_output = current_line();
        update_dialog -= 1;
    }
}

void option_value::on_step() {
    // Must come before the base step: a press at a limit leaves the index one outside the range,
    // such as 11 of 10.
    current_dialog_line = clamped();
    dialog_box::on_step();
    // A live next arrow keeps every value from making more.
    if (dialog_box_ready == 1 && !eng::exists<btn_next_arrow>()) make_arrows();
}

void option_value::make_arrows() {
    const double ax = btn_next_x_position;
    const double ay = y + btn_next_y_position + row().arrow_drop;
    eng::create<btn_next_arrow>(x + ax, ay)->depth = options_depth::arrows;
    if (row().makes_arrow_pair)
        eng::create<btn_previous_arrow>(x - ax, ay)->depth = options_depth::arrows;
}

void option_value::on_room_end() {
    if (!row().setting) return;
    CoreData& c = core_data();
    // Clamped again, since the controller may have stepped the value after its last step.
    c.*(row().setting) = clamped();
    if (row().change == option_change::music || row().change == option_change::effects)
        c.update_volumes = 1;
}

void option_value::describe(eng::FieldVisitor& f) {
    dialog_box::describe(f);
    f("update_dialog", update_dialog);
}

void option_value::on_draw() {
    if (row().change == option_change::erase && erase_answers_show()) return;
    options_box::on_draw();
}
