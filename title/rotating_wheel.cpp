/*
 * Runs the title menu as a wheel of four entries around a controller, or hands over to the
 * vertical list when the build setting is not 1. Input of every sort ends in turn() or activate().
 * A turn changes the option and the highlight at once, then on_step eases the shared angle towards
 * its target and copies it to the entries. Each entry works out its own position and look from the
 * controller in its own step, while its alpha is set only by the controller.
 */
#include "title/rotating_wheel.h"

#include <array>
#include <cmath>

#include "core/platform_gate.h"
#include "title/title_menu_list.h"
#include "title/vornik_logo.h"

ENGINE_KIND(options_handler, eng::Instance)

namespace {

using title::TitleChoice;

// The numbers go round the wheel in quarter turns and are not TitleChoice's order: quit is 2 here
// and the second game 4. Code that acts on an entry must go through its choice, not its number.
constexpr std::array<rotating_options_member, 4> kWheelEntries{{
    {"rotating_option_1", 1, TitleChoice::play},
    {"rotating_option_2", 2, TitleChoice::quit},
    {"rotating_option_3", 3, TitleChoice::options},
    {"rotating_option_4", 4, TitleChoice::second_game},
}};

constexpr double kSecondGame = 4;  // the wheel's number of the second game's entry

bool keyboard() { return on_platform(rules::Platform::keyboard_mouse); }

options_handler* wheel() { return eng::first<options_handler>(); }

// The entry numbered `number`, or nullptr.
rotating_options* wheel_entry(double number) {
    // The downcast holds because the rows searched are the same table that registers the
    // rotating_options family.
    for (const rotating_options_member& row : kWheelEntries)
        if (row.number == number)
            return static_cast<rotating_options*>(eng::first(eng::find_kind(row.kind)));
    return nullptr;
}

}  // namespace

ENGINE_FAMILY(rotating_options, eng::Instance, kWheelEntries)

// ------------------------------------------------------------------ the controller

void options_handler::on_create() {
    // The shift comes first because both the wheel's entries and the vertical list are created at
    // this x and y.
    x -= 20;
    y += 14;
    extra_levels_activated = build_setting;
    option = 1;
    number_of_options = 4;
    spacing_between_options = 360 / number_of_options;
    rotate_value = current_rotation_value = 0;
    animate_rotating_options = 0;
    rotating_direction = 0;
    rotation_speed = 5;
    added_speed = 1;
    ready_to_use = input_delay;
    if (extra_levels_activated == 1) {
        build_wheel();
        return;
    }
    // The list takes over at the same place, and this controller removes itself, so the wheel and
    // its controller do not run beside it.
    eng::create<options_vertical_handler>(x, y);
    eng::destroy(this);
}

void options_handler::build_wheel() {
    for (const rotating_options_member& row : kWheelEntries) {
        const eng::Kind* kind = eng::find_kind(row.kind);
        // A kind already present is not made twice; it also keeps the distance and starting angle
        // it has.
        if (eng::exists(kind)) continue;
        auto* e = static_cast<rotating_options*>(eng::create(*kind, x, y));
        e->center_distance = 18;
        // Entries 1 to 4 start at 0, 90, 180 and 270 degrees. Angle 0 is the lit place, so option
        // 1 needs no turn at the start.
        e->circle_initial_position = (row.number - 1) * spacing_between_options;
    }
    eng::for_each<rotating_options>([](rotating_options& e) { e.alpha = 0; });
    current_choice = wheel_entry(1);
    if (rotating_options* lit = wheel_entry(1)) lit->alpha = title::lit_alpha;
    if (rotating_options* below = wheel_entry(4)) below->alpha = title::dim_alpha;
}

// Only the lit entry and the one that a Down would bring are seen.
void options_handler::light() {
    // Clearing all alphas first means the entries lit before the turn need not be remembered. With
    // option 3, entry 3 is lit and entry 2 dimmed.
    eng::for_each<rotating_options>([](rotating_options& e) { e.alpha = 0; });
    current_choice = wheel_entry(option);
    if (rotating_options* lit = current_choice.get()) lit->alpha = title::lit_alpha;
    if (rotating_options* lower = wheel_entry(option == 1 ? 4 : option - 1))
        lower->alpha = title::dim_alpha;
}

// Up (+1) brings the entry from above into the lit place, turning clockwise;
// Down (-1) the one from below. The wheel goes round: 4 follows 1.
void options_handler::turn(int by) {
    // Input during a turn is dropped, not queued, so the target is at most a quarter turn away.
    if (!ready() || animate_rotating_options != 0) return;
    title::play_select_sound();
    option += by;
    if (option > 4) option = 1;
    if (option <= 0) option = 4;
    rotating_direction = -by;
    // The target angle is never wrapped to 0..360, so passing from 4 to 1 turns on the same way
    // instead of running back. Down from option 1 gives option 4 and a target of +90, which brings
    // entry 4 from 270 to 360, the lit place.
    rotate_value -= 90 * by;
    animate_rotating_options = 1;
    light();
    vornik_logo::follow_highlight(option == kSecondGame);
}

