/*
 * Puts values of the running game on screen through the typing and drawing that dialog_box already
 * does. The settings() of variable_reader and the check read-outs run the parent's version first
 * and then change what differs. The check read-outs get their text from the virtual build_line(),
 * at creation and again at the end of a step in which recheck was raised, while variable_reader
 * overwrites dialog_output after the base step.
 */
#include "core/debug_readouts.h"

#include <cmath>

#include "core/checked.h"
#include "core/dialog_styles.h"
#include "engine/drawing/draw.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "names/levelselect.h"
#include "names/special.h"

ENGINE_KIND(variable_reader, dialog_box)
ENGINE_KIND(CHECKcurrent_level, dialog_box)
ENGINE_KIND(CHECKnumber_levels_unlocked, dialog_box)
ENGINE_KIND(CHECK_PLAYER_POSITION, dialog_box)

namespace {

constexpr double kReaderFont = 7;
constexpr double kCheckFont = 4;

// The level select and the formation cube are subsystems above; named.

// Hidden while the level select's cursor stands on the highest open level.
bool hidden_by_level_select() {
    eng::Instance* select = eng::first(names::level_select);
    return select &&
           *names::level_select_level_selected.in(*select) == core_data().number_levels_unlocked;
}

}  // namespace

// The steps are cut to whole thirties and those to whole sixties, so an unfinished minute does not
// count: 5399 steps give 179, then 2, while 5400 give 180, then 3.
double play_minutes(double time_played) {
    return std::trunc(std::trunc(time_played / 30) / 60);
}

// ------------------------------------------------------------------ all four

void debug_readout::settings() {
    use_style(dialog_styles::label);
    dialog_input = {""};
}

// ------------------------------------------------------------------ variable_reader

void variable_reader::settings() {
    debug_readout::settings();
    dialog_input = {"Checking!!!"};
    font = kReaderFont;
}

void variable_reader::on_create() {
    if (core_data().Debug == 0) {
        eng::destroy(this);
        // The base creation must not run after this: it would go on to set up a box already marked
        // for destruction.
        return;
    }
    debug_readout::on_create();
}

void variable_reader::on_step() {
    // The base step types dialog_output from dialog_input, so the level has to be written after it
    // or the placeholder would show.
    debug_readout::on_step();
    const CoreData& core = core_data();
    if (core.Debug != 0) dialog_output = eng::text::number(core.current_level);
}

// ------------------------------------------------------------------ CHECK read-outs

void check_readout::settings() {
    debug_readout::settings();
    text_color = eng::c_black;
    text_valign = 0;
    font = kCheckFont;
}

void check_readout::on_create() {
    // The base creation calls settings(), which leaves one empty line in dialog_input, so the real
    // line can only go in afterwards.
    debug_readout::on_create();
    recheck = 0;
    dialog_input = {build_line()};
    number_of_dialog_lines = 1;
    x = eng::world().room_width() / 2;
    y = eng::world().room_height() - 24;
}

void check_readout::on_key_press(eng::Key k) {
    // A and D only raise the flag; the text is rebuilt in on_end_step, and these two keys are not
    // passed to the base.
    if (k == eng::Key::A || k == eng::Key::D) recheck = 1;
    else debug_readout::on_key_press(k);
}

void check_readout::on_end_step() {
    debug_readout::on_end_step();
    // The base end step may have finished closing the box, and a destroyed box must not be rebuilt
    // or shown.
    if (destroyed()) return;
    if (recheck == 1) {
        dialog_input = {build_line()};
        number_of_dialog_lines = 1;
        recheck = 0;
    }
    visible = !hidden_by_level_select();
}

// Keeps its own font whatever was drawn before it.
void check_readout::on_draw() {
    eng::draw::set_font(core::whole_or<int>(font, 0));
    debug_readout::on_draw();
}

void check_readout::describe(eng::FieldVisitor& f) {
    debug_readout::describe(f);
    f("recheck", recheck);
}

std::string check_records_readout::build_line() {
    const CoreData& core = core_data();
    const double v = core.*value();
    const double minutes = play_minutes(core.time_played);
    records_string = "VALUE: " + eng::text::number(v);
    number_of_dialog_lines = 1;
    return records_string + " OverAll Time: " + eng::text::number(minutes) + " Minutes";
}

void check_records_readout::describe(eng::FieldVisitor& f) {
    check_readout::describe(f);
    f("records_string", records_string);
}

// Stands on its box sprite at full size and opacity from its creation.
void CHECK_PLAYER_POSITION::settings() {
    check_readout::settings();
    show_dialog_box = 1;
    dialog_box_ready = 1;
    dialog_box_ready_in = 1;
}

// With no formation cube (before it is placed, or after a crash removed it)
// the line is empty.
std::string CHECK_PLAYER_POSITION::build_line() {
    const eng::Instance* cube = eng::first(names::special_level_cubo);
    return cube ? eng::text::number(cube->x) : std::string();
}
