// A page of the level select: the world on show changes at once, the old
// icons slide out and the new ones in, the picture cross-fades and the star
// field and backdrop follow. The slides and the fade then run by themselves,
// and the cursor may move and page again meanwhile.
#include <array>

#include "core/core_data.h"
#include "core/game_progress.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "levelselect/bg_main_menu.h"
#include "levelselect/level_icon.h"
#include "levelselect/level_select.h"
#include "levelselect/menu_sound.h"
#include "levelselect/record_dialog.h"
#include "levelselect/saved_progress.h"
#include "levelselect/world_arrows.h"
#include "levelselect/world_picture.h"
#include "names/effects.h"

namespace {

const eng::KindName menu_bg{"menu_bg", &world_picture::kind};
const eng::KindName menu_bg_fade{"menu_bg_fade", &world_picture::kind};

world_picture* picture(const eng::Kind* k) { return static_cast<world_picture*>(eng::first(k)); }

// The seven worlds' star kinds come with the scenery's star fields; a kind the
// scenery does not make yet has no stars standing.
void remove_star_fields() {
    static const std::array<const char*, 7> kStars = {"star_world_01", "star_world_02", "star_world_03",
                                                      "star_world_04", "star_world_05", "star_world_06",
                                                      "star_world_07"};
    for (const char* name : kStars)
        if (const eng::Kind* k = eng::find_kind(name)) eng::for_each(k, [](eng::Instance& i) { eng::destroy(&i); });
}

}  // namespace

void level_select::page(int d) {
    const double left = current_world;
    play_menu_sound(menu_sound::slide);
    if (world_picture* fade = picture(menu_bg_fade)) {
        fade->bg_change = 1;
        fade->current_world = left;
    }
    core::progress(core_data(), mode_).current_world += d;
    current_world += d;

    // The second game turns forward over the same star field and backdrop.
    if (d < 0 || !menu::second_game(mode_)) {
        remove_star_fields();
        if (bg_main_menu* bg = eng::first<bg_main_menu>()) {
            bg->re_check = 1;
            eng::create(names::background_star_creator, 0, 0);
        }
    }
    eng::for_each<world_arrow>([d](world_arrow& a) { a.current_world += d; });
    if (world_picture* now = picture(menu_bg)) {
        now->current_world = current_world;
        now->bg_change = 1;
    }
    eng::for_each<level_icon>([d](level_icon& icon) {
        icon.animation_on_off = -1;
        icon.motion_direction = -d;
    });
    if (world_picture* fade = picture(menu_bg_fade)) fade->fade_away = 1;

    if (d < 0) make_icons(first_level_newset_leftx, first_level_newset_lefty);
    else make_icons(first_level_newset_rightx, first_level_newset_righty);

    level_selected = first_level();
    if (d < 0 && current_world == 1) btn_type = on_grid;
    if (d > 0 && number_levels_unlocked <= last_level()) btn_type = on_grid;
    // The page moved the cursor, whatever turned it (a direction key asks
    // for this itself; a confirm or a click does not): the records panel
    // looks again, or it would show the arrow's empty targets on a level.
    eng::for_each<record_dialog>([](record_dialog& panel) { panel.recheck = 1; });
}
