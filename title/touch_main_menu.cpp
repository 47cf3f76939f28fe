#include "title/touch_main_menu.h"

#include <array>

#include "core/core_data.h"
#include "core/dialog_styles.h"
#include "core/platform_gate.h"
#include "core/requests.h"
#include "core/rules.h"
#include "engine/drawing/draw.h"
#include "engine/world/world.h"
#include "title/title_choice.h"
#include "title/web_pages.h"

namespace {

using Action = main_menu_options_member::Action;

constexpr std::array<main_menu_options_member, 5> kButtons{{
    // kind                    art                                action                touch only
    {"main_menu_options_01",  "spr_main_menu_mobile_option_01",  Action::main_game,    true},
    {"main_menu_options_02",  "spr_main_menu_mobile_option_02",  Action::second_game,  true},
    {"main_menu_options_03",  "spr_main_menu_mobile_option_03",  Action::erase,        false},
    {"main_menu_options_04",  "spr_main_menu_mobile_option_04",  Action::store,        true},
    {"main_menu_options_05",  "spr_main_menu_mobile_option_05",  Action::quit,         true},
}};

constexpr double kSpacing = 31;

}  // namespace

ENGINE_FAMILY(main_menu_options, dialog_box, kButtons)

void create_touch_main_menu() {
    const eng::World& w = eng::world();
    double first_y = w.room_height() / 2 + 12;
    double next_x = w.room_width() / 2 - 2;
    for (const main_menu_options_member& row : kButtons) {
        const eng::Kind* k = eng::find_kind(row.kind);
        eng::Instance* b = eng::first(k);
        if (!b) b = eng::create(*k, next_x, first_y);
        if (&row == &kButtons.front()) first_y = b->y;
        next_x = b->x + kSpacing;
    }
}

void main_menu_options::settings() {
    use_style(dialog_styles::whole_line);
    dialog_input = {""};  // the button is its art alone
    dlg_text_box_spr = eng::assets::sprite(member().art);
    text_valign = 0;
    horizontal_border_size_percentage = 0;
    vertical_border_size_percentage = 0;
}

void main_menu_options::on_create() {
    dialog_box::on_create();
    // The art is drawn at a sixth of its size; so is the press area, which
    // grows and shrinks with the pop.
    mask = eng::assets::sprite("spr_main_menu_mobile_option_mask");
}

void main_menu_options::on_mouse(eng::MouseEvent e) {
    if (e != eng::MouseEvent::LeftPressed) return;
    if (member().touch_only && !on_platform(rules::Platform::touch)) return;
    act();
}

void main_menu_options::act() const {
    eng::World& w = eng::world();
    switch (member().action) {
    case Action::main_game:
        title::choose_main_game(core_data());
        w.goto_room("Menu");
        break;
    case Action::second_game:
        title::choose_second_game(core_data());
        w.goto_room("Menu");
        break;
    case Action::erase:
        // No question here: the file goes and the game starts over from the
        // intro. The request restarts the game and so does this press; the
        // two are one restart, after this step.
        eng::create<delete_game_request>(x, y);
        w.restart_game();
        break;
    case Action::store:
        title::open_page(title::store_page());
        break;
    case Action::quit:
        w.end_game();
        break;
    }
}

void main_menu_options::on_draw() {
    if (show_dialog_box == 1 && dlg_text_box_spr)
        eng::draw::sprite_ext(dlg_text_box_spr, 0, x, y, image_current_size * rules::hd_scale,
                              image_current_size * rules::hd_scale, 0, eng::c_white, image_alpha);
}
