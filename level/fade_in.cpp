#include "level/fade_in.h"

#include "core/checked.h"
#include "core/core_data.h"
#include "core/rules.h"
#include "engine/assets/assets.h"
#include "engine/assets/audio.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/level_finisher.h"
#include "level/level_in_play.h"
#include "level/level_records.h"
#include "level/star_rules.h"
#include "level/world_track.h"
#include "names/scoreboard.h"

ENGINE_KIND(fade_in, eng::Instance)

namespace {

constexpr double kOverlayDepth = -1000000;  // over everything of the level

bool star_held(const CoreData& c, int star) {
    return core::at_or(core::progress(c).level_stars_2d_array_data, level_in_play(c), star, 0) == 1;
}

// The score board's pieces, which the fade builds and judges by name.

// Star k (0 key, 1 watch, 2 clean block): its icon, its grey shadow and its slot.
struct star_pieces {
    eng::KindName icon, shadow, slot;
};
const star_pieces kStars[3] = {
    {eng::KindName{"score_board_key"}, eng::KindName{"score_board_key_shadow"},
     eng::KindName{"score_board_checkboxA"}},
    {eng::KindName{"score_board_watch"}, eng::KindName{"score_board_watch_shadow"},
     eng::KindName{"score_board_checkboxB"}},
    {eng::KindName{"score_board_shiny_block"}, eng::KindName{"score_board_shiny_block_shadow"},
     eng::KindName{"score_board_checkboxC"}},
};

// A piece of a star held before fades in at full size, without the pop.
void show_at_rest(eng::Instance* piece) {
    piece->alpha = 0;
    *names::score_board_checkboxV_fade.in(*piece) = -1;
    *names::score_board_checkboxV_scaleframe.in(*piece) = 1;
    *names::score_board_checkboxV_grow.in(*piece) = -1;
}

// A tick or a cross stands on its star's slot; with no slot there is none.
void mark_star(int star, const eng::KindName& mark, double dx, double dy, bool at_rest) {
    const eng::Instance* slot = eng::first(kStars[star].slot);
    if (!slot) return;
    eng::Instance* m = eng::create(mark, slot->x + dx, slot->y + dy);
    if (at_rest) show_at_rest(m);
}

}  // namespace

void cover_room(eng::Instance& overlay) {
    eng::World& w = eng::world();
    overlay.sprite = eng::assets::sprite("spr_fade");
    overlay.xscale = w.room_width() + 12;
    overlay.yscale = w.room_height() + 12;
    overlay.x = w.room_width();
    overlay.y = w.room_height();
    overlay.depth = kOverlayDepth;
}

void fade_in::on_create() {
    if (const eng::Sound* s = world_track_sound(world_track(core_data()))) eng::audio::set_gain(s, 0, 1000);
    alarm[0] = 30;

    // Several losses in one step restart the room once.
    if (eng::another_exists<fade_in>(this)) {
        eng::destroy(this);
        return;
    }
    fade_in_timer = level_quit = create_score_board = stop_timer = 0;
    alpha = 0;
    cover_room(*this);
}

void fade_in::on_alarm(int n) {
    if (n != 0) return;
    for (const world_track_row& t : world_tracks()) eng::audio::stop(world_track_sound(&t));
}

void fade_in::on_step() {
    fade_in_timer += 1;
    if (fade_in_timer > 15) {
        if (alpha < 1) alpha += 0.0335;
        else alpha = 1;
    }
    if (fade_in_timer > 45 && alpha >= 1) {
        const level_finisher* f = eng::first<level_finisher>();
        const bool finished = f && f->show_level_score == 1;
        if (!finished) {
            if (level_quit == 0) eng::world().restart_room();
            else eng::world().goto_room("Menu");
        } else if (create_score_board == 0) {
            build_score_board();
            create_score_board = 1;
        }
    }
    if (stop_timer == 0) judge_stars();
}

void fade_in::build_score_board() {
    eng::World& w = eng::world();
    const double W = w.room_width(), H = w.room_height();
    eng::create(names::score_background, W / 2, H / 2);
    eng::create(names::score_board_panel, W / 2, H / 2);
    eng::create(names::score_board_stage_complete, W / 2, H / 4 + 9);

    // The final levels show no stars; the second game's levels all do, whatever
    // main-game level was played last.
    const CoreData& c = core_data();
    if (!level_has_stars(c)) return;
    for (const star_pieces& s : kStars) eng::create(s.slot, 0, 0);  // they place themselves
    for (int star = 0; star < 3; ++star) {
        if (star_held(c, star)) {
            show_at_rest(eng::create(kStars[star].icon, 0, 0));
            mark_star(star, names::score_board_checkboxV, -1, 4, true);
        } else {
            eng::create(kStars[star].shadow, 0, 0);
        }
    }
}

void fade_in::judge_stars() {
    const CoreData& c = core_data();
    const level_records* r = eng::first<level_records>();
    if (!level_has_stars(c)) return;

    static constexpr double kJudgedAt[3] = {90, 105, 120};
    for (int star = 0; star < 3; ++star) {
        if (fade_in_timer != kJudgedAt[star]) continue;
        const bool earned = r && star_earned(star, *r);
        const eng::KindName& icon = kStars[star].icon;
        if (second_game(c)) {
            // The second game shows only what was earned: no tick, no cross, no skip.
            if (earned) eng::create(icon, 0, 0);
            continue;
        }
        if (eng::exists(icon)) {
            // Held before and already shown: the board moves on sooner.
            fade_in_timer += 15;
            eng::for_each(names::score_board_stage_complete, [](eng::Instance& b) {
                *names::score_board_stage_complete_timer.in(b) += 15;
            });
            continue;
        }
        if (earned) {
            eng::create(icon, 0, 0);
            mark_star(star, names::score_board_checkboxV, -1, 4, false);
        } else {
            mark_star(star, names::score_board_checkboxX, 0, 0, false);
        }
    }
}

void fade_in::describe(eng::FieldVisitor& f) {
    f("fade_in_timer", fade_in_timer);
    f("level_quit", level_quit);
    f("create_score_board", create_score_board);
    f("stop_timer", stop_timer);
}
