#include "pause/pause.h"

#include <algorithm>

#include "core/core_data.h"
#include "core/dialog_styles.h"
#include "core/platform_gate.h"
#include "engine/assets/audio.h"
#include "engine/drawing/draw.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/fade_in.h"
#include "level/level_finisher.h"
#include "level/level_in_play.h"
#include "level/level_records.h"
#include "pause/star_icons.h"
#include "names/input.h"

ENGINE_KIND(pause, dialog_box)

namespace {

// Run by the freeze: kept running while the level stands still.
const eng::KindName gamepad_handler{"gamepad_handler"};  // one per pad: the pads work the pause

// What the menu keeps running, in the order it makes what is missing.
const eng::KindName kMenuParts[] = {
    eng::KindName{"pause_resume", &pause_button::kind},   eng::KindName{"pause_restart", &pause_button::kind},
    eng::KindName{"pause_quit", &pause_button::kind},     eng::KindName{"pause_star_01", &star_icon::kind},
    eng::KindName{"pause_star_02", &star_icon::kind},     eng::KindName{"pause_star_03", &star_icon::kind},
};

const eng::Sprite* panel_art() { return eng::assets::sprite("spr_vs_background"); }

constexpr double kChosenAlpha = 1, kOtherAlpha = 0.25;

template <class F>
void each_button(F&& f) {
    eng::for_each<pause_button>([&](pause_button& b) { f(b); });
}

// The closing of a box that keeps the opacity it had.
void close_keeping_alpha(dialog_box& b) {
    const double a = b.image_alpha;
    b.dialog_box_start_closing();
    b.image_alpha = a;
}

}  // namespace

void pause::settings() {
    use_style(dialog_styles::plain);
    const CoreData& c = core_data();
    const std::string first = !c.pause_dlg.empty() ? c.pause_dlg[0] : "";
    dialog_input = {first + eng::text::number(level_in_play(c))};
    number_of_dialog_lines = 1;
    dlg_text_box_spr = panel_art();
    text_color = eng::c_black;
    horizontal_border_size_percentage = 0.5;
    vertical_border_size_percentage = 0.4;
    alpha_speed = 0.034;
    closing_dialog_box_time = 30;
    btn_next = 0;
    font = 8;
}

void pause::on_create() {
    dialog_box::on_create();
    eng::World& w = eng::world();
    x = w.room_width() / 2;  // whatever place its maker gave
    y = w.room_height() / 2;
    depth = w.room_height() + 1;
    sprite = nullptr;  // it draws itself; the still image takes nothing of it
    pause_option = 1;
    surface_is_drawn = 0;
    screenshot = eng::draw::surface_create(static_cast<int>(w.view().w), static_cast<int>(w.view().h), this);
}

void pause::on_begin_step() {
    if (close_dialog_box != 0) return;  // the size stays and the image stays drawn
    dialog_box::on_begin_step();
    if (dialog_box_ready == 1 && surface_is_drawn == 0) freeze();
}

void pause::freeze() {
    // The level ended or was lost during the lead-in: its fade and its board
    // go on, and freezing them would make a second set under the menu.
    const level_finisher* f = eng::first<level_finisher>();
    if (eng::exists<fade_in>() || (f && f->show_level_score == 1)) {
        eng::destroy(this);
        return;
    }
    if (!eng::draw::surface_exists(screenshot)) screenshot = blank_surface(0);
    snapshot_level();
    surface_is_drawn = 1;

    eng::World& w = eng::world();
    w.deactivate_all(this);
    paused_sounds_.clear();
    for (const eng::audio::VoiceState& v : eng::audio::voices())
        if (!v.paused) paused_sounds_.push_back(v.sound);
    eng::audio::pause_all();
    w.activate_kind(&CoreData::kind());
    w.activate_kind(&level_records::kind());
    w.activate_kind(&level_finisher::kind());
    w.activate_kind(names::gamepad_support);
    w.activate_kind(gamepad_handler);
}

// Every active instance's own sprite, once, at its room place: no backgrounds,
// no drawing code, no other surface.
void pause::snapshot_level() {
    namespace d = eng::draw;
    d::surface_set_target(screenshot);
    d::clear(eng::c_black, 0);
    for (const eng::Instance* i : eng::world().list())
        if (i->active() && i->visible && i->sprite) d::self(*i);
    d::surface_reset_target();
}

// A surface of the view port's size, black at `alpha`.
int pause::blank_surface(double alpha) {
    namespace d = eng::draw;
    const eng::View& v = eng::world().view();
    const int id = d::surface_create(v.port_w, v.port_h, this);
    if (id < 0) return id;
    d::surface_set_target(id);
    d::clear(eng::c_black, alpha);
    d::surface_reset_target();
    return id;
}

void pause::on_step() {
    dialog_box::on_step();
    if (surface_is_drawn == 1) keep_menu_running();
}

// Each step of the freeze makes whichever of its buttons and stars is missing
// (those of an earlier pause, deactivated by this freeze, do not count) and
// keeps all of them running.
void pause::keep_menu_running() {
    for (const eng::KindName& k : kMenuParts)
        if (!eng::exists(k)) eng::create(k, x, y);
    for (const eng::KindName& k : kMenuParts) eng::world().activate_kind(k);
}

