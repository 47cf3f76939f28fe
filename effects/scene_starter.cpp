/*
 * Sets up a room's sound and scenery in one creation call. The music part arms an alarm, and that
 * alarm alone decides whether the instance outlives its creation. When it fires, the menu music,
 * silent by then if a world track took over, is stopped and the instance goes.
 */
#include "effects/scene_starter.h"

#include "core/core_data.h"
#include "core/texts.h"
#include "effects/backdrop_slots.h"
#include "effects/bg_grid.h"
#include "effects/star_field.h"
#include "effects/world_bands.h"
#include "engine/assets/audio.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/cubo_goal.h"
#include "level/world_track.h"
#include "names/title.h"

ENGINE_KIND(background_star_creator_music, eng::Instance)

namespace {

const eng::KindName bg_intro{"bg_intro", &backdrop_setter::kind};
const eng::KindName intro_star{"star", &field_star::kind};

constexpr double kFadeMs = 5000;
// Matches kFadeMs at 30 steps a second: 150 / 30 = 5 seconds. Change both together, or the menu
// music is cut off before its fade ends.
constexpr int kFadeSteps = 150;  // the fade's length in steps: then the menu music goes
constexpr int kMenuMusicAlarm = 0;
constexpr int kIntroStars = 250;

const eng::Sound* menu_music() { return eng::assets::sound("music_main_menu"); }

}  // namespace

void background_star_creator_music::on_create() {
    visible = false;
    eng::create<BG_grid>(0, 0);
    if (!eng::exists(names::PlimskScreenObject)) start_music();
    make_scenery();
    // Still negative when start_music was skipped: nothing is left to wait for.
    if (alarm[kMenuMusicAlarm] < 0) eng::destroy(this);
}

// Every attempt starts its world's track over, from silence.
void background_star_creator_music::start_music() {
    for (const world_track_row& t : world_tracks()) {
        const eng::Sound* s = world_track_sound(&t);
        if (eng::audio::is_playing(s)) eng::audio::stop(s);
    }
    const CoreData& core = core_data();
    if (const world_track_row* track = world_track(core)) {
        const eng::Sound* s = world_track_sound(track);
        eng::audio::set_gain(menu_music(), 0, kFadeMs);
        eng::audio::play(s, true);
        // Down to 0 first, so that the timed gain after it climbs from silence.
        eng::audio::set_gain(s, 0);
        eng::audio::set_gain(s, core::applied_gain(core.*(track->gain)), kFadeMs);
    }
    alarm[kMenuMusicAlarm] = kFadeSteps;
}

void background_star_creator_music::make_scenery() {
    if (eng::exists(names::intro_dialog_narration)) {
        eng::create(bg_intro, x, y);
        eng::World& w = eng::world();
        for (int i = 0; i < kIntroStars; ++i) {
            // The rising star picks its own place again in its creation, so these two values do
            // not decide where it ends up.
            const double sx = w.random(w.room_width()), sy = w.random(w.room_height());
            eng::create(intro_star, sx, sy);
        }
    }
    // Looks for a goal that already stands, so the goal must be created before this instance.
    if (eng::exists<cubo_goal>())
        make_star_field(world_of_level(core_data().current_level));
}

void background_star_creator_music::on_alarm(int n) {
    if (n != kMenuMusicAlarm) return;
    eng::audio::stop(menu_music());
    eng::destroy(this);
}
