/*
 * Places the title's small buttons, lights them under the pointer and carries out their presses.
 * title_button::on_mouse turns pointer events into calls of lit and press, which the derived
 * classes fill in. Selected is the shared state: lit writes it, and any_title_button_selected
 * looks through the world for it on the prompt's behalf. The sound switch works on sound_off_on in
 * CoreData, while a page button takes its place, art and address from its row of kPageButtons.
 */
#include "title/title_buttons.h"

#include <array>

#include "core/core_data.h"
#include "core/platform_gate.h"
#include "core/requests.h"
#include "engine/assets/audio.h"
#include "engine/world/world.h"
#include "title/web_pages.h"

ENGINE_KIND(title_button, eng::Instance)
ENGINE_KIND(Sound_Toggle, title_button)

namespace {

using Row = page_button_member::Row;

constexpr double kLitScale = 1.25;
constexpr double kDimAlpha = 0.5;

constexpr std::array<page_button_member, 3> kPageButtons{{
    // kind              frame  dx   row              touch dx  touch row        page                  store
    {"FaceBook_Btn",    1,     -37, Row::below_room, -16,      Row::below_room, title::facebook_page, false},
    {"Twitter_Btn",     2,     -5,  Row::below_room, 16,       Row::below_room, title::twitter_page,  false},
    {"More_Games_Btn",  -1,    0,   Row::store_line, 0,        Row::far_below,  title::store_page,    true},
}};

// In a room 180 high, store_line gives 180 - 30 + 4 = 154, below_room 334 and far_below 360, so
// the last two lie past the bottom edge.
double row_y(Row r) {
    const double H = eng::world().room_height();
    switch (r) {
    case Row::store_line: return H - H / 6 + 4;
    case Row::below_room: return H - H / 6 + 4 + H;
    case Row::far_below: return 2 * H;
    }
    return 0;
}

}  // namespace

ENGINE_FAMILY(page_button, title_button, kPageButtons)

// ------------------------------------------------------------------ every button

void title_button::on_mouse(eng::MouseEvent e) {
    if (e == eng::MouseEvent::MouseEnter) lit(true);
    else if (e == eng::MouseEvent::MouseLeave) lit(false);
    else if (e == eng::MouseEvent::LeftPressed) press();
}

void title_button::lit(bool over) {
    xscale = yscale = over ? kLitScale : 1;
    Selected = over ? 1 : 0;
}

void title_button::describe(eng::FieldVisitor& f) { f("Selected", Selected); }

bool any_title_button_selected() {
    for (eng::Instance* p : eng::world().list())
        if (p->active() && p->is<title_button>() && static_cast<title_button*>(p)->Selected == 1)
            return true;
    return false;
}

// ------------------------------------------------------------------ the sound switch

void Sound_Toggle::on_create() {
    x = -64;
    y = -64;
    sprite = eng::assets::sprite("spr_SFX_Social_Networks_LD");
    frame_speed = 0;
    xscale = yscale = 1;
    show_state();
    // Only the second game's start applies a saved silence.
    const CoreData& c = core_data();
    if (c.Version_QZ == 0 && c.sound_off_on == 0) eng::audio::set_master(0);
    Selected = 0;
}

void Sound_Toggle::show_state() {
    frame = core_data().sound_off_on == 0 ? 3 : 0;
}

// A change made anywhere shows at once.
void Sound_Toggle::on_step() { show_state(); }

// A sound_off_on of 0 means silence, so `on` is the state after the press: 0 becomes 1 with the
// master gain at 1, and 1 becomes 0 with it at 0. The save is requested once the new value is in
// place.
void Sound_Toggle::press() {
    CoreData& c = core_data();
    const bool on = c.sound_off_on == 0;
    c.sound_off_on = on ? 1 : 0;
    eng::audio::set_master(on ? 1 : 0);
    eng::create<save_game_request>(x, y);
}

// ------------------------------------------------------------------ the page buttons

void page_button::on_create() {
    const page_button_member& m = member();
    const bool touch = on_platform(rules::Platform::touch);
    x = eng::world().room_width() / 2 + (touch ? m.touch_dx : m.dx);
    y = row_y(touch ? m.touch_row : m.row);
    // A negative frame marks the row with a sprite of its own, which animates; the others stand
    // still on one frame of the sheet they share with the sound switch.
    if (m.frame < 0) {
        sprite = eng::assets::sprite("spr_Games_LD");
        frame = 0;
        frame_speed = 1;
    } else {
        sprite = eng::assets::sprite("spr_SFX_Social_Networks_LD");
        frame = m.frame;
        frame_speed = 0;
    }
    xscale = yscale = 1;
    alpha = kDimAlpha;
    Selected = 0;
}

// The base call sets the size and Selected, which the prompt depends on; only the alpha is added
// here.
void page_button::lit(bool over) {
    title_button::lit(over);
    alpha = over ? 1 : kDimAlpha;
}

void page_button::press() {
    const page_button_member& m = member();
    // Counts the store button as selected from this press on, without waiting for a MouseEnter.
    if (m.store && on_platform(rules::Platform::touch)) Selected = 1;
    title::open_page(m.page());
}
