#include "options/options_menu_handler.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/checked.h"
#include "core/core_data.h"
#include "core/dialog_box.h"
#include "core/platform_gate.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/world.h"

ENGINE_KIND(options_menu_handler, eng::Instance)

namespace {

constexpr int kBlockAlarm = 0;
constexpr int kBlockSteps = 3;

// The value box of each option row, by row number 1 to 5. The rows are text
// boxes whose shown line is the row's value; the options screen makes them,
// so they are found by their kind's name.
constexpr const char* kValueBoxes[] = {"option_01_value", "option_02_value", "option_03_value",
                                       "option_04_value", "option_05_value"};

// True when the instance's kind, or one of its parents, has this name.
bool of_kind_named(const eng::Instance& i, std::string_view name) {
    for (const eng::Kind* k = &i.kind_of(); k; k = k->parent)
        if (k->name == name) return true;
    return false;
}

dialog_box* value_box(double row) {
    if (!(row >= 1 && row <= 5) || std::floor(row) != row) return nullptr;
    const char* name = kValueBoxes[core::whole_or<int>(row, 1) - 1];
    for (eng::Instance* p : eng::world().list())
        if (p->active() && of_kind_named(*p, name)) return dynamic_cast<dialog_box*>(p);
    return nullptr;
}

}  // namespace

void options_menu_handler::on_key_press(eng::Key k) {
    if (k == eng::Key::Right) step_value(1);
    else if (k == eng::Key::Left) step_value(-1);
}

void options_menu_handler::step_value(double by) {
    CoreData* core = eng::first<CoreData>();
    if (!core || !on_platform(rules::Platform::keyboard_mouse) || block_selection != 0) return;
    block_selection = 1;
    alarm[kBlockAlarm] = kBlockSteps;

    dialog_box* box = value_box(current_option);
    if (!box) return;
    const double last = box->number_of_dialog_lines - 1;
    const bool at_end = by > 0 ? box->current_dialog_line >= last : box->current_dialog_line <= 0;
    eng::audio::play(eng::assets::sound(at_end ? "snd_no_select" : "snd_select"), false);
    box->current_dialog_line += by;
    const double value = box->current_dialog_line;

    switch (core::whole_or<int>(current_option, 0)) {
    case 1:
        core->music_volume = std::clamp(value, 0.0, 10.0);
        core->update_volumes = 1;
        break;
    case 2:
        core->sfx_volume = std::clamp(value, 0.0, 10.0);
        core->update_volumes = 1;
        break;
    case 3:
        core->screen_shake_ON = std::clamp(value, 0.0, 1.0);
        if (by > 0)
            if (const eng::Kind* shake = eng::find_kind("camera_shake_hard"))
                eng::world().create(*shake, x, y);
        break;
    case 4:
        core->language = std::clamp(value, 0.0, core->number_of_translations);
        core->update_language = 1;
        break;
    default:
        // Erasing the data asks its question first; the options screen owns that.
        break;
    }
}

void options_menu_handler::on_alarm(int n) {
    if (n == kBlockAlarm) block_selection = 0;
}

void options_menu_handler::describe(eng::FieldVisitor& f) {
    f("current_option", current_option);
    f("block_selection", block_selection);
}
