#include "scoreboard/score_board_stage_complete.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/core_data.h"
#include "core/dialog_styles.h"
#include "core/platform_gate.h"
#include "engine/drawing/draw.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/fade_in.h"
#include "level/level_in_play.h"
#include "scoreboard/score_board_buttons.h"
#include "scoreboard/score_board_pieces.h"
#include "scoreboard/score_board_write_back.h"

ENGINE_KIND(score_board_stage_complete, dialog_box)

namespace {

// What is left of the level goes when the board stands. Kinds of other parts
// of the game are named, so the board needs none of their code.
constexpr std::string_view kLevelLeftovers[] = {
    "level_opening_dialog", "btn_next_arrow", "cubo_wall_master", "cubo_goal",
    "cubo_goal_particle",   "cubo_goal_shadow", "cubo_goal_shadow_particle", "star"};

void destroy_every(std::string_view kind_name) {
    const eng::Kind* k = eng::find_kind(kind_name);
    if (!k) return;
    eng::for_each(k, [](eng::Instance& i) { eng::destroy(&i); });
}


bool keyboard_platform() { return on_platform(rules::Platform::keyboard_mouse); }

constexpr double kChoiceAfter = 150;  // begin steps before the choice is offered
constexpr uint32_t kTitleTop = eng::rgb(10, 180, 150), kTitleBottom = eng::rgb(90, 205, 185);
constexpr const char* kSecondGameTitle = "STAGE COMPLETE!!!";

// The three buttons, as the board makes them.
const eng::KindName kButtons[] = {
    eng::KindName{"score_board_btn_menu", &score_board_button::kind},
    eng::KindName{"score_board_btn_replay", &score_board_button::kind},
    eng::KindName{"score_board_btn_next", &score_board_button::kind},
};

}  // namespace

bool score_board_stage_complete::final_level() const {
    return ::final_level(core_data());
}

void score_board_stage_complete::settings() {
    const CoreData& c = core_data();
    if (final_level()) {
        // Shown at once and empty; it closes by itself 30 steps on.
        use_style(dialog_styles::shown_at_once);
        dialog_input = {""};
        dlg_text_box_spr = eng::assets::sprite("spr_stage_complete_box");
        close_dialog_box_automatic = 1;
        interval_before_closing = 30;
        closing_dialog_box_time = 30;
    } else if (second_game(c)) {
        use_style(dialog_styles::label);
        dialog_input = {kSecondGameTitle};
        dlg_text_box_spr = eng::assets::sprite("spr_stage_complete_box");
        // Its continue arrow, below the title's right end.
        const double w = dlg_text_box_spr ? dlg_text_box_spr->w : 0;
        const double h = dlg_text_box_spr ? dlg_text_box_spr->h : 0;
        btn_next = 1;
        btn_next_appear_in = 210;
        btn_next_x_position = w / 2 + w * 0.05 + 12;
        btn_next_y_position = h / 2 - h * 0.125 + 64;
    } else {
        use_style(dialog_styles::label);
        dialog_input = {!c.score_dlg_title.empty() ? c.score_dlg_title[0] : ""};
        dlg_text_box_spr = eng::assets::sprite("spr_vs_victory_screen_preview");
        text_color = kTitleTop;
        text_color_extra = kTitleBottom;
        text_valign = 0;
    }
    font = 8;
}

void score_board_stage_complete::on_create() {
    option_select = 1;
    option_selected = 0;
    timer = 0;
    create_btns = 0;
    dialog_box::on_create();
    sprite = nullptr;  // it draws its title itself and takes no press
    depth = kBoardTitleDepth;

    const CoreData& c = core_data();
    // The title stands at the room's centre on the main game's board.
    if (!final_level() && !second_game(c)) {
        x = eng::world().room_width() / 2;
        y = eng::world().room_height() / 2;
    }
    for (std::string_view k : kLevelLeftovers) destroy_every(k);
    if (c.special_level_achievement_system == 3) timer = 120;
}

void score_board_stage_complete::on_begin_step() {
    if (timer <= kChoiceAfter) timer += 1;
    if (create_btns == 0 && timer > kChoiceAfter) {
        const double W = eng::world().room_width();
        if (!final_level())
            for (const eng::KindName& b : kButtons) eng::create(b, W / 2, 153);  // they take their places
        create_btns = 1;
    }
    dialog_box::on_begin_step();
}

void score_board_stage_complete::on_key_press(eng::Key k) {
    const bool choosing = keyboard_platform() && timer > kChoiceAfter && option_selected == 0;
    switch (k) {
        case eng::Key::Right:
            if (choosing) option_select = std::min(1.0, option_select + 1);
            break;
        case eng::Key::Left:
            if (choosing) option_select = std::max(-1.0, option_select - 1);
            break;
        case eng::Key::D:
            if (keyboard_platform()) on_key_press(eng::Key::Right);
            break;
        case eng::Key::A:
            if (keyboard_platform()) on_key_press(eng::Key::Left);
            break;
        case eng::Key::Space:
            if (keyboard_platform() && timer > kChoiceAfter && !final_level()) confirm();
            break;
        case eng::Key::Enter:
            if (!final_level()) on_key_press(eng::Key::Space);
            break;
        default: break;
    }
}

void score_board_stage_complete::confirm() {
    if (close_dialog_box == 0) dialog_box_start_closing();
    eng::for_each<score_board_star>([](score_board_star& s) { s.fade = 1; });
    eng::for_each<score_board_panel>([](score_board_panel& p) { p.fade = 1; });
    eng::for_each<score_background>([](score_background& b) { b.fade = 1; });
    eng::for_each<fade_in>([](fade_in& f) { f.stop_timer = 1; });
    option_selected = 1;
}

// The title closed: the attempt is written back, the save made, and the
// finisher told where to go; it serves that once the save is done.
void score_board_stage_complete::finish_closing() {
    score_board_write_back(option_select);
    eng::destroy(this);
}

// The title twice: white, 2 px low, under the coloured one.
void score_board_stage_complete::on_draw() {
    if (final_level()) return;
    namespace d = eng::draw;
    d::set_font(8);
    const double s = image_current_size;
    const uint32_t old_colour = text_color;
    text_color = eng::c_white;
    draw_output_at(x + x_offset, y + y_offset - 58);
    text_color = old_colour;
    d::text_ext_transformed_gradient(x + x_offset, y + y_offset - 60, dialog_output, line_separation,
                                     line_width, s, s, 0, text_color, text_color_extra, image_alpha);
}

void score_board_stage_complete::describe(eng::FieldVisitor& f) {
    dialog_box::describe(f);
    f("option_select", option_select);
    f("option_selected", option_selected);
    f("timer", timer);
    f("create_btns", create_btns);
}
