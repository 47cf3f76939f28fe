#include "scoreboard/score_board_stage_complete.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/core_data.h"
#include "core/platform_gate.h"
#include "engine/draw.h"
#include "engine/world.h"
#include "level/fade_in.h"
#include "level/level_in_play.h"
#include "scoreboard/score_board_pieces.h"
#include "scoreboard/score_board_write_back.h"

ENGINE_KIND(score_board_stage_complete, eng::Instance)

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

const CoreData* core_data() { return eng::first<CoreData>(); }

bool keyboard_platform() { return on_platform(rules::Platform::keyboard_mouse); }

std::string text_or(const std::vector<std::string>& texts, size_t i, const char* fallback) {
    return i < texts.size() ? texts[i] : fallback;
}

}  // namespace

bool score_board_stage_complete::final_level() const {
    const CoreData* c = core_data();
    return c && ::final_level(*c);
}

void score_board_stage_complete::on_create() {
    option_select = 1;
    option_selected = 0;
    timer = 0;
    create_btns = 0;
    close_dialog_box = 0;
    destroy_dialog_box = 0;
    steps_shown = 0;
    closing_dialog_box_time = final_level() ? 30 : 60;
    depth = kBoardTitleDepth;

    const CoreData* c = core_data();
    const bool main_board = c && c->MODE != 2 && !final_level();
    // The title stands at the room's centre on the main game's board.
    if (main_board || !c) {
        x = eng::world().room_width() / 2;
        y = eng::world().room_height() / 2;
    }
    alpha = final_level() ? 1 : 0;

    for (std::string_view k : kLevelLeftovers) destroy_every(k);
    if (c && c->special_level_achievement_system == 3) timer = 120;
}

void score_board_stage_complete::on_begin_step() {
    if (timer <= 150) timer += 1;
    if (create_btns == 0 && timer > 150) create_btns = 1;
    if (close_dialog_box == 0 && !final_level()) alpha = std::min(1.0, alpha + 0.03);
}

void score_board_stage_complete::on_step() {
    steps_shown += 1;
    if (final_level() && steps_shown == 30 && close_dialog_box == 0) start_closing();
}

void score_board_stage_complete::on_end_step() {
    if (close_dialog_box != 1) return;
    if (closing_dialog_box_time > 0) {
        closing_dialog_box_time -= 1;
        alpha = std::max(0.0, alpha - 0.045);
        return;
    }
    destroy_dialog_box = 1;
    score_board_write_back(option_select);
    eng::destroy(this);
}

void score_board_stage_complete::on_key_press(eng::Key k) {
    switch (k) {
        case eng::Key::Right:
            if (keyboard_platform() && timer > 150 && option_selected == 0)
                option_select = std::min(1.0, option_select + 1);
            break;
        case eng::Key::Left:
            if (keyboard_platform() && timer > 150 && option_selected == 0)
                option_select = std::max(-1.0, option_select - 1);
            break;
        case eng::Key::D:
            if (keyboard_platform()) on_key_press(eng::Key::Right);
            break;
        case eng::Key::A:
            if (keyboard_platform()) on_key_press(eng::Key::Left);
            break;
        case eng::Key::Space:
            if (keyboard_platform() && timer > 150 && !final_level()) confirm();
            break;
        case eng::Key::Enter:
            if (!final_level()) on_key_press(eng::Key::Space);
            break;
        default: break;
    }
}

void score_board_stage_complete::start_closing() {
    close_dialog_box = 1;
    destroy_every("btn_next_arrow");
}

void score_board_stage_complete::confirm() {
    if (close_dialog_box == 0) start_closing();
    eng::for_each<score_board_panel>([](score_board_panel& p) { p.fade = 1; });
    eng::for_each<score_background>([](score_background& b) { b.fade = 1; });
    eng::for_each<fade_in>([](fade_in& f) { f.stop_timer = 1; });
    option_selected = 1;
}

// Until the board's own buttons exist, the three choices are drawn as labels
// at the buttons' places, the chosen one brighter.
void score_board_stage_complete::on_draw() {
    if (final_level()) return;
    const CoreData* c = core_data();
    const bool second = c && c->MODE == 2;
    const std::string title =
        second ? "STAGE COMPLETE!!!" : text_or(c ? c->score_dlg_title : std::vector<std::string>{}, 0, "stage clear");
    namespace d = eng::draw;
    d::set_font(8);
    d::set_halign(eng::HAlign::Center);
    d::set_valign(eng::VAlign::Middle);
    d::set_alpha(alpha);
    d::set_colour(0xFFFFFF);
    d::text(x, y - 58, title);
    d::set_colour(second ? 0xFFFFFF : 0x0AB496);
    d::text(x, y - 60, title);
    if (create_btns == 1) {
        const double W = eng::world().room_width();
        const double places[3] = {62, W / 2, W - 62};
        static const char* kFallback[3] = {"menu", "replay", "next"};
        for (int i = 0; i < 3; ++i) {
            const bool chosen = option_select == i - 1;
            d::set_colour(chosen ? 0xFFFFFF : 0x5A8C82);
            d::text(places[i], 153, text_or(c ? c->score_dlg_btns : std::vector<std::string>{}, i, kFallback[i]));
        }
    }
    d::reset_state();
}

void score_board_stage_complete::describe(eng::FieldVisitor& f) {
    f("option_select", option_select);
    f("option_selected", option_selected);
    f("timer", timer);
    f("create_btns", create_btns);
    f("close_dialog_box", close_dialog_box);
    f("closing_dialog_box_time", closing_dialog_box_time);
    f("destroy_dialog_box", destroy_dialog_box);
    f("steps_shown", steps_shown);
}
