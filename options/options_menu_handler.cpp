#include "options/options_menu_handler.h"

#include <algorithm>

#include "core/core_data.h"
#include "core/dialog_arrows.h"
#include "core/platform_gate.h"
#include "core/requests.h"
#include "core/texts.h"
#include "effects/camera_shake.h"
#include "effects/backdrop_slots.h"
#include "engine/assets/assets.h"
#include "engine/assets/audio.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "options/erase_question.h"
#include "options/option_label.h"
#include "options/option_rows.h"
#include "options/option_value.h"

ENGINE_KIND(options_menu_handler, eng::Instance)

namespace {

const eng::KindName options_bg_and_stars{"options_bg_and_stars", &backdrop_setter::kind};

constexpr double kEntryBlockSteps = 100;  // refuses every press for 101 steps
constexpr double kShortBlockSteps = 3;    // and for 4 after each move or change
constexpr double kLit = 1, kDimmed = 0.25;

bool keyboard() { return on_platform(rules::Platform::keyboard_mouse); }

// A menu sound, once, at the gain CoreData holds for it now.
void play(const char* sound, double CoreData::*gain) {
    const eng::Sound* s = eng::assets::sound(sound);
    eng::audio::play(s, false, 1);
    eng::audio::set_gain(s, core::applied_gain(core_data().*gain));
}
void play_select() { play("snd_select", &CoreData::vol_snd_select); }
void play_no_select() { play("snd_no_select", &CoreData::vol_snd_no_select); }

option_value* value_of(const option_row& row) {
    return static_cast<option_value*>(eng::first(eng::find_kind(row.value)));
}

bool both_arrows() { return eng::exists<btn_next_arrow>() && eng::exists<btn_previous_arrow>(); }

}  // namespace

// ------------------------------------------------------------------ the screen

void options_menu_handler::on_create() {
    eng::create(options_bg_and_stars, 0, 0);
    max_number_options = kOptionCount;
    current_option = 1;
    block_selection = 1;
    block_selection_timer = kEntryBlockSteps;

    // The labels first, then the values: each row's two halves stand at one
    // place, under the middle of the room.
    const double rows_x = x + eng::world().room_width() / 2;
    auto row_y = [&](const option_row& r) { return y + kFirstRowY + kRowSpacing * (r.number - 1); };
    for (const option_row& r : kOptionRows) eng::create(*eng::find_kind(r.label), rows_x, row_y(r));
    for (const option_row& r : kOptionRows) eng::create(*eng::find_kind(r.value), rows_x, row_y(r));
    delete_ = 0;
}

void options_menu_handler::on_step() {
    if (block_selection_timer > 0) block_selection_timer -= 1;
    else block_selection = 0;
    if (current_option <= 0) leave();
    set_arrow_alphas();
    if (current_option > max_number_options) leave();
}

// The settings reach CoreData when the room ends (the values store them);
// CoreData saves them as the title screen starts.
void options_menu_handler::leave() {
    core_data().save_order = 1;
    eng::world().goto_room("Title_Screen");
}

// An arrow is dimmed where the selected value can go no further its way; with
// the question open, where the answer can go no further.
void options_menu_handler::set_arrow_alphas() {
    if (!both_arrows()) return;
    double previous = kLit, next = kLit;
    const option_row* row = option_row_numbered(current_option);
    if (row && row->change == option_change::erase && question_open()) {
        if (delete_ == -1) previous = kDimmed;
        if (delete_ == 1) next = kDimmed;
    } else if (const option_value* v = row ? value_of(*row) : nullptr) {
        if (v->current_dialog_line <= 0) previous = kDimmed;
        if (v->current_dialog_line >= highest_value(*row)) next = kDimmed;
    } else {
        return;
    }
    auto hold = [](dialog_arrow& a, double alpha) {
        a.image_alpha = alpha;
        a.alpha_speed = 0;  // the arrow's own fade-in stops where this puts it
    };
    eng::for_each<btn_previous_arrow>([&](btn_previous_arrow& a) { hold(a, previous); });
    eng::for_each<btn_next_arrow>([&](btn_next_arrow& a) { hold(a, next); });
}

void options_menu_handler::move_arrows(double rows) {
    if (!both_arrows()) return;
    auto move = [&](dialog_arrow& a) {
        a.y += kRowSpacing * rows;
        a.y_initial += kRowSpacing * rows;
    };
    eng::for_each<btn_previous_arrow>(move);
    eng::for_each<btn_next_arrow>(move);
}

void options_menu_handler::select_row(double n) {
    move_arrows(n - current_option);
    current_option = n;
}

option_value* options_menu_handler::selected_value() const {
    const option_row* row = option_row_numbered(current_option);
    return row ? value_of(*row) : nullptr;
}

bool options_menu_handler::question_open() { return eng::exists<option_05_value_confirmation>(); }

void options_menu_handler::block_briefly() {
    block_selection = 1;
    block_selection_timer = kShortBlockSteps;
}

// ------------------------------------------------------------------ keys

