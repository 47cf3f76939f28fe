/*
 * Runs the title room from its opening to the menu. PlimskScreenObject sets up the art, the
 * backdrop and the music, then counts down to the creation of PressSpace. The prompt blinks until
 * it is answered, and is destroyed as it opens the menu: options_handler on the keyboard and the
 * gamepad, the row of buttons on touch. Input is let in according to on_platform, and a selected
 * title button holds back every answer.
 */
#include "title/title_screen.h"

#include "core/core_data.h"
#include "core/platform_gate.h"
#include "core/texts.h"
#include "effects/backdrop_slots.h"
#include "effects/star_field.h"
#include "engine/assets/audio.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "title/blink_cycle.h"
#include "title/rotating_wheel.h"
#include "title/title_buttons.h"
#include "title/title_choice.h"
#include "title/touch_main_menu.h"

ENGINE_KIND(PlimskScreenObject, eng::Instance)
ENGINE_KIND(version_number, eng::Instance)
ENGINE_KIND(PressSpace, eng::Instance)

namespace {

const eng::KindName bg_title_screen{"bg_title_screen", &backdrop_setter::kind};

constexpr int kMenuMusicAlarm = 0;
constexpr int kMenuMusicSteps = 30;   // the level select's music is let go after its fade
constexpr double kMenuFadeMs = 1000;
constexpr double kTitleFadeMs = 5000;

bool keyboard() { return on_platform(rules::Platform::keyboard_mouse); }

}  // namespace

// ------------------------------------------------------------------ the controller

void PlimskScreenObject::on_create() {
    eng::World& w = eng::world();
    x = w.room_width() / 2;
    y = w.room_height() / 2 - 10;
    sprite = eng::assets::sprite("spr_title_logo");
    xscale = yscale = rules::hd_scale;
    depth = title::depth_title_art;
    i = 45;

    eng::create<background_star_creator>(0, 0);
    eng::create(bg_title_screen, 0, 0);

    // One title track, started over from silence on every visit; the level
    // select's track fades out under it.
    const eng::Sound* title_music = eng::assets::sound("music_title_screen");
    const eng::Sound* menu_music = eng::assets::sound("music_main_menu");
    // Stopping first leaves no earlier copy of the track playing under the new one. The gain goes
    // to 0 before the long fade, so the rise begins at silence and ends at the gain worked out
    // from the stored volume.
    eng::audio::stop(title_music);
    eng::audio::set_gain(menu_music, 0, kMenuFadeMs);
    eng::audio::play(title_music, true, 1);
    eng::audio::set_gain(title_music, 0);
    eng::audio::set_gain(title_music, core::applied_gain(core_data().vol_music_title_screen),
                         kTitleFadeMs);
    alarm[kMenuMusicAlarm] = kMenuMusicSteps;
}

void PlimskScreenObject::on_step() {
    i -= 1;
    // i goes on falling below 0 afterwards, so the test for exactly 0 makes one prompt per visit.
    if (i == 0) eng::create<PressSpace>(eng::world().room_width() / 2 + 8, 118);
}

void PlimskScreenObject::on_alarm(int n) {
    if (n == kMenuMusicAlarm) eng::audio::stop(eng::assets::sound("music_main_menu"));
}

void PlimskScreenObject::describe(eng::FieldVisitor& f) { f("i", i); }

void version_number::on_create() {
    sprite = eng::assets::sprite("spr_version_number");
    alpha = 1;
}

// ------------------------------------------------------------------ the prompt

void PressSpace::on_create() {
    // The offsets are added to the point given at creation: from the controller's middle + 8 and
    // 118, the prompt stands at middle + 5 and 104, or on touch at middle + 22 and 99.
    x -= 3;
    y -= 14;
    if (on_platform(rules::Platform::touch)) {
        x += 17;
        y -= 5;
    }
    i = 0;
    animation = 0;
    choose_art();
    frame = 0;
    frame_speed = title::blink_fast;
    // On the keyboard it lights up under the pointer.
    alpha = keyboard() ? 0.25 : 1;
    visible = true;
}

void PressSpace::choose_art() {
    sprite = title::language_art("spr_press_space", "_press_start", language_code);
}

void PressSpace::on_step() {
    // While the prompt is hidden its blink stands still, and Enter and M are refused as well.
    if (!visible) return;
    if (const auto speed = title::blink_cycle(i, animation)) {
        // Choosing the art again at each change of phase lets a new language show without making
        // the prompt anew.
        choose_art();
        frame = 0;
        frame_speed = *speed;
    }
}

void PressSpace::on_key_press(eng::Key k) {
    switch (k) {
    case eng::Key::Enter:
        if (keyboard() && visible && !any_title_button_selected()) open_menu();
        break;
    // Space and a click on the prompt are passed on as Enter, so its checks apply to them too.
    case eng::Key::Space:
        if (keyboard()) on_key_press(eng::Key::Enter);
        break;
    case eng::Key::M:
        if (on_platform(rules::Platform::gamepad) && visible && !any_title_button_selected())
            open_menu();
        break;
    default:
        break;
    }
}

void PressSpace::on_mouse(eng::MouseEvent e) {
    switch (e) {
    case eng::MouseEvent::LeftPressed:
        if (keyboard()) on_key_press(eng::Key::Enter);
        break;
    case eng::MouseEvent::MouseEnter:
        if (keyboard()) alpha = 1;
        break;
    case eng::MouseEvent::MouseLeave:
        if (keyboard()) alpha = 0.25;
        break;
    case eng::MouseEvent::GlobalLeftPressed:
        // A touch anywhere in the room, but not one meant for a button.
        if (on_platform(rules::Platform::touch) && !any_title_button_selected()) {
            create_touch_main_menu();
            eng::destroy(this);
        }
        break;
    default:
        break;
    }
}

// Destroying the prompt once the menu is made keeps a later press from opening a second one.
void PressSpace::open_menu() {
    const eng::World& w = eng::world();
    eng::create<options_handler>(w.room_width() / 2, w.room_height() / 2);
    eng::destroy(this);
}

void PressSpace::describe(eng::FieldVisitor& f) {
    f("i", i);
    f("animation", animation);
    f("language_code", language_code);
}