void pause::on_end_step() {
    if (close_dialog_box != 1) {
        highlight_choice();
        return;
    }
    dialog_box::on_end_step();
}

void pause::highlight_choice() {
    each_button([&](pause_button& b) {
        b.image_alpha = b.member().option == pause_option ? kChosenAlpha : kOtherAlpha;
    });
}

void pause::on_key_press(eng::Key k) {
    const bool keys = on_platform(rules::Platform::keyboard_mouse);
    switch (k) {
        case eng::Key::Left:
            if (keys) pause_option = std::max(-1.0, pause_option - 1);
            break;
        case eng::Key::Right:
            if (keys) pause_option = std::min(1.0, pause_option + 1);
            break;
        case eng::Key::A:
            if (keys) on_key_press(eng::Key::Left);
            break;
        case eng::Key::D:
            if (keys) on_key_press(eng::Key::Right);
            break;
        case eng::Key::Enter:
            if (keys) confirm();
            break;
        case eng::Key::Space:
        case eng::Key::Escape:
            on_key_press(eng::Key::Enter);
            break;
        default: break;
    }
}

bool pause::takes_confirm() const {
    return close_dialog_box == 0 && surface_is_drawn == 1 && dialog_read_till >= current_line_length();
}

void pause::confirm() {
    if (!takes_confirm()) return;
    level_finisher* f = eng::first<level_finisher>();
    if (pause_option == 1) {
        close_menu(true);
    } else if (pause_option == 0) {
        close_menu(false);
        if (f) {
            f->go_back_to_menu = 0;
            f->go_back_to_replay_level = 1;
            f->go_to_next_level = 0;
        }
    } else {
        // Quit: the menu stays open and frozen while the finisher's fade
        // darkens it; a later confirm still acts.
        each_button([](pause_button& b) { b.image_alpha = b.member().option == -1 ? kChosenAlpha : kOtherAlpha; });
        if (f) {
            f->pause_and_quit = 1;
            f->go_back_to_menu = 1;
        }
    }
}

// Resume or restart: the menu, its buttons, stars and numbers close together.
void pause::close_menu(bool highlight_resume) {
    dialog_box_start_closing();
    each_button([&](pause_button& b) {
        close_keeping_alpha(b);
        if (highlight_resume) b.image_alpha = b.member().option == 1 ? kChosenAlpha : kOtherAlpha;
    });
    eng::for_each<star_icon>([](star_icon& s) { s.close_with_the_pause(); });
    eng::for_each<pause_star_score_goals>([](pause_star_score_goals& g) { close_keeping_alpha(g); });
}

// Only a resume's close runs out: the level wakes where it froze.
void pause::finish_closing() {
    eng::world().activate_all();
    eng::audio::resume_all();
    paused_sounds_.clear();
    eng::destroy(this);  // the still image goes with it
}

// A pause that ends with its room (restart, quit) leaves no paused voice behind.
void pause::on_room_end() {
    for (const std::string& name : paused_sounds_)
        if (eng::assets::sound_exists(name)) {
            const eng::Sound* s = eng::assets::sound(name);
            if (eng::audio::paused(s)) eng::audio::stop(s);
        }
    paused_sounds_.clear();
}

void pause::on_draw() {
    namespace d = eng::draw;
    d::set_font(8);
    const eng::View& v = eng::world().view();
    if (d::surface_exists(screenshot)) {
        if (dialog_box_ready == 1) d::surface_draw_ext(screenshot, v.x, v.y, 1, 1, eng::c_white, 1);
    } else {
        // Lost: black until the freeze draws into it, or to the end once frozen.
        screenshot = blank_surface(1);
    }
    const eng::Sprite* panel = panel_art();
    const double s = image_current_size * rules::hd_scale;
    d::sprite_ext(panel, 0, x, y, s, s, 0, eng::c_white, image_alpha / 2);
    const double H = panel ? panel->h : 0;
    draw_output_at(x, y - (H / 20 + 24));
}

void pause::describe(eng::FieldVisitor& f) {
    dialog_box::describe(f);
    f("pause_option", pause_option);
    f("screenshot", screenshot);
    f("surface_is_drawn", surface_is_drawn);
}

// --- the buttons ---

namespace {

constexpr menu_button_member kPauseButtons[] = {
    // kind            choice  label in pause_dlg  art                 lit art  label anchor
    {"pause_quit",    -1,     2,                   "spr_vs_btn_menu",   nullptr, 214},
    {"pause_restart",  0,     3,                   "spr_vs_btn_replay", nullptr, 212},
    {"pause_resume",   1,     1,                   "spr_vs_btn_next",   nullptr, 214},
};

}  // namespace

ENGINE_FAMILY(pause_button, dialog_box, kPauseButtons)

void pause_button::settings() {
    button_settings(member(), core_data().pause_dlg);
    closing_dialog_box_time = 30;
}

void pause_button::on_create() {
    dialog_box::on_create();
    take_place(member());
    depth = eng::world().room_height() + 2;
    light(member(), false);
}

void pause_button::on_mouse(eng::MouseEvent e) {
    class pause* p = eng::first<class pause>();
    if (!p) return;
    if (e == eng::MouseEvent::MouseEnter) p->pause_option = member().option;
    else if (e == eng::MouseEvent::LeftPressed) p->on_key_press(eng::Key::Space);
}

void pause_button::on_draw_end() { draw_button(member()); }
