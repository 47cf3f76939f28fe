/*
 * Builds the title's column of entries, moves the light along it and hands the chosen number to
 * title::take_title_choice. The handler's on_create makes the entries, which then slide to their
 * places in their own steps and read the handler's option to know whether they are lit. Keys, the
 * wheel and clicks on the lit entry pass through on_key_press, where moves and choices both wait
 * for ready(). Entry numbers, not positions in the column, tie the handler, the entries and the
 * choices together.
 */
#include "title/title_menu_list.h"

#include <array>

#include "core/core_data.h"
#include "core/platform_gate.h"
#include "title/vornik_logo.h"

ENGINE_KIND(options_vertical_handler, eng::Instance)

namespace {

using title::TitleChoice;

constexpr std::array<vertical_option_member, 4> kEntries{{
    {"vertical_option_1", TitleChoice::play},
    {"vertical_option_2", TitleChoice::second_game},
    {"vertical_option_3", TitleChoice::options},
    {"vertical_option_4", TitleChoice::quit},
}};

constexpr double kExtraSpeed = 0.1;

bool keyboard() { return on_platform(rules::Platform::keyboard_mouse); }

options_vertical_handler* list_handler() { return eng::first<options_vertical_handler>(); }

double entry_number(const vertical_option& e) { return static_cast<double>(e.choice()); }

// Indexes the table by number, so `number` must be 1 to 4 and the rows must stay in the order of
// TitleChoice.
const eng::Kind& entry_kind(int number) { return *eng::find_kind(kEntries[number - 1].kind); }

// The entry numbered `number`, or nullptr.
vertical_option* entry(double number) {
    for (const vertical_option_member& row : kEntries)
        if (static_cast<double>(row.choice) == number)
            return static_cast<vertical_option*>(eng::first(eng::find_kind(row.kind)));
    return nullptr;
}

}  // namespace

ENGINE_FAMILY(vertical_option, eng::Instance, kEntries)

// ------------------------------------------------------------------ the list

void options_vertical_handler::on_create() {
    const eng::World& w = eng::world();
    x = w.room_width() / 2 - 2;
    y = w.room_height() / 2 + 14;
    // Set before the entries are made, because their on_create reads it to work out their places;
    // any setting but 4 counts as 3.
    number_of_options = core_data().title_screen_number_of_option == 4 ? 4 : 3;
    option = 1;
    // With four the fourth is made before the third; each finds its own place.
    const int order3[] = {1, 3, 4}, order4[] = {1, 2, 4, 3};
    const int* order = number_of_options == 4 ? order4 : order3;
    for (int k = 0; k < number_of_options; ++k)
        eng::create(entry_kind(order[k]), x, y);
    // Comes after the loop, since light looks up the living entry to store in current_choice.
    light(1);
    ready_to_use = input_delay;
}

void options_vertical_handler::light(double number) {
    current_choice = entry(number);
    eng::for_each<vertical_option>([&](vertical_option& e) {
        e.alpha = entry_number(e) == number ? title::lit_alpha : title::dim_alpha;
    });
}

// The light stops at either end, and a move that stays put still sounds and
// lights again.
void options_vertical_handler::move(int by, bool one_logo) {
    if (!ready()) return;
    title::play_select_sound();
    const bool three = number_of_options == 3;
    // With three entries, Down from 1 gives 2, which is skipped to 3; from 3 it gives 4, and from
    // 4 it gives 5, which is brought back to 4. Up from 3 passes 2 and lands on 1. So option can
    // be 4 while number_of_options is 3.
    option += by;
    if (option == 2 && three) option += by;  // the missing entry
    if (by > 0 && option > number_of_options) option = three ? 4 : number_of_options;
    if (by < 0 && option <= 1) option = 1;
    light(option);
    vornik_logo::follow_highlight(option == 2, one_logo);
}