void options_handler::on_step() {
    title_menu::on_step();
    if (animate_rotating_options != 1) return;
    // Each step covers a fifth of what is left, cut to a whole number, plus 1. From 90 left the
    // moves are 19, 15, 12, 9 and so on down to 1, landing exactly on the target. Without
    // added_speed the move would be 0 once less than 5 is left, and the turn would never end.
    const double left = rotate_value - current_rotation_value;
    if (rotating_direction == 1 && left > 0) {
        current_rotation_value += std::trunc(left / rotation_speed) + added_speed;
    } else if (rotating_direction == -1 && left < 0) {
        current_rotation_value -= std::trunc(-left / rotation_speed) + added_speed;
    } else {
        // Reached one step after the last move, when nothing is left; the entries already hold the
        // final angle, and turn() answers again.
        animate_rotating_options = 0;
        return;
    }
    eng::for_each<rotating_options>([&](rotating_options& e) { e.circle_position = current_rotation_value; });
}

void options_handler::activate() const {
    if (!ready()) return;
    // The option changes when a turn begins, so a press in mid-turn takes the entry that is on its
    // way in.
    if (const rotating_options* e = wheel_entry(option)) title::take_title_choice(e->member().choice);
}

void options_handler::on_key_press(eng::Key k) {
    using eng::Key;
    // Keys are passed on until they reach Up, Down or Space: D goes to Right and then Up, M to
    // Enter and then Space. A new alias must not point back along its own chain, or the calls
    // would not end.
    switch (k) {
    case Key::Up: turn(1); break;
    case Key::Down: turn(-1); break;
    case Key::Space: activate(); break;  // also while the wheel turns
    case Key::Enter: on_key_press(Key::Space); break;
    case Key::M: on_key_press(Key::Enter); break;
    case Key::Right:
    case Key::W:
        if (keyboard()) on_key_press(Key::Up);
        break;
    case Key::Left:
    case Key::S:
        if (keyboard()) on_key_press(Key::Down);
        break;
    case Key::D:
        if (keyboard()) on_key_press(Key::Right);
        break;
    case Key::A:
        if (keyboard()) on_key_press(Key::Left);
        break;
    default: break;
    }
}

void options_handler::on_mouse(eng::MouseEvent e) {
    if (!keyboard()) return;
    // Rolling down acts as Up and moves to the next higher option.
    if (e == eng::MouseEvent::WheelDown) on_key_press(eng::Key::Up);
    else if (e == eng::MouseEvent::WheelUp) on_key_press(eng::Key::Down);
}

void options_handler::describe(eng::FieldVisitor& f) {
    f("extra_levels_activated", extra_levels_activated);
    f("option", option);
    f("number_of_options", number_of_options);
    f("spacing_between_options", spacing_between_options);
    f("rotate_value", rotate_value);
    f("current_rotation_value", current_rotation_value);
    f("animate_rotating_options", animate_rotating_options);
    f("rotating_direction", rotating_direction);
    f("rotation_speed", rotation_speed);
    f("added_speed", added_speed);
    f("ready_to_use", ready_to_use);
    // The reference is visited as a plain id and written back, so a value the visitor changes is
    // kept.
    int choice = current_choice.id;
    f("current_choice", choice);
    current_choice.id = choice;
}

// ------------------------------------------------------------------ the entries

void rotating_options::on_create() {
    title::start_entry_look(*this, look, member().choice);
}

void rotating_options::on_step() {
    const options_handler* w = wheel();
    if (w) {
        // Adding the shared angle to each entry's fixed start keeps the four a quarter turn apart
        // throughout.
        const double a = circle_initial_position + circle_position;
        x = w->x + eng::lengthdir_x(center_distance, a);
        y = w->y + eng::lengthdir_y(center_distance, a);
    }
    // Without a controller the entry stays where it is, and option 1 is taken as the lit one.
    const double lit = w ? w->option : 1;
    title::step_entry_look(*this, look, member().choice, lit == member().number, lit == kSecondGame);
}

void rotating_options::on_mouse(eng::MouseEvent e) {
    if (e != eng::MouseEvent::LeftPressed || !keyboard()) return;
    options_handler* w = wheel();
    // Only the highlighted entry answers a click, and it goes through the controller's Space, so
    // the ready() check applies to the mouse too.
    if (w && w->current_choice.get() == this) w->on_key_press(eng::Key::Space);
}

void rotating_options::describe(eng::FieldVisitor& f) {
    f("center_distance", center_distance);
    f("circle_initial_position", circle_initial_position);
    f("circle_position", circle_position);
    // Only entries 1 and 4 blink; for the others the counter and phase have no effect and are left
    // out.
    if (member().number == 1 || member().number == kSecondGame) {
        f("i", look.i);
        f("animation", look.animation);
    }
    f("language_code", look.language_code);
}