void options_menu_handler::on_key_press(eng::Key k) {
    switch (k) {
    case eng::Key::W: on_key_press(eng::Key::Up); break;
    case eng::Key::S: on_key_press(eng::Key::Down); break;
    case eng::Key::D: on_key_press(eng::Key::Right); break;
    case eng::Key::A: on_key_press(eng::Key::Left); break;
    default: break;
    }
    if (!keyboard()) return;
    switch (k) {
    case eng::Key::Up: move_selection(-1); break;
    case eng::Key::Down: move_selection(1); break;
    case eng::Key::Left: change_value(-1); break;
    case eng::Key::Right: change_value(1); break;
    case eng::Key::Space: confirm(); break;
    default: break;
    }
}

// A move off either end of the list plays nothing; the step then leaves.
void options_menu_handler::move_selection(int by) {
    if (block_selection != 0) return;
    if (question_open()) {
        cancel_question();
        return;
    }
    if (by < 0 ? current_option >= 2 : current_option <= max_number_options - 1) play_select();
    block_briefly();
    current_option += by;
    move_arrows(by);
}

void options_menu_handler::change_value(int by) {
    if (block_selection != 0) return;
    block_briefly();
    const option_row* row = option_row_numbered(current_option);
    if (!row) return;
    if (row->change == option_change::erase && question_open()) {
        choose_answer(by);
        return;
    }
    option_value* v = value_of(*row);
    if (!v) return;
    const bool at_end = by < 0 ? v->current_dialog_line <= 0
                               : v->current_dialog_line >= highest_value(*row);
    if (at_end) play_no_select();
    else play_select();
    change_setting(*row, *v, by);
}

// The value steps by one (its own step brings it back within range); the
// volumes and the language reach CoreData at once, the shake only when the
// room ends.
void options_menu_handler::change_setting(const option_row& row, option_value& v, int by) {
    CoreData& c = core_data();
    if (row.change == option_change::shake && by > 0) eng::create<camera_shake_hard>(0, 0);
    v.current_dialog_line += by;
    switch (row.change) {
    case option_change::music:
    case option_change::effects:
        c.*(row.setting) = std::clamp(v.current_dialog_line, 0.0, highest_value(row));
        c.update_volumes = 1;
        if (row.change == option_change::music)
            eng::audio::set_gain(eng::assets::sound("music_title_screen"),
                                 core::applied_gain(0.1 * c.music_volume));
        break;
    case option_change::shake: break;
    case option_change::language:
        c.update_language = 1;
        c.language += by;  // CoreData brings it within range as it serves the change
        eng::for_each<option_label>([](option_label& l) { l.update_dialog = 1; });
        eng::for_each<option_value>([](option_value& w) {
            if (w.row().words) w.update_dialog = 1;
        });
        break;
    case option_change::erase:
        delete_ = 0;
        if (by > 0) {
            const eng::World& w = eng::world();
            eng::create<option_05_value_confirmation>(w.room_width() / 2, w.room_height() / 2);
        }
        break;
    }
}

// ------------------------------------------------------------------ the question

// Right chooses "yes", Left "no": the chosen answer jumps to its large size
// and stays there; the one chosen before eases back to its own.
void options_menu_handler::choose_answer(int by) {
    const double wanted = by > 0 ? 1 : -1;
    if (delete_ == wanted) {
        play_no_select();
        return;
    }
    play_select();
    for_each_answer(wanted, [](erase_answer& a) {
        a.image_current_size = kChosenAnswerSize;
        a.scaling = 0;
    });
    if (delete_ == -wanted) for_each_answer(-wanted, [](erase_answer& a) { a.scaling = 1; });
    delete_ = wanted;
}

// The boxes close by their fields, keeping their size and fading from where
// they stand; the screen's arrows stay.
void options_menu_handler::cancel_question() {
    play_no_select();
    if (option_value* v = value_of(kOptionRows.back())) v->current_dialog_line -= 1;
    for_each_erase_box([](dialog_box& b) { b.close_dialog_box = 1; });
    for_each_erase_box([](dialog_box& b) { b.scaling = 0; });
}

// Space on "no" cancels, on "yes" erases everything and starts the game over.
// Once a cancel has begun closing the question, Space does nothing: "yes" may
// still be the chosen answer while it fades, and must not erase then.
void options_menu_handler::confirm() {
    const option_row* row = option_row_numbered(current_option);
    if (!row || row->change != option_change::erase) return;
    const option_05_value_confirmation* q = eng::first<option_05_value_confirmation>();
    if (!q || q->close_dialog_box != 0) return;
    if (delete_ == -1) {
        cancel_question();
    } else if (delete_ == 1) {
        const eng::World& w = eng::world();
        eng::create<delete_game_request>(w.room_width() / 2, w.room_height() / 2);
    }
}

void options_menu_handler::describe(eng::FieldVisitor& f) {
    f("max_number_options", max_number_options);
    f("current_option", current_option);
    f("block_selection", block_selection);
    f("block_selection_timer", block_selection_timer);
    f("delete", delete_);
}
