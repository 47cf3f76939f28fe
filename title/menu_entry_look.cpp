#include "title/menu_entry_look.h"

#include "core/core_data.h"
#include "engine/assets/audio.h"
#include "engine/world/world.h"
#include "title/blink_cycle.h"

namespace title {

namespace {

// An art: its English sprite, and for other languages either the sprite
// named "spr_" + code + suffix or one fixed sprite.
struct Art {
    const char* english;
    const char* suffix;  // nullptr: `fixed` in every other language
    const char* fixed;
};

struct RoleArt {
    Art plain, dark;
};

// By role, in the list's numbering 1..4.
constexpr RoleArt kArt[] = {
    {{"spr_rotating_option_1", "_play_game_white", nullptr},
     {"spr_rotating_option_1_black", nullptr, "spr_kelvra_black"}},
    {{"spr_rotating_option_4", nullptr, "spr_vornik_white"},
     {"spr_rotating_option_4_black", "_play_game_black", nullptr}},
    {{"spr_rotating_option_3", "_options_white", nullptr},
     {"spr_rotating_option_3_black", "_options_black", nullptr}},
    {{"spr_rotating_option_2", "_quit_white", nullptr},
     {"spr_rotating_option_2_black", "_quit_black", nullptr}},
};

const RoleArt& art_of(TitleChoice role) { return kArt[static_cast<int>(role) - 1]; }

const eng::Sprite* sprite_of(const Art& a, EntryLook& look) {
    return language_art(a.english, a.suffix, look.language_code, a.fixed);
}

// Shown at rest: frame 0 at the blink's first speed, its cycle at its start.
void at_rest(eng::Instance& e, EntryLook& look, const Art& a, double depth) {
    e.sprite = sprite_of(a, look);
    e.frame = 0;
    e.frame_speed = blink_fast;
    look.i = 0;
    look.animation = 0;
    e.depth = depth;
}

void blink(eng::Instance& e, EntryLook& look, const Art& a) {
    if (const auto speed = blink_cycle(look.i, look.animation)) {
        e.sprite = sprite_of(a, look);
        e.frame = 0;
        e.frame_speed = *speed;
    }
}

}  // namespace

void start_entry_look(eng::Instance& entry, EntryLook& look, TitleChoice role) {
    at_rest(entry, look, art_of(role).plain, depth_list);
    if (role == TitleChoice::second_game) look.animation = -1;  // set going by its first step
    if (role == TitleChoice::options || role == TitleChoice::quit) entry.frame_speed = 0;
}

void step_entry_look(eng::Instance& e, EntryLook& look, TitleChoice role, bool lit,
                     bool second_lit) {
    const RoleArt& a = art_of(role);
    switch (role) {
    case TitleChoice::play:
        // A lit entry keeps whatever art it had until its blink next sets it.
        if (lit) blink(e, look, a.plain);
        else if (second_lit) at_rest(e, look, a.dark, depth_list_dark);
        else at_rest(e, look, a.plain, depth_list);
        break;
    case TitleChoice::second_game:
        if (lit) {
            e.depth = depth_list_dark;
            blink(e, look, a.dark);
        } else {
            at_rest(e, look, a.plain, depth_list);
        }
        break;
    case TitleChoice::options:
    case TitleChoice::quit:
        e.sprite = sprite_of(second_lit ? a.dark : a.plain, look);
        e.frame = 0;
        e.frame_speed = 0;
        e.depth = second_lit ? depth_list_dark : depth_list;
        break;
    }
}

void play_select_sound() {
    const eng::Sound* s = eng::assets::sound("snd_select");
    eng::audio::set_gain(s, core_data().vol_snd_select);
    eng::audio::play(s, false, 1);
}

}  // namespace title
