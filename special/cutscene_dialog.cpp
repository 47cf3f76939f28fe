#include "special/cutscene_dialog.h"

#include "core/checked.h"
#include "core/core_data.h"
#include "core/dialog_arrows.h"
#include "core/dialog_styles.h"
#include "core/platform_gate.h"
#include "core/requests.h"
#include "core/rules.h"
#include "engine/assets/assets.h"
#include "engine/world/world.h"
#include "level/level_finisher.h"
#include "scoreboard/score_board_write_back.h"
#include "special/cutscene.h"
#include "special/cutscene_effects.h"

ENGINE_KIND(fade_in_to_unlocked_level_dialog, eng::Instance)
ENGINE_KIND(cutscene_unlocked_level_dialog, dialog_box)

namespace {

// The overlay is drawn over the scene and its effects, the dialog over it,
// and the continue arrow over the dialog.
constexpr double kOverlayDepth = -9999;
constexpr double kDialogDepth = -10000;
constexpr double kArrowDepth = -10001;

// The overlay's rise a step, by cutscene: opaque in 30 or 60 steps.
double overlay_rise() { return cutscene_kind() == 2 ? 0.01675 : 0.0335; }

const char* const kFinalLines[] = {
    "Make sure you give Player the Key Achievement",
    "Make sure you give Player the Speed Runner Achievement",
    "Make sure you give Player the Clean Runner Achievement",
};

}  // namespace

std::string unlocked_level_number(double level) {
    for (int w = 1; w <= 6; ++w) {
        const double tenth = w * rules::levels_per_world;
        if (level > tenth - rules::levels_per_world && level < tenth) return std::to_string(static_cast<int>(tenth));
    }
    return " ";
}

// ------------------------------------------------------------------ the overlay

void fade_in_to_unlocked_level_dialog::on_create() {
    const eng::World& w = eng::world();
    sprite = eng::assets::sprite("spr_unlocked_level_overlay");
    x = w.room_width();
    y = w.room_height();
    xscale = w.room_width() + 12;
    yscale = w.room_height() + 12;
    angle = 0;
    alpha = 0;
    fade_in_timer = 30;
    depth = kOverlayDepth;
}

void fade_in_to_unlocked_level_dialog::on_step() {
    fade_in_timer -= 1;
    if (fade_in_timer >= 0) return;
    if (alpha < 1) {
        alpha += overlay_rise();
        return;
    }
    alpha = 1;
    if (eng::exists<cutscene_unlocked_level_dialog>()) return;
    eng::destroy_all<cutscene_glow_body>();
    eng::destroy_all<cutscene_final_glow_light_shafts>();
    eng::destroy_all<cutscene_final_glow_sparkles_emitter>();
    eng::create<cutscene_unlocked_level_dialog>(x, y);
}

void fade_in_to_unlocked_level_dialog::describe(eng::FieldVisitor& f) {
    f("fade_in_timer", fade_in_timer);
}

// ------------------------------------------------------------------ the dialog

std::string cutscene_unlocked_level_dialog::line() const {
    const CoreData& c = core_data();
    const auto& t = c.menu_level_unlocked_dlg;
    return (t.size() > 0 ? t[0] : std::string("LEVEL ")) + unlocked_level_number(c.current_level) +
           (t.size() > 1 ? t[1] : std::string(" IS NOW UNLOCKED"));
}

// The world dialog is one line shown whole in the middle with its arrow; the
// final one a typed story of three lines low in the room. Both are silent,
// close in 30 steps and move on only when pressed.
void cutscene_unlocked_level_dialog::settings() {
    const eng::World& w = eng::world();
    if (cutscene_kind() == 2) {
        use_style(dialog_styles::story);
        number_of_dialog_lines = 3;
        dialog_input.assign(std::begin(kFinalLines), std::end(kFinalLines));
        btn_next = 0;
        x = w.room_width() / 2;
        y = w.room_height() - 42;
    } else {
        use_style(dialog_styles::whole_line);
        dialog_input = {line()};
        dlg_text_box_spr = eng::assets::sprite("spr_cutscene_dialog_boxD");
        text_valign = 0;
        font = 5;
        closing_dialog_box_time = 30;
        btn_next = 1;
        x = w.room_width() / 2;
        y = w.room_height() / 2;
    }
    depth = kDialogDepth;
}

void cutscene_unlocked_level_dialog::on_step() {
    dialog_box::on_step();
    if (dialog_box_ready == 1) eng::for_each<btn_next_arrow>([](btn_next_arrow& a) { a.depth = kArrowDepth; });
}

// Space on the keyboard and mouse moves on; the letters, Enter and a click
// anywhere stand for it. Reaching the last line starts the overlay.
void cutscene_unlocked_level_dialog::advance() {
    if (!on_platform(rules::Platform::keyboard_mouse) || close_dialog_box != 0) return;
    dialog_box_advance();
    if (current_dialog_line == number_of_dialog_lines - 1 && !eng::exists<fade_in_to_unlocked_level_dialog>())
        eng::create<fade_in_to_unlocked_level_dialog>(x, y);
}

void cutscene_unlocked_level_dialog::on_key_press(eng::Key k) {
    switch (k) {
        case eng::Key::Space:
        case eng::Key::Enter:
        case eng::Key::W:
        case eng::Key::A:
        case eng::Key::S:
        case eng::Key::D: advance(); break;
        default: break;
    }
}

void cutscene_unlocked_level_dialog::on_mouse(eng::MouseEvent e) {
    if (e == eng::MouseEvent::GlobalLeftPressed) advance();
}

void cutscene_unlocked_level_dialog::finish_closing() {
    CoreData& c = core_data();
    if (cutscene_kind() != 2) {
        eng::create<save_game_request>(0, 0);
        eng::world().goto_room("Menu");
        eng::destroy(this);
        return;
    }
    unlock_main_game(c);
    if (c.MODE == 1)
        for (int star = 0; star < 3; ++star) core::set_at(c.level_stars_2d_array_data, c.current_level, star, 1);
    eng::create<save_game_request>(0, 0);
    const bool before_final = c.current_level < rules::first_final_level;
    eng::for_each<level_finisher>([&](level_finisher& f) {
        if (before_final) f.go_back_to_menu = 1;
        else f.go_to_next_level = 1;
    });
    eng::destroy(this);
}