void options_vertical_handler::on_key_press(eng::Key k) {
    if (!keyboard()) return;
    using eng::Key;
    switch (k) {
    case Key::Up: move(-1); break;
    case Key::Down: move(1); break;
    // The other keys are passed on until they reach Up, Down or Space: A becomes Left, then Up.
    case Key::Left:
    case Key::W: on_key_press(Key::Up); break;
    case Key::A: on_key_press(Key::Left); break;
    case Key::Right:
    case Key::S: on_key_press(Key::Down); break;
    case Key::D: on_key_press(Key::Right); break;
    case Key::Space:
        if (ready()) title::take_title_choice(option);
        break;
    case Key::Enter: on_key_press(Key::Space); break;
    default: break;
    }
}

void options_vertical_handler::on_mouse(eng::MouseEvent e) {
    if (!keyboard()) return;
    if (e == eng::MouseEvent::WheelUp) on_key_press(eng::Key::Up);
    else if (e == eng::MouseEvent::WheelDown) on_key_press(eng::Key::Down);
}

void options_vertical_handler::describe(eng::FieldVisitor& f) {
    f("option", option);
    f("number_of_options", number_of_options);
    f("ready_to_use", ready_to_use);
    f("space_between_options", space_between_options);
    f("options_moving_speed", options_moving_speed);
    int choice = current_choice.id;
    f("current_choice", choice);
    current_choice.id = choice;
}

// ------------------------------------------------------------------ the entries

void vertical_option::on_create() {
    title::start_entry_look(*this, look, choice());
    if (choice() == TitleChoice::play) return;  // it stands where it was made
    const options_vertical_handler* list = list_handler();
    const bool four = list && list->number_of_options == 4;
    space_between_options = list ? list->space_between_options : 12;
    moving_speed = list ? list->options_moving_speed : 4;
    extra_speed = kExtraSpeed;
    y_initial = y;
    // Its place in the column: the second game's entry under the first one,
    // the others counted down from where they were made.
    if (choice() == TitleChoice::second_game) {
        // Entry 1 does not slide and is made earlier, so its y is already final here.
        const vertical_option* first = entry(1);
        y_final = (first ? first->y : y) + space_between_options;
    } else {
        // With three entries and a spacing of 12, entry 3 has place 2 and goes 12 down, and entry
        // 4 has place 3 and goes 24 down; with four entries they go 24 and 36 down.
        const double place = entry_number(*this) - (four ? 0 : 1);
        y_final = y + space_between_options * (place - 1);
    }
    move_into_place = four ? 2 : 1;
}

void vertical_option::slide() {
    if (move_into_place == 0) return;
    if (y < y_final) {
        // With 12 to go and a speed of 4, the first step is 12 / 4 + 0.1 = 3.1. The share shrinks
        // with the distance, so extra_speed is what carries y to y_final or just past it; the next
        // step then sets it exactly and ends the slide.
        y += (y_final - y) / moving_speed + extra_speed;
    } else {
        y = y_final;
        move_into_place = 0;
    }
}

void vertical_option::on_step() {
    slide();
    const options_vertical_handler* list = list_handler();
    const double lit = list ? list->option : 1;
    title::step_entry_look(*this, look, choice(), lit == entry_number(*this), lit == 2);
}

// A press on the lit entry chooses it, as Space does; the others ignore it.
void vertical_option::on_mouse(eng::MouseEvent e) {
    if (e != eng::MouseEvent::LeftPressed || !keyboard()) return;
    options_vertical_handler* list = list_handler();
    if (list && list->current_choice.get() == this) list->on_key_press(eng::Key::Space);
}

void vertical_option::describe(eng::FieldVisitor& f) {
    f("move_into_place", move_into_place);
    f("y_initial", y_initial);
    f("y_final", y_final);
    f("space_between_options", space_between_options);
    f("moving_speed", moving_speed);
    f("extra_speed", extra_speed);
    if (choice() == TitleChoice::play || choice() == TitleChoice::second_game) {
        f("i", look.i);
        f("animation", look.animation);
    }
    f("language_code", look.language_code);
}
