/*
 * Sets up the erase question and its two answers. Creating the question box also creates one
 * answer box per entry of kAnswers, and each answer takes its words, alignment and place from its
 * own entry. The controller then drives all three through their fields.
 */
#include "options/erase_question.h"

#include <array>

#include "core/core_data.h"
#include "core/dialog_styles.h"
#include "engine/world/world.h"
#include "options/option_rows.h"

ENGINE_KIND(option_05_value_confirmation, dialog_box)

namespace {

constexpr std::array<erase_answer_member, 2> kAnswers{{
    {"option_05_value_confirmation_no", -1, 0, -1},
    {"option_05_value_confirmation_yes", 1, 1, 1},
}};

// The line a box shows: an entry of one of CoreData's texts, read once.
std::string core_text(core::Texts CoreData::*texts, size_t entry) {
    const core::Texts& t = core_data().*texts;
    // A text list shorter than expected gives an empty line instead of a read past its end.
    return entry < t.size() ? t[entry] : std::string();
}

}  // namespace

ENGINE_FAMILY(erase_answer, dialog_box, kAnswers)

void option_05_value_confirmation::settings() {
    use_style(dialog_styles::whole_line);
    font = 2;
    dialog_input = {core_text(&CoreData::opt_data_value_question_dlg, 0)};
    dlg_text_box_spr = eng::assets::sprite("spr_fullscreen_dialog");
    text_valign = -1;
    vertical_border_size_percentage = 0.11;
    closing_dialog_box_time = 30;
    depth = options_depth::question;
}

// The answers stand where the erase row's name stands and take its geometry.
void option_05_value_confirmation::on_create() {
    dialog_box::on_create();
    // Relies on the erase row being the last of kOptionRows. If its label is not live, the answers
    // use the question's own position.
    const eng::Instance* name = eng::first(eng::find_kind(kOptionRows.back().label));
    const double ax = name ? name->x : x, ay = name ? name->y : y;
    for (const erase_answer_member& a : kAnswers) eng::create(*eng::find_kind(a.kind), ax, ay);
}

void erase_answer::settings() {
    use_style(dialog_styles::option_text);
    dialog_input = {core_text(&CoreData::opt_data_value_confirmation_dlg,
                              static_cast<size_t>(member().text))};
    text_halign = member().text_halign;
    depth = options_depth::answers;
}
